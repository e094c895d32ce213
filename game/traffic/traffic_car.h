// A car of the town's traffic (tag "Traffic"). The traffic manager drives it along the lanes;
// the fields are what it shows of itself: its speed, whether it is making way for a siren, and
// how far it has pulled from its lane's centre towards the kerb. It is no vehicle of the vehicle
// package and its body is hidden from the scene's searches, so nothing that looks for the
// player's vehicle by type can take it for that.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/hidden_body.h"

namespace ll {

class Registry;
class SoundSource;
struct Material;

// A traffic car slower than this (m/s) stands.
constexpr float kCarRestSpeed = 0.3f;

class TrafficCar : public Component {
 public:
  float speedKmh = 0;
  bool yielding = false;
  float kerbOffset = 0;
  // Readouts: the turn signal (-1 left, 0 none, 1 right) and the brake lights.
  int signal = 0;
  bool braking = false;

  // Where it drives (the manager's state).
  int lane = -1;
  float along = 0;              // metres along the lane
  float speed = 0;              // m/s
  int nextLane = -1;            // the movement chosen through the coming junction
  bool admitted = false;        // may enter the coming junction
  float blockedFor = 0;         // seconds standing with nowhere to go
  float stuckUnseen = 0;        // seconds standing out of the player's sight
  float heldUpFor = 0;          // seconds standing for the player, backing off or letting it by included
  float settledFor = 0;         // free after a knock: seconds at rest
  float yieldStop = -1;         // metres along where it stops for a siren (-1: not stopping)
  float lettingBy = 0;          // seconds still making room for a player that held it up
  float backing = 0;            // metres still to back off from a player nose to nose with it
  bool oncoming = false;        // making way for a siren coming the other way
  bool wrecked = false;         // knocked off its lane: leaves when out of sight
  bool touchingPlayer = false;  // in contact with the player's vehicle at the last step
  Vec3 intoPlayer{0, 0, 0};     // and then the way from it into the player's body (zero when apart)
  float halfLength = 2.2f;
  float halfWidth = 1.0f;
  // The traffic's count when the car was made: its own pace comes from it, so that a run of a
  // seed does not change with how many other objects the scene holds.
  int number = 0;

  // The body and the parts that light up.
  std::unique_ptr<HiddenBody> body;
  GameObject* brakeLamps = nullptr;
  GameObject* leftSignal = nullptr;
  GameObject* rightSignal = nullptr;
  // Its engine, heard quietly by how near the player is.
  SoundSource* hum = nullptr;

  // Where the manager last put it on its lane, and the pose version that left its object at.
  struct Placement {
    int lane = -1;
    float along = 0, kerbOffset = 0, speed = 0;
    unsigned poseVersion = 0;
    bool operator==(const Placement&) const = default;
  };
  Placement placed;
  // The way along the lane its nose pointed when last placed, and the rotation that gives: on a
  // straight stretch the way stays the same to the bit, and so the rotation is not worked out again.
  struct Facing {
    bool known = false;
    Vec3 way{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
  };
  Facing facing;

  void OnDestroy() override { body.reset(); }

  static void Register(Registry& registry);
};

}  // namespace ll
