// The lights of a junction: one fixed cycle for its two axes (north-south green, amber, all red,
// then east-west the same), told by game time so every run repeats. Heads show the phase in the
// world: each head is an object with three lamp children, "Red", "Amber" and "Green", whose mesh
// renderers get the lit material of the colour shown and `unlit` otherwise.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;
struct Material;

enum class Signal { Green, Amber, Red };

class TrafficLight : public Component {
 public:
  static constexpr int kPhases = 6;  // NS green, NS amber, all red, EW green, EW amber, all red

  float greenSeconds = 14;
  float amberSeconds = 3;
  float allRedSeconds = 2;
  // Shifts this junction's cycle, so neighbours do not all change at once.
  float offsetSeconds = 0;
  std::vector<ObjectRef> northSouthHeads;  // seen by traffic driving north or south
  std::vector<ObjectRef> eastWestHeads;
  Material* litRed = nullptr;
  Material* litAmber = nullptr;
  Material* litGreen = nullptr;
  Material* unlit = nullptr;
  // Readout: the phase now (0 .. 5, in the order above).
  int phase = 0;

  void Start() override;
  void Update() override;

  // What the lights show traffic on one axis now.
  Signal For(bool northSouth) const;
  // The phase at a game time.
  int PhaseAt(double time) const;

  static void Register(Registry& registry);

 private:
  void ShowHeads();
  int shown_ = -1;
};

}  // namespace ll
