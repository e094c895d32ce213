// The running water of the car wash.
#include "game/driving/water.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void Water::Update() {
  if (fallHeight <= 0) return;
  float step = fallSpeed * engine().deltaTime();
  for (GameObject* jet : gameObject()->children()) {
    Vec3 p = jet->localPosition();
    // Each jet keeps its own phase; one that reaches the floor starts again at the nozzles.
    p.y = -std::fmod(-p.y + step, fallHeight);
    jet->SetLocalPosition(p);
  }
}

void Water::Register(Registry& registry) {
  registry.Add<Water>("Water").Field("fallSpeed", &Water::fallSpeed).Field("fallHeight", &Water::fallHeight);
}

}  // namespace ll
