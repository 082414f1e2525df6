#include "tests/support/TestPaths.hpp"

#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

namespace testsupport {

namespace {

// Every folder MakeTempDir made goes away when the test program ends, also when a test forgets
// its own clean-up or fails before reaching it.
class TempDirs {
 public:
  void Add(const std::filesystem::path& dir) {
    std::lock_guard lock(mutex_);
    dirs_.push_back(dir);
  }
  ~TempDirs() {
    std::error_code ec;
    for (const std::filesystem::path& dir : dirs_) std::filesystem::remove_all(dir, ec);
  }

 private:
  std::mutex mutex_;
  std::vector<std::filesystem::path> dirs_;
};

TempDirs& Made() {
  static TempDirs dirs;
  return dirs;
}

}  // namespace

std::string ArtifactPath(const std::string& name) {
  std::filesystem::create_directories(RIFTWARDEN_TEST_ARTIFACTS);
  return std::string(RIFTWARDEN_TEST_ARTIFACTS) + "/" + name;
}

std::string MakeTempDir(const std::string& tag) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("riftwarden-" + tag + "-" + std::to_string(rd()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Made().Add(dir);
  return dir.string();
}

}  // namespace testsupport
