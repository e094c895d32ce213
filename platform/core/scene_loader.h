// Scenes as data: builds a scene from its JSON file (and the fragments it includes), or stops
// with one message naming the file, the object and the field at fault.
#pragma once

#include <memory>
#include <string>

#include "platform/core/scene_sources.h"

namespace ll {

class Scene;
class Engine;

// Reads `file` (relative to dataDir) into a new scene of that build index; its objects are
// built and wired but not yet woken (Scene::FinishLoad does that). Throws SceneLoadError.
std::unique_ptr<Scene> LoadSceneFile(Engine* engine, const SceneSources& sources, const std::string& file,
                                     int buildIndex);

}  // namespace ll
