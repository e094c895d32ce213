// Fuzzes the scene loader: the input is a scene file of the build, beside the game's own data
// (its fragments can be included). Any bytes either load into a scene that then runs a frame, or
// stop with an error line; nothing crashes and the engine stays usable.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/register_game_types.h"
#include "platform/engine/engine.h"

namespace {

// A data folder that sees the game's own folders and configuration, except that the one scene
// of the build is the file the input is written to.
const std::string& DataDir() {
  static const std::string dir = [] {
    const std::string d = ll::fuzz::ScratchDir();
    const std::filesystem::path source = LL_DATA_DIR;
    for (const auto& e : std::filesystem::directory_iterator(source))
      if (e.is_directory()) std::filesystem::create_directory_symlink(e.path(), d + "/" + e.path().filename().string());
    std::ifstream in(source / "config.json");
    nlohmann::json config = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    config["scenes"] = {"fuzz.json"};
    ll::fuzz::WriteFile(d + "/config.json", config.dump());
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ll::fuzz::Require;
  const std::string& dir = DataDir();
  ll::fuzz::WriteFile(dir + "/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  ll::EngineOptions options;
  options.dataDir = dir;
  options.seed = 1;
  options.echoLog = false;
  ll::Engine engine(options, ll::RegisterAllTypes);
  const size_t linesBefore = engine.log().total();
  if (engine.LoadSceneNow(0)) {
    Require(engine.scene() != nullptr, "a loaded scene is there");
    engine.Frame(1.0f / 60.0f);
    engine.Frame(0.1f);
  } else {
    Require(engine.log().total() > linesBefore, "a refused scene leaves an error line");
    Require(engine.scene() == nullptr, "a refused scene is not half loaded");
  }
  return 0;
}
