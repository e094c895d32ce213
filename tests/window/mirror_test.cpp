// The mirror camera's picture at the top centre: with the projection flipped left to right and
// culling inverted, as the mirror does, a marker on the camera's right shows on the picture's left.
#include "platform/core/scene.h"
#include "platform/window/ui_painter.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

// A dark world with one red marker 4 m to the right of a camera looking along +z.
std::string MirrorData() {
  return WriteSceneData("mirror", R"({"name": "mirror",
    "materials": {"Red": {"color": [1, 0, 0, 1], "emission": [0.8, 0, 0, 1]}},
    "objects": [
      {"name": "MirrorCam", "camera": {"target": "mirror", "fov": 60}},
      {"name": "Marker", "position": [4, 0, 12], "mesh": {"mesh": "box", "size": [2, 2, 2], "material": "Red"}}
    ]})");
}

struct Halves {
  int left = 0, right = 0;
};

Halves RedInMirror(const Picture& p, float scale) {
  UiElement mirror;
  mirror.anchor = {0.5f, 0};
  mirror.offset = kMirrorOffset;
  mirror.size = kMirrorSize;
  UiRect r = PlaceElement(mirror, {0, 0, float(p.width), float(p.height)}, scale);
  Halves h;
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x) {
      const uint8_t* c = p.At(x, y);
      if (c[0] > 150 && c[1] < 60 && c[2] < 60) (x < r.centre().x ? h.left : h.right)++;
    }
  return h;
}

}  // namespace

TEST_F(WindowTest, AMarkerOnTheRightShowsOnTheLeftOfTheFlippedMirrorOnlyWhenFlipped) {
  ASSERT_NO_FATAL_FAILURE(Open(0, MirrorData()));
  GameObject* cam = engine_->scene()->FindByName("MirrorCam");
  ASSERT_NE(cam, nullptr);
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped" : "plain");
    Camera& c = *cam->camera;
    c.aspect = kMirrorSize.x / kMirrorSize.y;
    c.customProjection = true;
    c.projection = c.ComputeProjection() * glm::scale(Mat4(1), Vec3(flip ? -1 : 1, 1, 1));
    engine_->SetInvertCulling(flip);
    Frames(3);
    Halves h = RedInMirror(picture(), UiScale(window_->size()));
    if (flip) {
      EXPECT_GT(h.left, 200);
      EXPECT_EQ(h.right, 0);
    } else {
      EXPECT_EQ(h.left, 0);
      EXPECT_GT(h.right, 200);
    }
  }
}

// The mirror is redrawn every other frame: on the frames between, the last picture stays on screen,
// and once its camera is switched off the picture goes within a frame or two.
TEST_F(WindowTest, TheMirrorPictureStaysBetweenRedrawsAndGoesWithItsCamera) {
  ASSERT_NO_FATAL_FAILURE(Open(0, MirrorData()));
  GameObject* cam = engine_->scene()->FindByName("MirrorCam");
  ASSERT_NE(cam, nullptr);
  Frames(1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Frames(1);
    EXPECT_NE(window_->renderer().PictureTexture("mirror"), 0u);
    EXPECT_GT(RedInMirror(picture(), UiScale(window_->size())).right, 200);
  }
  cam->SetActive(false);
  Frames(2);
  EXPECT_EQ(window_->renderer().PictureTexture("mirror"), 0u);
}

}  // namespace ll
