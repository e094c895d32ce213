// The whole state of the running game as one JSON object, for QA scripts and tests. Its keys
// are a public interface: scene, timeScale, quality, store, objects, log, ads, gui and the
// sections packages and the game add (vehicleSettings, route).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ll {

class Engine;
class GameObject;

nlohmann::json DumpState(Engine& engine);
nlohmann::json DumpObject(const GameObject& object);

}  // namespace ll
