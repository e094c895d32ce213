// The map camera.
#include "game/driving/follow_gps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

float LinearBlend(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

float AngleBlend(float from, float to, float t) {
  float turn = to - from;
  turn = std::clamp(turn - 360.0f * std::floor(turn / 360.0f), 0.0f, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  return from + turn * std::clamp(t, 0.0f, 1.0f);
}

// The follow step runs even when the scene had it switched off.
void FollowGPS::Awake() { enabled = true; }

void FollowGPS::Update() {
  GameObject* player = scene().FindWithTag(kPlayerTag);
  target = player ? ObjectRef(player->shared_from_this()) : ObjectRef();
  // No vehicle in the scene (between a removal and a respawn): the camera stays where it is.
  if (!player) return;
  GameObject& self = *gameObject();
  float dt = engine().deltaTime();
  Euler targetAngles = player->euler();
  float wantedHeight = player->position().y + height;
  float pitch = self.euler().pitch;
  // The blend factor is the camera's own pitch times the frame time, as the map has always
  // done; at pitch 90 and 60 frames per second it is past 1, so the angle is the target's roll.
  float orbitAngle = AngleBlend(pitch, targetAngles.roll, pitch * dt);
  float cameraHeight = LinearBlend(self.position().y, wantedHeight, heightDamping * dt);
  float orbitRadians = glm::radians(orbitAngle);
  Vec3 cameraPosition = player->position() - distance * Vec3(std::sin(orbitRadians), 0, std::cos(orbitRadians));
  cameraPosition.y = cameraHeight;
  self.SetPosition(cameraPosition);
  self.SetEuler({kLookDownPitch, 0, -targetAngles.heading});
}

void FollowGPS::Register(Registry& registry) {
  registry.Add<FollowGPS>("FollowGPS")
      .Field("target", &FollowGPS::target)
      .Field("distance", &FollowGPS::distance)
      .Field("height", &FollowGPS::height)
      .Field("heightDamping", &FollowGPS::heightDamping);
}

}  // namespace ll
