// The traffic car's registered fields.
#include "game/traffic/traffic_car.h"

#include "platform/core/registry.h"

namespace ll {

// Publishes five readouts under string names; lane, progress, timers and body stay unregistered,
// since they are working state the manager keeps while driving.
void TrafficCar::Register(Registry& registry) {
  registry.Add<TrafficCar>("TrafficCar")
      .Field("speedKmh", &TrafficCar::speedKmh)
      .Field("yielding", &TrafficCar::yielding)
      .Field("kerbOffset", &TrafficCar::kerbOffset)
      .Field("signal", &TrafficCar::signal)
      .Field("braking", &TrafficCar::braking);
}

}  // namespace ll
