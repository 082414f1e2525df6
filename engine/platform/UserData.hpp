#pragma once
// Where the game keeps the player's files (preferences, analytics log, reminder record).
// Order of choice: an explicit SetFolder, the environment variable RIFTWARDEN_USER_DIR, a private
// temp folder under test runs (RIFTWARDEN_TEST set, so tests never touch a player's data), the
// platform's own folder (the backend decides), and ./userdata as the last resort.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"

namespace engine {

class UserData {
 public:
  // The folder, created when missing. Resolved once and then kept.
  static std::filesystem::path Folder();
  static std::filesystem::path FilePath(std::string_view fileName);
  static void SetFolder(const std::filesystem::path& folder);
  // The product's name, which names its folder on the platform; the game registers it at start.
  static void SetProductName(std::string_view name);
  static const std::string& ProductName();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  // The platform's per-user data folder for the product, empty when it has none. Implemented by
  // the backend.
  static std::filesystem::path PlatformFolder(const std::string& product);
};

}  // namespace engine
