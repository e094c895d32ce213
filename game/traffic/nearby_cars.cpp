// Filing the cars by cell.
#include "game/traffic/nearby_cars.h"

#include <cmath>

#include "game/traffic/traffic_car.h"
#include "platform/core/game_object.h"

namespace ll {

// Floor rather than a plain cast, which would put -3 m in cell 0 instead of -1.
int NearbyCars::Cell(float v) { return int(std::floor(v / kCell)); }

size_t NearbyCars::Bucket(int x, int z) {
  // Different cells can share a bucket, so Any also compares the stored cell.
  return (size_t(unsigned(x) * 73856093u) ^ size_t(unsigned(z) * 19349663u)) % kBuckets;
}

void NearbyCars::Fill(const std::vector<Spawned<TrafficCar>>& cars) {
  cars_.clear();
  cellX_.clear();
  cellZ_.clear();
  next_.clear();
  head_.fill(-1);
  for (const auto& h : cars) {
    const Vec3 p = h.part->gameObject()->position();
    const int x = Cell(p.x), z = Cell(p.z);
    const size_t bucket = Bucket(x, z);
    // The new car goes ahead of the bucket's earlier ones; its index is the same in all four
    // vectors.
    next_.push_back(head_[bucket]);
    head_[bucket] = int(cars_.size());
    cars_.push_back(h.part);
    cellX_.push_back(x);
    cellZ_.push_back(z);
  }
}

}  // namespace ll
