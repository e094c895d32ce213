// Fuzzes the scene loader: the input is a scene file of the build, beside a copy of the game's
// own data (its fragments can be included). Any bytes either load into a scene that then runs a
// frame, or stop with an error line; nothing crashes and the engine stays usable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/scene_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ll::fuzz::WriteFile(ll::fuzz::SceneDataDir() + "/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  ll::fuzz::LoadAndPlay();
  return 0;
}
