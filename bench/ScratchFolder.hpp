#pragma once
// A throwaway folder for one benchmark process: its name carries the process id, so benchmarks
// running side by side never share (or remove) each other's files.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

inline std::filesystem::path ScratchFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("riftwarden-bench-" + name + "-" + std::to_string(static_cast<long>(getpid())));
}

}  // namespace bench
