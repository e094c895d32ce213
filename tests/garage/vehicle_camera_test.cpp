// The vehicle camera's view rule and its orbit: which view each switch selects and what it
// stores, and the showroom orbit's clamp, hold and easing.
#include "platform/vehicle/vehicle_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "garage_scene_fixture.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {
namespace {

// The unsigned distance between two headings, in degrees.
float AngleBetween(float a, float b) {
  float d = WrapDegrees(a - b);
  return d > 180 ? 360 - d : d;
}

constexpr const char* kVehicle = R"({"name": "Car", "tag": "Player", "position": [0, 0, 0], "children": [
  {"name": "HoodCamera", "position": [-0.4, 1.8, 1.2]}, {"name": "WheelCamera", "position": [-1.2, 0.5, 1.0]}]})";
constexpr const char* kBareVehicle = R"({"name": "Car", "tag": "Player", "position": [0, 0, 0]})";

std::string CameraWith(const std::string& fields) {
  return R"({"name": "Cam", "camera": {}, "components": [{"type": "VehicleCamera", "fields": {)" + fields + "}}]}";
}

struct CycleCase {
  const char* name;
  const char* fields;
  const char* vehicle;  // null: none
  // Per switch: the view selected and "cam" afterwards.
  std::vector<std::pair<int, int>> steps;
};

class ViewCycleTest : public GarageSceneTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ViewCycleTest, EachSwitchSelectsAndStoresByTheCounterRule) {
  const CycleCase& c = GetParam();
  std::string objects = CameraWith(c.fields);
  if (c.vehicle) objects += std::string(", ") + c.vehicle;
  Load(1, objects);
  auto& cam = Get<VehicleCamera>("Cam");
  for (size_t i = 0; i < c.steps.size(); ++i) {
    cam.ChangeCamera();
    EXPECT_EQ(cam.cameraMode, c.steps[i].first) << "switch " << i + 1;
    EXPECT_EQ(engine_->store().GetInt("cam"), c.steps[i].second) << "switch " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewCycleTest,
    ::testing::Values(
        CycleCase{"AllViews", "", kVehicle, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {0, 2}, {1, 1}}},
        CycleCase{"InCabOnly",
                  R"("useWheelView": false, "useFixedView": false, "useCinematicView": false, "useTopView": false)",
                  kVehicle,
                  {{1, 1}, {0, 2}, {1, 1}, {0, 2}}},
        // Without the in-cab view the key is written only on the return to the chase view.
        CycleCase{"NoInCab", R"("useHoodView": false)", kVehicle, {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 2}, {2, 2}}},
        CycleCase{"ChaseOnly",
                  R"("useHoodView": false, "useWheelView": false, "useFixedView": false, "useCinematicView": false,
                     "useTopView": false)",
                  kVehicle,
                  {{0, 2}, {0, 2}}},
        // A vehicle without hood and wheel cameras: enabled or not, those views are skipped.
        CycleCase{"NoMounts", "", kBareVehicle, {{3, 0}, {4, 0}, {5, 0}, {0, 2}, {3, 2}}},
        // Nothing to follow: only the top view and the chase view remain.
        CycleCase{"NoVehicle", "", nullptr, {{5, 0}, {0, 2}, {5, 2}}}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(GarageSceneTest, SelectingAViewByNumberStoresNothingAndKeepsTheCounter) {
  Load(1, CameraWith("") + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  cam.SelectView(VehicleCamera::kInCab);
  cam.SelectView(VehicleCamera::kTop);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::kTop);
  EXPECT_EQ(cam.switchCounter, 0);
  EXPECT_EQ(engine_->store().GetInt("cam"), 0);
  cam.SelectView(7);  // no such view
  EXPECT_EQ(cam.cameraMode, VehicleCamera::kTop);
}

TEST_F(GarageSceneTest, ViewsPlaceTheCameraRoundTheVehicle) {
  Load(1, CameraWith("") + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  GameObject& self = Object("Cam");
  GameObject& car = Object("Car");
  Run(0.5f);
  // Chase: behind the vehicle (it faces +z) and above it, looking down past it.
  EXPECT_NEAR(self.position().z, -cam.ChaseFor(car).back, 0.05f);
  EXPECT_GT(self.position().y, 1.0f);
  EXPECT_GT(glm::dot(self.forward(), glm::normalize(car.position() - self.position())), 0.95f);
  // Fixed: a post ahead of the vehicle, turned to watch it.
  cam.SelectView(VehicleCamera::kFixed);
  engine_->Frame(kFrame);
  EXPECT_GT(self.position().z, 10.0f);
  EXPECT_GT(glm::dot(self.forward(), glm::normalize(car.position() - self.position())), 0.95f);
  cam.SelectView(VehicleCamera::kTop);
  engine_->Frame(kFrame);
  EXPECT_NEAR(self.position().y, VehicleCamera::kTopHeight, 0.01f);
  EXPECT_LT(self.forward().y, -0.99f);
}

TEST_F(GarageSceneTest, MountedViewsRideOnTheirMounts) {
  // Facing +x (heading 90), so the vehicle's frame differs from the world's.
  constexpr const char* kVan = R"({"name": "Van", "tag": "Player", "position": [10, 0, 5], "euler": [0, 90, 0],
    "children": [{"name": "HoodCamera", "position": [-0.4, 1.9, 1.5]}, {"name": "WheelCamera", "position": [-1.2, 0.5, 1]}]})";
  Load(1, CameraWith(R"("cameraMode": 1)") + ", " + kVan);
  GameObject& self = Object("Cam");
  engine_->Frame(kFrame);
  // In the van's frame x right is world -z and z ahead is world +x.
  EXPECT_NEAR(glm::distance(self.position(), Vec3(11.5f, 1.9f, 5.4f)), 0, 0.01f);
  EXPECT_GT(self.forward().x, 0.99f);
  Get<VehicleCamera>("Cam").SelectView(VehicleCamera::kWheel);
  engine_->Frame(kFrame);
  EXPECT_NEAR(glm::distance(self.position(), Vec3(11, 0.5f, 6.2f)), 0, 0.01f);
  // The van drives on; the camera rides along.
  Object("Van").SetPosition(Vec3(20, 0, 5));
  engine_->Frame(kFrame);
  EXPECT_NEAR(glm::distance(self.position(), Vec3(21, 0.5f, 6.2f)), 0, 0.01f);
}

TEST_F(GarageSceneTest, KeyboardAndTimerSwitchViewsByTheSameRule) {
  Load(1, CameraWith(R"("autoChangeCamera": true, "autoChangeSeconds": 1)") + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  Run(0.9f);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::kChase);
  Run(0.2f);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::kInCab);
  EXPECT_EQ(engine_->store().GetInt("cam"), 1);
  // A press of C, one frame long; the timer starts again with every switch.
  bool press = true;
  engine_->onInput = [&] {
    engine_->input().SetKey("C", press);
    press = false;
  };
  engine_->Frame(kFrame);
  engine_->Frame(kFrame);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::kWheel);
  Run(0.9f);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::kWheel);
}

// --- Orbit

constexpr const char* kMenuCam = R"("orbitMode": true, "MenuCam": true, "orbitY": 10, "minOrbitY": 2, "maxOrbitY": 55)";

TEST_F(GarageSceneTest, MenuModeOpensAtTheMenuAngleWithTheHoldRaised) {
  Load(0, CameraWith(kMenuCam) + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  EXPECT_FLOAT_EQ(cam.orbitX, VehicleCamera::kMenuOrbitX);
  EXPECT_TRUE(cam.resetorbit);
  Run(0.3f);
  EXPECT_FALSE(cam.resetorbit);
}

TEST_F(GarageSceneTest, OrbitClampsTheVerticalAngle) {
  Load(0, CameraWith(kMenuCam) + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  Run(0.3f);
  cam.OrbitStep(kFrame, Vec2(0, 10000), true);
  EXPECT_FLOAT_EQ(cam.orbitY, 55.0f);
  cam.OrbitStep(kFrame, Vec2(0, -10000), true);
  EXPECT_FLOAT_EQ(cam.orbitY, 2.0f);
}

TEST_F(GarageSceneTest, ResetOverridesDragsForATenthOfASecondThenEasesBack) {
  Load(0, CameraWith(kMenuCam) + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  Run(0.3f);
  // The player keeps dragging to the right; the camera follows.
  bool dragging = true;
  engine_->onInput = [&] {
    engine_->input().pointerDown = dragging;
    engine_->input().pointerDelta = dragging ? Vec2(10, 0) : Vec2(0);
  };
  Run(0.5f);
  EXPECT_GT(cam.orbitX, 60.0f);
  EXPECT_FALSE(cam.resetorbit);
  // A change of vehicle: for the next tenth of a second every drag is overridden.
  cam.resetmenucam();
  EXPECT_TRUE(cam.resetorbit);
  for (int i = 0; i < 5; ++i) {
    engine_->Frame(kFrame);
    EXPECT_FLOAT_EQ(cam.orbitX, VehicleCamera::kMenuOrbitX) << "frame " << i + 1;
  }
  Run(0.2f);
  EXPECT_FALSE(cam.resetorbit);
  EXPECT_GT(cam.orbitX, VehicleCamera::kMenuOrbitX + 10.0f);
  // Left alone the rotation eases to the angles and stays there: no swing back in menu mode.
  dragging = false;
  cam.orbitX = VehicleCamera::kMenuOrbitX;
  Run(4.0f);
  Euler e = EulerFromQuat(cam.orbitRotation());
  EXPECT_NEAR(AngleBetween(e.heading, VehicleCamera::kMenuOrbitX), 0.0f, 0.1f);
  EXPECT_NEAR(e.pitch, 10.0f, 0.1f);
  EXPECT_FLOAT_EQ(cam.orbitX, VehicleCamera::kMenuOrbitX);
  // The camera's object carries the eased rotation, looking at the vehicle.
  GameObject& self = Object("Cam");
  EXPECT_GT(glm::dot(self.forward(), glm::normalize(Object("Car").position() + Vec3(0, VehicleCamera::kLookHeight, 0) -
                                                    self.position())),
            0.999f);
}

TEST_F(GarageSceneTest, OrbitEasesByTheSmoothingRateTimesTheFrameTime) {
  Load(0, CameraWith(std::string(kMenuCam) + R"(, "orbitSmooth": 6)") + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  Run(0.3f);
  cam.orbitX = 70;  // 90 degrees from the eased rotation's heading
  cam.OrbitStep(0.05f, Vec2(0), false);
  // One step covers 6 * 0.05 = 30 % of the way.
  EXPECT_NEAR(AngleBetween(EulerFromQuat(cam.orbitRotation()).heading, VehicleCamera::kMenuOrbitX), 27.0f, 0.5f);
}

TEST_F(GarageSceneTest, NormalOrbitWrapsAndSwingsBackBehindTheVehicle) {
  Load(1, CameraWith(R"("orbitMode": true)") + ", " + kVehicle);
  auto& cam = Get<VehicleCamera>("Cam");
  cam.OrbitStep(kFrame, Vec2(1500, 0), true);  // 450 degrees of drag
  EXPECT_NEAR(cam.orbitX, 90.0f, 0.01f);
  // Left alone, the camera returns behind the vehicle (heading 0).
  for (int i = 0; i < 600; ++i) cam.OrbitStep(kFrame, Vec2(0), false);
  EXPECT_NEAR(cam.orbitX, 0.0f, 0.5f);
}

}  // namespace
}  // namespace ll

namespace ll {
namespace {

// A vehicle facing +z with a wall across the chase camera's place behind it and a pole nearer.
constexpr const char* kWallBehind = R"({"name": "Wall", "position": [0, 3, -4.2], "collider": {"size": [20, 6, 1]}},
  {"name": "Pole", "position": [0.5, 3, -2.6], "collider": {"size": [0.3, 6, 0.3]}})";

TEST_F(GarageSceneTest, OutsideViewsPullInBeforeSolidSceneryAndLookPastPoles) {
  Load(1, CameraWith("") + ", " + kBareVehicle + ", " + kWallBehind);
  auto& cam = Get<VehicleCamera>("Cam");
  GameObject& self = Object("Cam");
  GameObject& car = Object("Car");
  const Vec3 look = car.position() + Vec3(0, VehicleCamera::kLookHeight, 0);
  for (int view : {VehicleCamera::kChase, VehicleCamera::kCinematic}) {
    SCOPED_TRACE(view);
    cam.SelectView(view);
    Run(0.5f);
    // In front of the wall's near face (z = -3.7), and still behind the pole, which is no reason
    // to come closer.
    EXPECT_GT(self.position().z, -3.7f + VehicleCamera::kClearRadius - 0.01f);
    EXPECT_FALSE(engine_->physics().SphereCast(self.position(), look, 0.05f, &car, VehicleCamera::kThinPropWidth));
  }
  cam.SelectView(VehicleCamera::kChase);
  Run(0.5f);
  EXPECT_LT(self.position().z, -2.9f) << "the pole pulled the camera in";

  // The wall gone, the camera goes back out, gradually.
  Object("Wall").SetActive(false);
  Run(2 * kFrame);
  EXPECT_GT(self.position().z, -4.0f);
  Run(2);
  EXPECT_NEAR(self.position().z, -cam.ChaseFor(car).back, 0.05f);
}

}  // namespace
}  // namespace ll

namespace ll {
namespace {

// Whether the segment from a to b crosses the box of that centre and half extents (level, facing +z).
bool CrossesBox(Vec3 a, Vec3 b, Vec3 centre, Vec3 half) {
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis], lo = centre[axis] - half[axis], hi = centre[axis] + half[axis];
    if (std::fabs(d) < 1e-6f) {
      if (a[axis] < lo || a[axis] > hi) return false;
      continue;
    }
    float t0 = (lo - a[axis]) / d, t1 = (hi - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0), leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether a world point lands inside the camera's picture.
bool InPicture(const Camera& cam, Vec3 p) {
  const Vec4 clip = cam.projection * cam.worldToCamera * Vec4(p, 1);
  if (clip.w <= 0) return false;
  const Vec3 ndc = Vec3(clip) / clip.w;
  return std::fabs(ndc.x) <= 1 && std::fabs(ndc.y) <= 1;
}

// The chase view of each vehicle of the fleet, the tall ones most of all, shows the road from 5 to
// 30 m ahead of the nose over the roof (so a car stopped right ahead is seen) with the roof itself
// in the picture.
TEST_F(GarageSceneTest, TheChaseViewSeesTheRoadAheadOverEveryVehiclesRoof) {
  for (int slot = 1; slot <= int(GameFleet().size()); ++slot) {
    SCOPED_TRACE(GameFleetVehicle(slot).name);
    Load(1, CameraWith("") + R"(, {"name": "Ground", "position": [0, -0.5, 0], "collider": {"size": [200, 1, 200]}},
      {"name": "Car", "tag": "Player", "position": [0, 0, 0], "components": [{"type": "VehicleController",
       "fields": {"fleetSlot": )" +
                std::to_string(slot) + "}}]}");
    Run(0.5f);
    GameObject& self = Object("Cam");
    GameObject& car = Object("Car");
    const VehicleTuning& tuning = GameFleetVehicle(slot);
    const Vec3 half = tuning.halfExtents;
    const Vec3 body = car.position() + Vec3(0, RideHeight(tuning), 0);
    const Camera& view = *self.camera;
    for (float ahead : {VehicleCamera::kChaseSeeFrom, VehicleCamera::kChaseSeeTo}) {
      const Vec3 road = car.position() + Vec3(0, 0, half.z + ahead);
      EXPECT_TRUE(InPicture(view, road)) << "the road " << ahead << " m ahead is out of the picture";
      EXPECT_FALSE(CrossesBox(self.position(), road, body, half)) << "the roof hides the road " << ahead << " m ahead";
    }
    EXPECT_TRUE(InPicture(view, body + Vec3(0, half.y, 0))) << "the roof is out of the picture";
    EXPECT_TRUE(InPicture(view, body + Vec3(0, half.y, -half.z))) << "the roof's rear edge is out of the picture";
    TearDown();
  }
}

// A tree's crown between the chase camera and the vehicle fades while it is in the way; one beside
// the road stays as it is; the crown comes back once the vehicle has moved on.
TEST_F(GarageSceneTest, PropsInTheOutsideViewsLineOfSightFade) {
  Load(1, CameraWith("") + ", " + kBareVehicle + R"(,
    {"name": "Crown", "position": [0, 3, -2.5], "mesh": {"mesh": "sphere", "size": [2, 2, 2]}},
    {"name": "Aside", "position": [8, 3, -2.5], "mesh": {"mesh": "sphere", "size": [2, 2, 2]}})");
  Run(0.5f);
  EXPECT_LT(Object("Crown").renderer->opacity, 1.0f);
  EXPECT_EQ(Object("Aside").renderer->opacity, 1.0f);
  Object("Car").SetPosition(Vec3(20, 0, 0));
  Run(1.0f);
  EXPECT_EQ(Object("Crown").renderer->opacity, 1.0f);
}

// What fills the chase view's picture fades though the line to the vehicle misses it: a canopy's
// edge just beyond the vehicle and below the lens, and a gate moved to the lens after the props
// were gathered. The bay's paving under the vehicle, as wide, and a board as wide far beyond the
// vehicle stay as they are.
TEST_F(GarageSceneTest, PropsThatFillThePictureFadeButThePavingAndWhatLiesBeyondDoNot) {
  Load(1, CameraWith("") + ", " + kBareVehicle + R"(,
    {"name": "Edge", "position": [0, 3.2, 0.6], "mesh": {"mesh": "box", "size": [13, 0.9, 0.3]}},
    {"name": "Paving", "position": [0, 0.01, 0], "mesh": {"mesh": "box", "size": [11, 0.02, 12]}},
    {"name": "Beyond", "position": [0, 3, 30], "mesh": {"mesh": "box", "size": [13, 3, 0.3]}},
    {"name": "Gate", "position": [0, 2, 200], "mesh": {"mesh": "box", "size": [9, 4, 0.05]}})");
  Run(0.5f);
  const GameObject& cam = Object("Cam");
  ASSERT_LT(cam.position().y - Object("Edge").position().y, 1.5f) << "the edge lies below the lens";
  ASSERT_GT(glm::distance(cam.position(), Object("Edge").position()), SightFade::kAtTheLens);
  EXPECT_LT(Object("Edge").renderer->opacity, 1.0f);
  EXPECT_EQ(Object("Paving").renderer->opacity, 1.0f);
  EXPECT_EQ(Object("Beyond").renderer->opacity, 1.0f);
  EXPECT_EQ(Object("Gate").renderer->opacity, 1.0f);
  // Set up at the lens, the gate fades once the props have been looked over again.
  Object("Gate").SetPosition(cam.position() + Vec3(0, -2.5f, 1));
  Run(SightFade::kRegatherSeconds + 0.2f);
  EXPECT_LT(Object("Gate").renderer->opacity, 1.0f);
}

// With the vehicle parked and its view still, a prop in the line keeps its fading; one moved off
// the line, hidden or shown again is seen so at once, as a fresh look would see it.
TEST_F(GarageSceneTest, AStillViewKeepsItsFadingUntilAPropNearTheLineMovesOrIsHiddenOrShown) {
  Load(1, CameraWith("") + ", " + kBareVehicle + R"(,
    {"name": "Crown", "position": [0, 3, -2.5], "mesh": {"mesh": "sphere", "size": [2, 2, 2]}})");
  Run(1.0f);
  GameObject& crown = Object("Crown");
  ASSERT_LT(crown.renderer->opacity, 1.0f);
  const Vec3 eye = Object("Cam").position();
  Run(0.1f);
  ASSERT_EQ(Object("Cam").position(), eye) << "the parked vehicle's view holds still";
  EXPECT_LT(crown.renderer->opacity, 1.0f);
  crown.SetPosition(Vec3(7, 3, -2.5f));
  Run(0.05f);
  EXPECT_EQ(crown.renderer->opacity, 1.0f) << "moved off the line";
  crown.SetPosition(Vec3(0, 3, -2.5f));
  Run(0.05f);
  EXPECT_LT(crown.renderer->opacity, 1.0f) << "back in the line";
  crown.SetActive(false);
  Run(0.05f);
  EXPECT_EQ(crown.renderer->opacity, 1.0f) << "hidden";
  crown.SetActive(true);
  Run(0.05f);
  EXPECT_LT(crown.renderer->opacity, 1.0f) << "shown again";
}

TEST_F(GarageSceneTest, TheNextGatheringOfFadingPropsSeesScenerySetAnewAndAdded) {
  // Scenery moved, grown or made by code: once the scene's objects have changed, the props are
  // gathered again, and each is tested where it stands and at the size it has now.
  Load(1, CameraWith("") + ", " + kBareVehicle + R"(,
    {"name": "Crown", "position": [0, 3, -2.5], "mesh": {"mesh": "sphere", "size": [2, 2, 2]}},
    {"name": "Aside", "position": [8, 3, -2.5], "mesh": {"mesh": "sphere", "size": [2, 2, 2]}},
    {"name": "Seed", "position": [-6, 3, -2.5], "mesh": {"mesh": "sphere", "size": [0.1, 0.1, 0.1]}})");
  Run(0.5f);
  ASSERT_LT(Object("Crown").renderer->opacity, 1.0f);
  ASSERT_EQ(Object("Aside").renderer->opacity, 1.0f);
  Object("Crown").SetPosition(Vec3(-20, 3, -2.5));
  Object("Aside").SetPosition(Vec3(0, 3, -2.5));
  Object("Seed").renderer->size = Vec3(14, 2, 2);  // now reaching across the line
  GameObject* late = engine_->scene()->CreateObject("Late");
  late->SetPosition(Vec3(0, 3, -2.5));
  late->renderer.emplace();
  late->renderer->mesh = "sphere";
  late->renderer->size = Vec3(2);
  Run(SightFade::kRegatherSeconds + 0.5f);
  EXPECT_EQ(Object("Crown").renderer->opacity, 1.0f);
  EXPECT_LT(Object("Aside").renderer->opacity, 1.0f);
  EXPECT_LT(Object("Seed").renderer->opacity, 1.0f);
  EXPECT_LT(late->renderer->opacity, 1.0f);
}

}  // namespace
}  // namespace ll
