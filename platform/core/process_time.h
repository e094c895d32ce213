// The processor time this process has used, on all its threads: with a software rasteriser the
// pixels are shaded on the driver's own threads, so on a busy machine this counts the work where
// the wall time also counts the wait for a core.
#pragma once

#include <ctime>

namespace ll {

inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace ll
