// The options' swap of the player's vehicle: a copy of another vehicle of the fleet takes the
// current one's place, upright, and the driver who sat in the old one sits in the new one.
#pragma once

namespace ll {

class Engine;
class GameObject;
class Scene;
class VehicleSceneManager;

// Swaps the player's vehicle for a copy of `source` (one of the manager's selectable vehicles).
// `seatWait` is the enter/exit wait the swap sets, so the driver is seated again at once.
void SwapPlayerVehicle(Engine& engine, Scene& scene, VehicleSceneManager& manager, const GameObject& source,
                       float seatWait);

}  // namespace ll
