// The city map: the key M, the map button or the pause overlay's map button opens a picture of
// the whole city from above on a sheet over the middle of the screen, with the route's band, the
// player's arrow and the target's marker (the map layer); the same again, or the sheet's close
// button, closes it. On its own camera, which frames the road network and draws the sheet's
// picture. While it is open the minimap is off and the sheet covers the route's text line.
// Opening it pauses nothing: the sheet's title says whether the drive goes on or stands paused.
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
  static constexpr const char* kDrivingTitle = "City map: the drive goes on while you read it";
  static constexpr const char* kPausedTitle = "City map: the game is paused";

  ObjectRef MapButton;  // the button that opens and closes it; its text says which
  ObjectRef MapSheet;   // the sheet the picture is shown on, shown while open
  ObjectRef MapTitle;   // the sheet's title line
  ObjectRef Minimap;    // the minimap's camera, off while the map is open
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
