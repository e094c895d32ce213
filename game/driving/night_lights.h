// The city's lights at night: the street lamps under the wired groups and every light tagged
// "NightLight" (each vehicle's headlight beam) come on at dusk, before the sun has gone, and go
// off after sunrise, following the day's time of day.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class NightLights : public Component {
 public:
  static constexpr const char* kTag = "NightLight";

  ObjectRef day;                  // the object carrying the day's TimeController
  std::vector<ObjectRef> lamps;   // groups of lamps: every light below each of these objects
  float onAt = 0.71f;             // time of day the lights come on: dusk, while the sun still sets
  float offAt = 0.27f;            // and go off: the sun is fully up

  void Start() override;
  void Update() override;

  // Whether lights are on at time of day t.
  bool IsNight(float t) const { return onAt > offAt ? t >= onAt || t < offAt : t >= onAt && t < offAt; }

  static void Register(Registry& registry);

 private:
  void Switch(bool on);
  int lit_ = -1;  // the groups' last state: -1 not yet set, 0 off, 1 on
  unsigned long beamsSwitchedAt_ = ~0ul;  // the scene's structure version when the beams were last set
};

}  // namespace ll
