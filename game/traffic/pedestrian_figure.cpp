// How a person moves their body: the walk cycle follows the ground they cover, and a knock
// throws them on their back, where they lie a while and get up again before walking on.
#include <algorithm>

#include "game/traffic/pedestrian.h"
#include "game/traffic/pedestrian_walker.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/core/game_object.h"
#include "platform/render/figure.h"

namespace ll {

namespace {
constexpr float kFallSeconds = 0.45f;  // from the knock to lying flat
constexpr float kGetUpSeconds = 1.3f;  // the end of their time down, spent getting up

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

float KnockedFall(float downFor, float downSeconds) {
  const float rising = downSeconds - downFor;
  if (rising < kGetUpSeconds) return Smooth(rising / kGetUpSeconds);
  return Smooth(downFor / kFallSeconds);
}

void PedestrianWalker::Pose(Pedestrian& person, float dt) const {
  GameObject* drawn = person.figure.get();
  if (!drawn || !drawn->renderer || !drawn->renderer->figure) return;
  Figure& figure = *drawn->renderer->figure;
  const GameObject& o = *person.gameObject();
  const Vec3 here = o.position();
  if (person.knockedDown) {
    figure.fall = KnockedFall(person.downFor, tuning_.downSeconds);
    figure.stride = 0;
  } else {
    figure.fall = 0;
    if (person.posedAt) {
      const Vec3 moved(here.x - person.posedAt->x, 0, here.z - person.posedAt->z);
      AdvanceWalk(figure, glm::dot(moved, o.forward()) < 0 ? -glm::length(moved) : glm::length(moved), dt);
    }
  }
  person.posedAt = here;
}

}  // namespace ll
