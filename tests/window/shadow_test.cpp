// The sun's shadow map: at quality level 2 a renderer with shadow mode 1 darkens the ground where
// its shadow falls; with mode 0, or at a lower level, the ground there stays lit.
#include "platform/core/scene.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

// A white ground, a sun slanting towards +z at 60 degrees, a block 6 m up and a camera straight above.
std::string ShadowData() {
  return WriteSceneData("shadow", R"({"name": "shadow",
    "materials": {"White": {"color": [1, 1, 1, 1]}, "Grey": {"color": [0.5, 0.5, 0.5, 1]}},
    "objects": [
      {"name": "Sun", "euler": [60, 0, 0], "light": {"type": "directional", "intensity": 1}},
      {"name": "Ground", "position": [0, -0.5, 0], "mesh": {"mesh": "box", "size": [100, 1, 100], "material": "White"}},
      {"name": "Block", "position": [0, 6, 0], "mesh": {"mesh": "box", "size": [2, 2, 2], "material": "Grey"}},
      {"name": "Eye", "position": [0, 40, 0], "euler": [90, 0, 0], "camera": {"fov": 40}}
    ]})");
}

}  // namespace

TEST_F(WindowTest, OnlyShadowCastersDarkenTheGroundAndOnlyAtQualityTwo) {
  ASSERT_NO_FATAL_FAILURE(Open(0, ShadowData()));
  GameObject* block = engine_->scene()->FindByName("Block");
  GameObject* eye = engine_->scene()->FindByName("Eye");
  ASSERT_TRUE(block && eye);
  // Light travelling down and towards +z puts the block's shadow 6 / tan 60° m along +z.
  Vec3 shadowSpot(0, 0, 6 / std::tan(glm::radians(60.0f)));
  auto brightness = [&](int quality, int mode) {
    engine_->SetQualityLevel(quality);
    block->renderer->shadowMode = mode;
    // The map is redrawn every other frame, after the first camera: a change shows by the third.
    Frames(3);
    Vec2 at = ToScreen(*eye->camera, shadowSpot, window_->size());
    const uint8_t* c = picture().At(int(at.x), int(at.y));
    return int(c[0]) + c[1] + c[2];
  };
  int lit = brightness(2, 0);
  int shaded = brightness(2, 1);
  int lowQuality = brightness(0, 1);
  EXPECT_LT(shaded, lit * 3 / 4) << "lit " << lit << ", shaded " << shaded;
  EXPECT_GT(lowQuality, lit * 9 / 10) << "lit " << lit << ", quality 0 " << lowQuality;
}

}  // namespace ll
