// Every view shows what it should at every place a job, a service or the board takes the player:
// parked in each bay, the vehicle is drawn in a good share of its outline on screen in the chase,
// fixed, cinematic and top views and beside the wheel camera, and the in-cab camera looks out of
// the cabin rather than at the inside of the body. What counts is what the picture shows: the
// frame with the vehicle is compared with the same frame with the vehicle's meshes hidden. No
// view has a prop drawn solid across more than half the picture's width (a canopy's edge, a sign,
// the bay's gate at the lens): the frame is compared with the same frame without the props. The
// in-cab view reached by the keyboard shows the cabin-light controls, as the Camera button's does.
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

constexpr const char* kPlaces[] = {"JobBoard",    "DropPatient",  "Mission1Obj", "Mission2Obj",  "Mission3Obj",
                                   "Mission4Obj", "Mission5Obj",  "Mission6Obj", "Mission7Obj",  "Mission8Obj",
                                   "Mission9Obj", "Mission10Obj", "CarWash",     "FuelStation1", "FuelStation2"};
constexpr int kOutsideViews[] = {VehicleCamera::kChase, VehicleCamera::kFixed, VehicleCamera::kCinematic,
                                 VehicleCamera::kTop};
constexpr float kRoadSpacing = 60;

// A bay lies beside a road: the heading that drives from the road into it.
float HeadingInto(Vec3 bay) {
  float dx = bay.x - std::round(bay.x / kRoadSpacing) * kRoadSpacing;
  float dz = bay.z - std::round(bay.z / kRoadSpacing) * kRoadSpacing;
  if (std::fabs(dx) < std::fabs(dz)) return dx > 0 ? 90.0f : 270.0f;
  return dz > 0 ? 0.0f : 180.0f;
}

void ShowMeshes(GameObject& o, bool shown) {
  if (o.renderer) o.renderer->visible = shown;
  for (GameObject* c : o.children()) ShowMeshes(*c, shown);
}

bool Under(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// A prop: drawn scenery that stands still and is not solid. Nothing from it up has a body, a
// collider other than a trigger volume (buildings, walls and trunks are solid: the camera's cast
// keeps clear of those), or a component other than a station's (vehicles and people have some).
bool Prop(const GameObject& o) {
  if (o.renderer->figure || o.renderer->dynamic) return false;
  for (const GameObject* a = &o; a; a = a->parent()) {
    const bool trigger = a->collider && a->collider->isTrigger;
    if (a->rigidBody || (a->collider && !trigger) || (!a->components().empty() && !trigger)) return false;
  }
  return true;
}

// The drawn box of a renderer: its corners in the world.
std::array<Vec3, 8> Corners(const GameObject& o) {
  const Mat4 box =
      o.LocalToWorld() * glm::translate(Mat4(1), o.renderer->offset) * glm::scale(Mat4(1), o.renderer->size);
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[size_t(i)] = Vec3(box * Vec4((i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f, 1));
  return corners;
}

}  // namespace

class CameraSeesVehicleTest : public WindowTest {
 protected:
  // Pixels inside the vehicle's outline on screen, and how many of them show the vehicle.
  // Pixels of the whole picture, and how many of them show the vehicle.
  std::pair<int, int> VehicleShare(GameObject& vehicle) {
    Frames(1);
    Picture with = picture();
    ShowMeshes(vehicle, false);
    Frames(1);
    Picture without = picture();
    ShowMeshes(vehicle, true);
    int area = 0, shown = 0;
    for (int y = 0; y < with.height; y += 4)
      for (int x = 0; x < with.width; x += 4) {
        ++area;
        const uint8_t *a = with.At(x, y), *b = without.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++shown;
      }
    return {area, shown};
  }

  std::pair<int, int> VehiclePixels(GameObject& vehicle, const Camera& camera, Vec3 halfExtents) {
    Frames(1);  // the camera takes its place, and the picture shows the vehicle
    Picture with = picture();
    Vec2 size = window_->size();
    Vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      Vec3 corner((i & 1 ? 1 : -1) * halfExtents.x, (i & 2 ? 2 : 0) * halfExtents.y, (i & 4 ? 1 : -1) * halfExtents.z);
      Vec2 p = ToScreen(camera, vehicle.position() + vehicle.rotation() * corner, size);
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    lo = glm::max(lo, Vec2(0)), hi = glm::min(hi, size - Vec2(1));
    if (hi.x <= lo.x || hi.y <= lo.y) return {0, 0};
    ShowMeshes(vehicle, false);
    Frames(1);
    Picture without = picture();
    ShowMeshes(vehicle, true);
    float sx = float(with.width) / size.x, sy = float(with.height) / size.y;
    int area = 0, shown = 0;
    for (int y = int(lo.y * sy); y <= int(hi.y * sy); y += 2)
      for (int x = int(lo.x * sx); x <= int(hi.x * sx); x += 2) {
        ++area;
        const uint8_t *a = with.At(x, y), *b = without.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++shown;
      }
    return {area, shown};
  }

  // How many rows of the picture a prop blocks for more than half their width: the picture as
  // drawn is compared with the same picture with every prop hidden that stands above the ground
  // and no further from the camera than the vehicle's far side. A prop faded out of the way is
  // left as drawn in both, since it hides nothing; a prop drawn solid shows as it covers.
  int RowsBlockedByProps(GameObject& vehicle, const GameObject& lens, float vehicleReach) {
    // The mirror's and the minimap's pictures hold still meanwhile.
    std::vector<Camera*> others;
    for (auto& o : engine_->scene()->objects())
      if (o->camera && o.get() != &lens && o->camera->enabled) others.push_back(&*o->camera);
    for (Camera* c : others) c->enabled = false;
    const Vec3 eye = lens.position();
    Frames(1);
    Picture with = picture();
    const float ground = vehicle.position().y + kAboveTheGround;
    const float farSide = glm::distance(eye, vehicle.position()) + vehicleReach;
    std::vector<GameObject*> hidden;
    for (auto& o : engine_->scene()->objects()) {
      auto& r = o->renderer;
      if (!r || r->layer != kWorldLayer || !r->visible || r->opacity < 1 || !o->activeInHierarchy()) continue;
      if (Under(o.get(), vehicle) || !Prop(*o)) continue;
      const auto corners = Corners(*o);
      Vec3 low = corners[0], high = corners[0];
      for (const Vec3& c : corners) low = glm::min(low, c), high = glm::max(high, c);
      if (high.y < ground || glm::distance(low, high) > kLargestProp) continue;
      if (glm::distance(glm::clamp(eye, low, high), eye) > farSide) continue;
      r->opacity = 0;  // drawn without a trace, its shadow kept
      hidden.push_back(o.get());
    }
    Frames(1);
    Picture without = picture();
    for (GameObject* o : hidden) o->renderer->opacity = 1;
    for (Camera* c : others) c->enabled = true;
    int blocked = 0;
    for (int y = 0; y < with.height; y += 2) {
      int covered = 0, row = 0;
      for (int x = 0; x < with.width; x += 2, ++row) {
        const uint8_t *a = with.At(x, y), *b = without.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > kSolidChange) ++covered;
      }
      if (covered * 2 > row) ++blocked;
    }
    return blocked;
  }
  // Props lower than this over the vehicle's ground are paving and paint.
  static constexpr float kAboveTheGround = 0.5f;
  // Buildings are larger than this (the diagonal of a drawn box, metres).
  static constexpr float kLargestProp = 20.0f;
  // A pixel that changes this much (the sum over red, green and blue) shows a solid prop; a faded
  // one changes it by less than half as much.
  static constexpr int kSolidChange = 120;
};

TEST_F(CameraSeesVehicleTest, EveryViewShowsTheVehicleAndNoPropAcrossThePictureAtEveryBay) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(5);
  Scene& scene = *engine_->scene();
  GameObject* vehicle = scene.FindWithTag(kPlayerTag);
  auto* camera = scene.FindFirstOfType<VehicleCamera>();
  ASSERT_TRUE(vehicle && camera && camera->gameObject()->camera);
  const Vec3 halfExtents = vehicle->GetComponent<VehicleController>()->dynamics()->tuning().halfExtents;
  for (const char* place : kPlaces) {
    GameObject* bay = scene.FindByName(std::string("Bay_") + place);
    ASSERT_NE(bay, nullptr) << place;
    engine_->SetTimeScale(1);
    camera->SelectView(VehicleCamera::kChase);
    vehicle->SetPosition(bay->position() + Vec3(0, 0.4f, 0));
    vehicle->SetEuler({0, HeadingInto(bay->position()), 0});
    vehicle->teleported = true;
    // Down on its wheels, and time for the fading to find what has moved (the bay's gate is set up
    // for a vehicle near its goal).
    for (int i = 0; i < 24; ++i) window_->Step(0.1f);
    // Time stands still from here: the same picture twice, with and without the vehicle.
    engine_->SetTimeScale(0);
    for (int view : kOutsideViews) {
      SCOPED_TRACE(testing::Message() << place << ", view " << view);
      camera->SelectView(view);
      auto [area, shown] = VehiclePixels(*vehicle, *camera->gameObject()->camera, halfExtents);
      EXPECT_GT(area, 0) << "the vehicle is off the screen";
      EXPECT_GE(shown * 4, area) << shown << " of " << area << " pixels of its outline show it";
      EXPECT_EQ(RowsBlockedByProps(*vehicle, *camera->gameObject(), 2 * halfExtents.z), 0)
          << "rows of the picture are covered across more than half their width by a prop";
    }
    // The mounted views: beside the wheel the vehicle's flank and wheel show; from the cab the
    // bonnet may show, but most of the picture is the street, not the inside of the body.
    for (auto [view, least, most] :
         {std::tuple{VehicleCamera::kWheel, 0.03f, 0.6f}, std::tuple{VehicleCamera::kInCab, 0.0f, 0.25f}}) {
      SCOPED_TRACE(testing::Message() << place << ", view " << view);
      camera->SelectView(view);
      auto [area, shown] = VehicleShare(*vehicle);
      EXPECT_GE(float(shown), least * float(area)) << shown << " of " << area << " pixels show the vehicle";
      EXPECT_LE(float(shown), most * float(area)) << shown << " of " << area << " pixels show the vehicle";
      EXPECT_EQ(RowsBlockedByProps(*vehicle, *camera->gameObject(), 2 * halfExtents.z), 0)
          << "rows of the picture are covered across more than half their width by a prop";
    }
  }
  engine_->SetTimeScale(1);
}

// The keyboard's view switch adapts the cabin as the Camera button does: in the in-cab view the
// cabin-light controls are on the screen, back in the chase view they are gone.
TEST_F(CameraSeesVehicleTest, TheInCabViewReachedByTheKeyShowsTheCabinLightControls) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(5);
  Scene& scene = *engine_->scene();
  auto* camera = scene.FindFirstOfType<VehicleCamera>();
  GameObject* controls = scene.FindByName("CabinLightButtons");
  ASSERT_TRUE(camera && controls);
  auto drawn = [&](const std::string& text) {
    for (const auto& t : window_->painter().drawnTexts())
      if (t.text == text) return true;
    return false;
  };
  QuickKeyTap(SDLK_c);
  Frames(1);
  EXPECT_EQ(camera->cameraMode, VehicleCamera::kInCab);
  EXPECT_EQ(engine_->store().GetInt("cam"), 1);
  EXPECT_TRUE(controls->activeInHierarchy());
  EXPECT_TRUE(drawn("Red") && drawn("Off")) << "the cabin-light buttons are not on the screen";
  // Round the cycle back to the chase view.
  for (int i = 0; i < VehicleCamera::kViewCount - 1; ++i) {
    QuickKeyTap(SDLK_c);
    Frames(1);  // let go for a frame between the taps
  }
  EXPECT_EQ(camera->cameraMode, VehicleCamera::kChase);
  EXPECT_EQ(engine_->store().GetInt("cam"), 2);
  EXPECT_FALSE(controls->activeInHierarchy());
  EXPECT_FALSE(drawn("Red"));
}

}  // namespace ll
