// Point and spot lights at night: each thing takes the colour of the lamp whose range reaches it, a
// thing beyond every lamp's range stays dark, and a spot light lights only what lies in its cone.
#include "platform/core/scene.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

// No sun; a red lamp over the left block, a green one over the right, a third block out of reach.
std::string LampData() {
  return WriteSceneData("lamps", R"({"name": "lamps",
    "materials": {"White": {"color": [1, 1, 1, 1]}},
    "objects": [
      {"name": "LeftBlock", "position": [-6, 0, 0], "mesh": {"mesh": "box", "size": [3, 1, 3], "material": "White"}},
      {"name": "RightBlock", "position": [6, 0, 0], "mesh": {"mesh": "box", "size": [3, 1, 3], "material": "White"}},
      {"name": "FarBlock", "position": [0, 0, 8], "mesh": {"mesh": "box", "size": [3, 1, 3], "material": "White"}},
      {"name": "Red", "position": [-6, 2, 0], "light": {"type": "point", "color": [1, 0, 0, 1], "intensity": 3, "range": 4}},
      {"name": "Green", "position": [6, 2, 0], "light": {"type": "point", "color": [0, 1, 0, 1], "intensity": 3, "range": 4}},
      {"name": "Eye", "position": [0, 30, 0], "euler": [90, 0, 0], "camera": {"fov": 50}}
    ]})");
}

// No sun; a red beam 3 m up pointing down at the middle block, a 40-degree cone: the side block is
// well within its range but outside the cone, the middle one inside it.
std::string SpotData() {
  return WriteSceneData("spot", R"({"name": "spot",
    "materials": {"White": {"color": [1, 1, 1, 1]}},
    "objects": [
      {"name": "MiddleBlock", "position": [0, 0, 0], "mesh": {"mesh": "box", "size": [2, 1, 2], "material": "White"}},
      {"name": "SideBlock", "position": [5, 0, 0], "mesh": {"mesh": "box", "size": [2, 1, 2], "material": "White"}},
      {"name": "Beam", "position": [0, 3, 0], "euler": [90, 0, 0],
       "light": {"type": "spot", "color": [1, 0, 0, 1], "intensity": 3, "range": 12, "spotAngle": 40}},
      {"name": "Eye", "position": [2.5, 30, 0], "euler": [90, 0, 0], "camera": {"fov": 40}}
    ]})");
}

}  // namespace

TEST_F(WindowTest, ASpotLightLightsOnlyWhatLiesInItsCone) {
  ASSERT_NO_FATAL_FAILURE(Open(0, SpotData()));
  GameObject* eye = engine_->scene()->FindByName("Eye");
  ASSERT_NE(eye, nullptr);
  Frames(2);
  auto at = [&](Vec3 world) {
    Vec2 p = ToScreen(*eye->camera, world, window_->size());
    const uint8_t* c = picture().At(int(p.x), int(p.y));
    return int(c[0]) - int(c[1]);  // the beam's red over the night's grey
  };
  EXPECT_GT(at({0, 0.5f, 0}), 100) << "the block under the beam is not lit";
  EXPECT_LT(at({5, 0.5f, 0}), 15) << "the block outside the cone is lit";
}

TEST_F(WindowTest, EachBlockTakesTheColourOfTheLampThatReachesIt) {
  ASSERT_NO_FATAL_FAILURE(Open(0, LampData()));
  GameObject* eye = engine_->scene()->FindByName("Eye");
  ASSERT_NE(eye, nullptr);
  Frames(2);
  auto at = [&](Vec3 world) {
    Vec2 p = ToScreen(*eye->camera, world, window_->size());
    return picture().At(int(p.x), int(p.y));
  };
  const uint8_t* left = at({-6, 0.5f, 0});
  const uint8_t* right = at({6, 0.5f, 0});
  const uint8_t* far = at({0, 0.5f, 8});
  EXPECT_GT(int(left[0]), int(left[1]) + 60) << "left block not red";
  EXPECT_GT(int(right[1]), int(right[0]) + 60) << "right block not green";
  EXPECT_LT(int(far[0]) + far[1], int(left[0]) / 2) << "the far block is lit";
}

}  // namespace ll
