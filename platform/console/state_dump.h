// The whole state of the running game as one JSON object, for QA scripts and tests. Its keys
// are a public interface: scene, timeScale, quality, store, objects, log, ads, gui and the
// sections packages and the game add (vehicleSettings, route).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ll {

class Engine;
class GameObject;
struct UiRect;

nlohmann::json DumpState(Engine& engine);
// One object; `rect` is where its interface element stands on the screen, when it is shown.
nlohmann::json DumpObject(const GameObject& object, const UiRect* rect = nullptr);

}  // namespace ll
