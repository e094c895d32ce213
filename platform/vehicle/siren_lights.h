// The vehicle's emergency lights: off, or flashing its red and blue lights in turn, with the tone
// the siren sounds meanwhile.
#pragma once

#include <vector>

#include "platform/audio/sound_maker.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class SirenLights : public Component, public SoundMaker {
 public:
  static constexpr int kOff = 0;
  static constexpr int kOn = 1;
  // Seconds each colour stays lit before the other takes over.
  static constexpr float kDefaultFlashInterval = 0.25f;

  // Off 0 (the lights go dark), On 1 (red and blue flash in turn); other values count as off.
  int mode = kOff;
  // The tone it sounds while on: the long wail, or the quick yelp crews use at junctions.
  bool yelp = false;
  float flashInterval = kDefaultFlashInterval;
  // The lamps: objects with a light, and with a mesh renderer that shows the lit lamp.
  std::vector<ObjectRef> redLights;
  std::vector<ObjectRef> blueLights;

  void Start() override;
  void Update() override;

  void SetMode(int newMode);
  // Which colour is lit now (for the dump and tests): 0 none, 1 red, 2 blue.
  int litColor() const { return lit_; }
  // The siren sounds while the lights are on.
  Sounding Heard() const override { return {.siren = mode == kOn, .sirenYelp = yelp}; }

  static void Register(Registry& registry);

 private:
  void Light(int color);

  float phaseTime_ = 0;
  int lit_ = -1;  // nothing applied yet
};

}  // namespace ll
