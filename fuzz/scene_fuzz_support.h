// What the scene fuzz targets share: a data folder holding a copy of the game's own folders and
// configuration (a copy, as scene data may not reach outside its folder through a link), whose
// one scene is the file an input becomes, and the check that a load either works or stops with
// one error line.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/register_game_types.h"
#include "platform/engine/engine.h"

namespace ll::fuzz {

// The data folder (a folder of the scratch folder); its scene is "fuzz.json".
inline const std::string& SceneDataDir() {
  static const std::string dir = [] {
    const std::string d = ScratchDir() + "/data";
    std::filesystem::create_directory(d);
    const std::filesystem::path source = LL_DATA_DIR;
    for (const auto& e : std::filesystem::directory_iterator(source))
      if (e.is_directory())
        std::filesystem::copy(e.path(), d + "/" + e.path().filename().string(), std::filesystem::copy_options::recursive);
    std::ifstream in(source / "config.json");
    nlohmann::json config = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    config["scenes"] = {"fuzz.json"};
    WriteFile(d + "/config.json", config.dump());
    return d;
  }();
  return dir;
}

// Loads the data folder's scene in a fresh engine: a scene that loads runs two frames, one that
// does not leaves an error line and no half-built scene.
inline void LoadAndPlay() {
  EngineOptions options;
  options.dataDir = SceneDataDir();
  options.seed = 1;
  options.echoLog = false;
  Engine engine(options, RegisterAllTypes);
  const size_t linesBefore = engine.log().total();
  if (engine.LoadSceneNow(0)) {
    Require(engine.scene() != nullptr, "a loaded scene is there");
    engine.Frame(1.0f / 60.0f);
    engine.Frame(0.1f);
  } else {
    Require(engine.log().total() > linesBefore, "a refused scene leaves an error line");
    Require(engine.scene() == nullptr, "a refused scene is not half loaded");
  }
}

}  // namespace ll::fuzz
