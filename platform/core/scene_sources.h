// What a scene load reads from (the registry of types, the assets, the configuration and the
// data folder) and how it stops: one SceneLoadError naming the file, the object and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace ll {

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

}  // namespace ll
