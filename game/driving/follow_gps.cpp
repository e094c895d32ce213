// The map camera.
#include "game/driving/follow_gps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

float LinearBlend(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

float AngleBlend(float from, float to, float t) {
  float d = to - from;
  d = std::clamp(d - 360.0f * std::floor(d / 360.0f), 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return from + d * std::clamp(t, 0.0f, 1.0f);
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
  float a = AngleBlend(pitch, targetAngles.roll, pitch * dt);
  float h = LinearBlend(self.position().y, wantedHeight, heightDamping * dt);
  float rad = glm::radians(a);
  Vec3 p = player->position() - distance * Vec3(std::sin(rad), 0, std::cos(rad));
  p.y = h;
  self.SetPosition(p);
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
