// The player as traffic sees it, once a step: where the player's vehicle stands, which way it
// faces and how fast it goes, how large it is, whether its siren is on, and what the camera
// shows, so that cars and people appear and leave only out of the player's sight.
#pragma once

#include "platform/core/math.h"
#include "platform/render/frustum.h"

namespace ll {

class GameObject;
class Scene;

// The player's vehicle backs out of bays and swings its tail round corners: traffic stands off
// it this much further than off anything else, and a tenth of that to the side.
constexpr float kPlayerRoom = 2.5f;
constexpr float kPlayerRoomSideways = 0.1f;

// The player as traffic sees it this step.
struct PlayerView {
  GameObject* object = nullptr;
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 unitForward{0, 0, 1};  // UnitFlat(forward), once a step for every box test against the player
  Vec3 velocity{0, 0, 0};
  float halfLength = 2.5f, halfWidth = 1.1f;
  bool siren = false;
};

class PlayerWatch {
 public:
  // Beyond `sightDistance` nothing is in sight (the fog).
  void SetSightDistance(float sightDistance) { sightDistance_ = sightDistance; }
  // Looks for the player and the main camera in the scene; `dt` is the step since the last look.
  void See(const Scene& scene, float dt);
  const PlayerView& view() const { return player_; }
  // On the screen or right beside the player.
  bool InSight(const Vec3& p, float radius) const;
  // In the camera's picture (and nearer than the fog), the player's own surroundings aside.
  bool OnScreen(const Vec3& p, float radius) const;

 private:
  float sightDistance_ = 0;
  PlayerView player_;
  Vec3 lastPlayerPosition_{0, 0, 0};
  bool sawPlayer_ = false;
  bool haveSight_ = false;
  Vec3 eye_{0, 0, 0};
  Frustum sight_{Mat4(1)};
};

}  // namespace ll
