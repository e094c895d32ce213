// Scenes as data: builds a scene from its JSON file (and the fragments it includes), or stops
// with one message naming the file, the object and the field at fault.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace ll {

class Scene;
class Engine;
class Registry;
class AssetLibrary;
struct Config;

struct SceneLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SceneSources {
  const Registry& registry;
  AssetLibrary& assets;
  const Config& config;
  std::string dataDir;  // folder that scene files and includes are relative to
};

// Reads `file` (relative to dataDir) into a new scene of that build index; its objects are
// built and wired but not yet woken (Scene::FinishLoad does that). Throws SceneLoadError.
std::unique_ptr<Scene> LoadSceneFile(Engine* engine, const SceneSources& sources, const std::string& file,
                                     int buildIndex);

}  // namespace ll
