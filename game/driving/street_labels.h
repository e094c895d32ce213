// The street names on the city map: a label for every named road, written along it (across the
// picture for the east-west streets, up it for the north-south avenues) on a dark strip that
// keeps it readable over roofs and lawns, in the stretch between junctions where it fits beside
// the other names. Made as children of the map's picture when the drive starts, placed again by
// the map camera's frame while the map is open. On the map camera, beside the CityMap.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class StreetLabels : public Component {
 public:
  static constexpr float kFontSize = 13;       // reference points
  static constexpr float kCharWidth = 0.62f;   // of the font size, for the strip's length
  static constexpr float kStripPadding = 10;   // reference pixels beyond the text's ends
  static constexpr float kStripHeight = 17;    // reference pixels across
  static constexpr float kGap = 4;             // reference pixels kept between two names
  static constexpr float kPictureWidth = 740;  // the map picture's size in reference pixels
  static constexpr float kPictureHeight = 488;

  ObjectRef Picture;  // the map's picture element the labels sit on

  void Start() override;
  void LateUpdate() override;

  static void Register(Registry& registry);

 private:
  struct Label {
    GameObject* strip;
    std::vector<Vec3> stretches;  // the middle of each stretch of its road between junctions
    Vec3 at{0, 0, 0};             // the middle of the stretch it stands on
  };
  // Where a point of the world falls in the picture (0..1 across and down) in the camera's frame,
  // for a picture of this shape.
  Vec2 InPicture(const Vec3& world, float aspect) const;
  // Picks each label's stretch, once the camera has framed the city.
  void Choose();

  std::vector<Label> labels_;
  bool chosen_ = false;
};

}  // namespace ll
