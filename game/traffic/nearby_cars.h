// The cars by where they stand: the ground in square cells, filled once a step, so that a
// question about the cars near a place (may a person cross here?) looks only at the cars in the
// cells around it instead of at every car in town.
#pragma once

#include <array>
#include <vector>

#include "game/traffic/spawned.h"
#include "platform/core/math.h"

namespace ll {

class TrafficCar;

class NearbyCars {
 public:
  // Files every car by the cell it stands in; until the next fill the cars must not move.
  void Fill(const std::vector<Spawned<TrafficCar>>& cars);
  // Whether `test` holds for a car standing less than `radius` from `centre` (on the ground); it
  // may also be asked of some cars a little further off.
  template <class Test>
  bool Any(const Vec3& centre, float radius, Test&& test) const {
    const int x0 = Cell(centre.x - radius), x1 = Cell(centre.x + radius);
    const int z0 = Cell(centre.z - radius), z1 = Cell(centre.z + radius);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > int(kBuckets)) {  // wider than the table: every car
      for (const TrafficCar* car : cars_)
        if (test(*car)) return true;
      return false;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z)
        for (int i = head_[Bucket(x, z)]; i >= 0; i = next_[size_t(i)])
          if (cellX_[size_t(i)] == x && cellZ_[size_t(i)] == z && test(*cars_[size_t(i)])) return true;
    return false;
  }

 private:
  static constexpr float kCell = 16;  // metres
  static constexpr size_t kBuckets = 64;
  static int Cell(float v);
  static size_t Bucket(int x, int z);

  std::vector<const TrafficCar*> cars_;
  std::vector<int> cellX_, cellZ_, next_;  // by car: its cell, and the next car of its bucket
  std::array<int, kBuckets> head_{};       // by bucket: its first car, -1 with none
};

}  // namespace ll
