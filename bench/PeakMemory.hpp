#pragma once
// The process's peak resident memory so far, in megabytes, for the benchmarks' counters.
#include <sys/resource.h>

namespace bench {

inline double PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace bench
