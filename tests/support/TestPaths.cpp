#include "tests/support/TestPaths.hpp"

#include <filesystem>
#include <random>

namespace testsupport {

std::string ArtifactPath(const std::string& name) {
  std::filesystem::create_directories(RIFTWARDEN_TEST_ARTIFACTS);
  return std::string(RIFTWARDEN_TEST_ARTIFACTS) + "/" + name;
}

std::string MakeTempDir(const std::string& tag) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("riftwarden-" + tag + "-" + std::to_string(rd()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace testsupport
