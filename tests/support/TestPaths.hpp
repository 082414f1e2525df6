#pragma once
#include <string>

namespace testsupport {

// Where tests leave pictures and files for people to look at.
std::string ArtifactPath(const std::string& name);
// A fresh, empty folder under the system's temp folder for one test, removed when the test
// program ends.
std::string MakeTempDir(const std::string& tag);

}  // namespace testsupport
