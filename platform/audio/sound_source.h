// A sound in the world that the game switches on and off: a component placed in scene data on
// the object that makes the sound, heard while its object is shown and `playing` is set. The
// engine mixes the sounds it knows by name (`sound`); which objects make them is the game's
// business, so the engine never looks for a game's own types.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;

class SoundSource : public Component {
 public:
  static constexpr const char* kWater = "water";     // running water, the car wash's jets
  static constexpr const char* kEngineHum = "hum";   // another vehicle's engine going by
  static constexpr const char* kHorn = "horn";       // a car horn
  static constexpr const char* kRadioCall = "radio";  // a call over the radio, once from the start
  static constexpr const char* kChime = "chime";      // a chime, once from the start

  std::string sound = kWater;  // which of the mixer's sounds this object makes
  bool playing = true;         // a game component may hold the sound while its object shows
  // How loud it is heard, 0 to 1: the game sets it, by how far the sound is from the listener.
  // Hums add up (a street of cars), a horn is heard at the loudest one's level.
  float volume = 1;

  static void Register(Registry& registry);
};

}  // namespace ll
