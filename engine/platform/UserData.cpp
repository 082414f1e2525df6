/*
 * Picks the folder for the player's files at first use and remembers it in function-local statics.
 * Folder tries the sources in order, creates the folder and stores it in Resolved, which then
 * answers later calls until SetFolder or Reset clears it.
 */
#include "engine/platform/UserData.hpp"

#include <unistd.h>

#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/EnvironmentOverrides.hpp"

namespace engine {

namespace {

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::string& Product() {
  static std::string name;
  return name;
}

std::optional<std::filesystem::path>& Resolved() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

}  // namespace

std::filesystem::path UserData::Folder() {
  if (Resolved()) return *Resolved();
  std::filesystem::path folder;
  if (Override()) {
    folder = *Override();
  } else if (auto dir = EnvironmentOverrides::Get("RIFTWARDEN_USER_DIR")) {
    folder = *dir;
  } else if (EnvironmentOverrides::IsSet("RIFTWARDEN_TEST")) {
    std::error_code ec;
    // The process id gives test processes running side by side a folder each.
    folder = std::filesystem::temp_directory_path(ec) / ("riftwarden-test-userdata-" + std::to_string(::getpid()));
  } else {
    if (Product().empty())
      Log::Warning("User data: no product name was registered, so the platform's folder is not used.");
    else
      folder = PlatformFolder(Product());
    if (folder.empty()) {
      folder = std::filesystem::current_path() / "userdata";
      Log::Warning("User data: the platform gives no data folder; using \"" + folder.string() + "\".");
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A failure is only logged; the path is still remembered and returned, so callers meet the error
  // when they use a file.
  if (ec) Log::Error("User data: cannot create the folder \"" + folder.string() + "\" (" + ec.message() + ").");
  Resolved() = folder;
  return folder;
}

std::filesystem::path UserData::FilePath(std::string_view fileName) { return Folder() / std::string(fileName); }

void UserData::SetFolder(const std::filesystem::path& folder) {
  Override() = folder;
  Resolved().reset();
}

// Does not clear Resolved, so the name must be registered before the first call of Folder to have
// an effect.
void UserData::SetProductName(std::string_view name) { Product() = std::string(name); }
const std::string& UserData::ProductName() { return Product(); }

void UserData::Reset() {
  Product().clear();
  Override().reset();
  Resolved().reset();
}

}  // namespace engine
