// The vehicle package's scene manager: the player's vehicle and camera, the list of vehicle
// templates the options may pick from, and spawning a vehicle from a template.
//
// The player's vehicle is the one last spawned as the player's, or, when there is none (a vehicle
// placed by copying a template), the first shown object with the player tag that carries a
// VehicleController. The player's camera is the one wired in, or else the first shown object
// tagged "MainCamera", or else the first shown camera that draws to the screen.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;
class Scene;
class VehicleController;

// How a spawned vehicle starts.
struct SpawnOptions {
  bool registerAsPlayer = true;  // becomes the scene manager's active player vehicle
  bool controllable = true;      // takes the player's input
  bool engineRunning = true;
};

class VehicleSceneManager : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  static constexpr const char* kScreenTarget = "screen";

  ObjectRef activePlayerVehicle;
  ObjectRef activePlayerCamera;
  // The templates the options may spawn, by index from 0.
  std::vector<ObjectRef> selectableVehicles;

  // The first live manager of the scene, or null.
  static VehicleSceneManager* Of(const Scene& scene);

  // The player's vehicle (see above), or null.
  GameObject* ActivePlayerVehicle();
  VehicleController* ActivePlayerController();
  // The player's camera, or null.
  GameObject* ActivePlayerCamera() const;

  // The selectable template at `index`, or null when the list has none there (nothing is logged).
  GameObject* SelectableVehicle(int index);
  // A new vehicle copied from `source` at the pose, set up as `options` say; with
  // registerAsPlayer it is the active player vehicle when this returns.
  GameObject* Spawn(const GameObject& source, const Vec3& position, const Quat& rotation,
                    const SpawnOptions& options = {});
  // The same for a selectable template. An index outside the list changes nothing at all (no
  // vehicle is made, the player's vehicle stays, nothing is logged); returns null then.
  GameObject* SpawnSelectable(int index, const Vec3& position, const Quat& rotation, const SpawnOptions& options = {});

  static void Register(Registry& registry);
};

}  // namespace ll
