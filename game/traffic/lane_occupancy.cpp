// Sorting the cars onto their lanes.
#include "game/traffic/lane_occupancy.h"

#include <algorithm>

#include "game/traffic/traffic_car.h"
#include "platform/navigation/lane_network.h"

namespace ll {

void LaneOccupancy::Sort(const std::vector<Spawned<TrafficCar>>& cars, const LaneNetwork& net) {
  onLane_.resize(net.lanes().size());
  inBox_.resize(net.lanes().size());
  for (auto& l : onLane_) l.clear();
  std::fill(inBox_.begin(), inBox_.end(), 0);
  for (const auto& h : cars) {
    TrafficCar* car = h.part;
    if (car->wrecked || (car->body && car->body->free()) || car->lane < 0) continue;
    onLane_[size_t(car->lane)].push_back(car);
    if (net.lane(car->lane).isMovement()) ++inBox_[size_t(car->lane)];
    // A car let in but still on its approach already counts for the movement ahead, which is thus
    // held before it arrives: one car inside and one admitted make 2.
    if (car->admitted && car->nextLane >= 0) ++inBox_[size_t(car->nextLane)];
  }
  for (auto& l : onLane_)
    std::sort(l.begin(), l.end(), [](const TrafficCar* a, const TrafficCar* b) { return a->along < b->along; });
}

// Relies on Sort's ascending order: of cars at 3, 8 and 12 m, the one at 12 is in front. The car's
// lane must not be negative.
bool LaneOccupancy::FrontOfLane(const TrafficCar& car) const {
  const auto& cars = onLane_[size_t(car.lane)];
  return cars.empty() || cars.back() == &car;
}

}  // namespace ll
