// The frames a program puts on screen, counted from outside it: loaded with LD_PRELOAD, this
// stands in front of SDL's buffer swap and writes a line for each swap as it returns, the
// monotonic clock in milliseconds, to the file named by LL_PRESENT_LOG. It measures any build of
// the game the same way, one without --frame-log too, and checks that the frame log misses none.
//
//   LD_PRELOAD=build/libpresent_log.so LL_PRESENT_LOG=FILE build/lifeline --demo
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static std::FILE* out = [] {
    const char* path = std::getenv("LL_PRESENT_LOG");
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (file) std::setvbuf(file, nullptr, _IOLBF, 64);
    return file;
  }();
  if (real) real(window);
  if (!out) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(out, "%.3f\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
}
