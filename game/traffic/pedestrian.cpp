// The pedestrian's registered fields.
#include "game/traffic/pedestrian.h"

#include "platform/core/registry.h"

namespace ll {

void Pedestrian::Register(Registry& registry) {
  registry.Add<Pedestrian>("Pedestrian").Field("crossing", &Pedestrian::crossing).Field("knockedDown", &Pedestrian::knockedDown);
}

}  // namespace ll
