// The enter/exit manager: the player character, the wait between two enter or exit events, the
// get-in control shown while something is within reach ahead of the walking character, and the
// actions of the get-in and exit controls (and their key).
#pragma once

#include <optional>
#include <string>

#include "platform/character/vehicle_enter_exit.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/physics/physics_world.h"

namespace ll {

class PlayerCharacter;
class Registry;
class Scene;
class EnterExitManager : public Component, public SeatKeeper {
 public:
  // An enter or exit event is handled only once the wait timer has reached this.
  static constexpr float kEventWait = 1.0f;
  static constexpr float kDefaultProbeLength = 1.5f;
  static constexpr const char* kDefaultEnterExitKey = "F";
  // The start of the drive: the scene's own vehicles start in its first frame, the one placed
  // from the showroom's choice in the second.
  static constexpr int kStartSeatFrames = 2;

  // Seconds since the last handled enter or exit event; counts up every frame. Setting it high
  // lets the next event take effect at once.
  float waitTime = 0;
  // The scene object carrying the PlayerCharacter (may be empty).
  ObjectRef playerCharacter;
  // The get-in control.
  ObjectRef GetInVehBut;
  float probeLength = kDefaultProbeLength;
  // The player starts the drive in the driver's seat of the first player's vehicle that starts.
  bool startSeated = true;
  std::string enterExitKey = kDefaultEnterExitKey;

  void Update() override;

  // The first live manager of the scene, or null.
  static EnterExitManager* Of(const Scene& scene);
  // The player character, or null.
  PlayerCharacter* Character() const;
  // The player walks: the character is in the scene and drives nothing.
  bool OnFoot() const override;
  // What the forward probe of the walking character hits, if anything (nothing while driving).
  std::optional<RayHit> Probe() const;

  // The get-in control's action: the walking character takes the seat of the vehicle ahead.
  void EnterVehicle();
  // The exit control's action: the character leaves the vehicle it drives.
  void ExitVehicle();

  // A vehicle that starts as the player's offers its seat for the start of the drive; taken once,
  // and only at the start (a vehicle spawned later seats nobody by itself).
  void OfferStartSeat(VehicleEnterExit& seat) override;

  static void Register(Registry& registry);

 private:
  // Where the character's vehicle was last seen, in case it goes with the character aboard.
  Vec3 lastSeatPosition_{0};
  Quat lastSeatRotation_{1, 0, 0, 0};
  bool seatSeen_ = false;
  bool seatedAtStart_ = false;
  int framesSeen_ = 0;
};

}  // namespace ll
