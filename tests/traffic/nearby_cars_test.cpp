// The cars filed by cell answer a question about the cars near a place exactly as a look at
// every car does: across cell edges, on both sides of the origin, and for a reach wider than the
// table of cells.
#include "game/traffic/nearby_cars.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "game/traffic/ground_box.h"
#include "game/traffic/traffic_car.h"
#include "platform/core/scene.h"
#include "platform/navigation/road_graph.h"

namespace ll {
namespace {

TEST(NearbyCarsTest, FindsWhatALookAtEveryCarFinds) {
  Scene scene(nullptr, "test", 0);
  std::vector<Spawned<TrafficCar>> cars;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-300, 300);
  for (int i = 0; i < 60; ++i) {
    GameObject* o = scene.CreateObject("Car" + std::to_string(i));
    // Some right on a cell's edge (16 m apart), the rest anywhere.
    o->SetPosition(i % 4 == 0 ? Vec3(16.0f * float(i / 4 - 7), 0, -16.0f * float(i % 3))
                              : Vec3(place(random), 0, place(random)));
    auto* car = static_cast<TrafficCar*>(o->AddComponent(std::make_unique<TrafficCar>()));
    car->number = i;
    cars.push_back({o->shared_from_this(), car});
  }
  NearbyCars nearby;
  nearby.Fill(cars);
  int found = 0;
  std::uniform_real_distribution<float> offset(-50, 50);
  for (int q = 0; q < 400; ++q) {
    // Each question about one car, asked from somewhere around it.
    const int wanted = q % 60;
    const Vec3 centre = cars[size_t(wanted)].part->gameObject()->position() + Vec3(offset(random), 0, offset(random));
    const float radius = q % 50 == 0 ? 700.0f : std::uniform_real_distribution<float>(1, 60)(random);
    auto isWanted = [&](const TrafficCar& car) {
      return car.number == wanted && FlatDistance(car.gameObject()->position(), centre) < radius;
    };
    bool everyCar = false;
    for (const auto& h : cars) everyCar |= isWanted(*h.part);
    EXPECT_EQ(nearby.Any(centre, radius, isWanted), everyCar)
        << "car " << wanted << " from " << centre.x << ", " << centre.z << " within " << radius;
    found += everyCar;
  }
  EXPECT_GT(found, 100) << "the questions find some cars";
  EXPECT_LT(found, 300) << "and miss others";
}

}  // namespace
}  // namespace ll
