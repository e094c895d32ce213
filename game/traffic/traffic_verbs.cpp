// The rows of the console's `traffic` family.
#include "game/traffic/traffic_verbs.h"

#include "game/traffic/traffic_manager.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Traffic cars watch each other by the pair, so hundreds of them slow every step past playing
// (the town's own traffic keeps to at most 40).
constexpr int kMaxTrafficCars = 100;

TrafficManager& SceneTraffic(Console& console) {
  Scene* scene = console.engine().scene();
  TrafficManager* traffic = scene ? scene->FindFirstOfType<TrafficManager>() : nullptr;
  if (!traffic) Console::Stop("this scene has no traffic");
  return *traffic;
}

void SwitchTraffic(Console& console, const ScriptCommand& c) {
  TrafficManager& traffic = SceneTraffic(console);
  c.args[0] == "off" ? traffic.TrafficOff() : traffic.TrafficOn();
}

bool FitsPlacing(const VerbArgs& a) { return a.size() == 4 && a[2] == "at" && !a[1].empty(); }

// `traffic car NAME at REF` and `traffic person NAME at REF`: the one named NAME is there
// afterwards, or the script stops saying why it could not be placed.
void Place(Console& console, const ScriptCommand& c) {
  const auto& a = c.args;
  TrafficManager& traffic = SceneTraffic(console);
  GameObject& at = console.Find(a[3]);
  if (traffic.cars >= kMaxTrafficCars)
    Console::Stop("traffic car: the scene already has " + std::to_string(traffic.cars) +
                  " traffic cars, the most it takes is " + std::to_string(kMaxTrafficCars));
  Scene& scene = *console.engine().scene();
  if (scene.FindByName(a[1])) Console::Stop("there is already an object named \"" + a[1] + "\"");
  traffic.placeName = a[1];
  traffic.placeAt = ObjectRef(at.shared_from_this());
  const bool car = a[0] == "car";
  car ? traffic.PlaceCar() : traffic.PlacePerson();
  if (!scene.FindByName(a[1]))
    Console::Stop(car ? "no lane near " + a[3] + " for a traffic car"
                      : "no sidewalk within 30 m of " + a[3] + " for a person");
}

std::vector<VerbRow> TrafficVerbs() {
  return {
      {"traffic",
       {"off", "on"},
       {"traffic off", "traffic on"},
       "",
       [](const VerbArgs& a) { return a.size() == 1; },
       SwitchTraffic},
      {"traffic", {"car"}, {"traffic car NAME at REF"}, "", FitsPlacing, Place},
      {"traffic", {"person"}, {"traffic person NAME at REF"}, "", FitsPlacing, Place},
  };
}

}  // namespace

void AddTrafficVerbs(Registry& registry) { registry.AddVerbs(TrafficVerbs); }

}  // namespace ll
