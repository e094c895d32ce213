// No camera starts inside something solid or drawn: from the first frame of the driving scene,
// for every vehicle of the fleet (and for a store that chose none), and of the menu scene, each
// camera that draws a picture stands outside every drawn box (a tree's trunk and crown, a wall, a
// sign), unless what it stands in is faded out of its way, and outside every solid collider.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/register_game_types.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesWatched = 30;

bool Inside(const Mat4& box, Vec3 point) {
  const Vec3 p = Vec3(glm::inverse(box) * Vec4(point, 1));
  return std::fabs(p.x) < 0.5f && std::fabs(p.y) < 0.5f && std::fabs(p.z) < 0.5f;
}

bool Under(const GameObject* o, const GameObject* root) {
  for (; o && root; o = o->parent())
    if (o == root) return true;
  return false;
}

// What a camera at `eye` stands inside, or "".
std::string StandsIn(const Scene& scene, const GameObject& camera, Vec3 eye) {
  const GameObject* vehicle = scene.FindWithTag(kPlayerTag);
  for (const auto& o : scene.objects()) {
    if (!o->activeInHierarchy() || o.get() == &camera || Under(o.get(), vehicle) || Under(&camera, o.get())) continue;
    if (o->renderer && o->renderer->visible && o->renderer->layer == kWorldLayer && o->renderer->opacity >= 1 &&
        !o->renderer->dynamic) {
      const Mat4 box =
          o->LocalToWorld() * glm::translate(Mat4(1), o->renderer->offset) * glm::scale(Mat4(1), o->renderer->size);
      if (Inside(box, eye)) return o->Path() + " (drawn)";
    }
    if (o->collider && !o->collider->isTrigger) {
      const Collider& c = *o->collider;
      const Mat4 at = o->LocalToWorld() * glm::translate(Mat4(1), c.center);
      const Vec3 p = Vec3(glm::inverse(at) * Vec4(eye, 1));
      const bool inside = c.shape == ColliderShape::Box ? Inside(glm::scale(at, c.size), eye)
                          : c.shape == ColliderShape::Sphere
                              ? glm::length(p) < c.radius
                              : glm::length(Vec2(p.x, p.z)) < c.radius && std::fabs(p.y) < c.height / 2;
      if (inside) return o->Path() + " (solid)";
    }
  }
  return "";
}

void ExpectNoCameraInside(Engine& engine) {
  for (int frame = 0; frame < kFramesWatched; ++frame) {
    engine.Frame(kFrame);
    const Scene& scene = *engine.scene();
    for (const auto& o : scene.objects()) {
      if (!o->camera || !o->camera->enabled || o->camera->orthographic || !o->activeInHierarchy()) continue;
      const std::string in = StandsIn(scene, *o, o->position());
      EXPECT_EQ(in, "") << o->Path() << " stands inside it at frame " << frame;
      if (!in.empty()) return;
    }
  }
}

class CameraStartTest : public ::testing::TestWithParam<int> {};

TEST_P(CameraStartTest, NoCameraOfTheDrivingSceneStartsInsideAnything) {
  auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
  engine->store().SetInt("carsel", GetParam());
  engine->store().SetInt("inputcontroller", 1);
  ASSERT_TRUE(engine->LoadSceneNow(1)) << engine->log().lines().back().text;
  ExpectNoCameraInside(*engine);
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, CameraStartTest, ::testing::Range(0, 7));

TEST(CameraStart, NoCameraOfTheMenuSceneStartsInsideAnything) {
  auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
  ASSERT_TRUE(engine->LoadSceneNow(0)) << engine->log().lines().back().text;
  ExpectNoCameraInside(*engine);
}

}  // namespace
}  // namespace ll
