// The city map: the key M or the map button opens a picture of the whole city from above over
// the middle of the screen, with the route's band, the player's arrow and the target's marker
// (the map layer); the same again closes it. On its own camera, which frames the road network.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class CityMap : public Component {
 public:
  static constexpr float kMargin = 25;   // metres of city shown beyond the outermost roads
  static constexpr float kHeight = 250;  // the camera's height above the ground
  static constexpr const char* kKey = "M";
  static constexpr const char* kOpenText = "Map";
  static constexpr const char* kCloseText = "Close map";

  ObjectRef MapButton;  // the button that opens and closes it; its text says which
  bool open = false;    // readout

  void Start() override;
  void Update() override;
  // Opens the map when it is closed, closes it when it is open.
  void ToggleMap();

  static void Register(Registry& registry);

 private:
  void Frame();
  Vec3 low_{-100, 0, -100}, high_{100, 0, 100};  // the road network's corners
};

}  // namespace ll
