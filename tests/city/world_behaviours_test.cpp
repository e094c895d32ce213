// The map camera's blends, the sun's intensity over the day, the spinning markers, and the
// dirt and wash with parts of the scene missing.
#include <cmath>

#include "game/driving/car_gets_dirty.h"
#include "game/driving/car_wash.h"
#include "game/driving/follow_gps.h"
#include "game/driving/time_controller.h"
#include "game/state/wallet/cash.h"
#include "tests/city/city_scene_fixture.h"

namespace ll {
namespace {

TEST(MapCameraBlendTest, AngleBlendTakesTheShortWayAndDoesNotWrap) {
  struct Case {
    float from, to, t, want;
  } cases[] = {
      {350, 10, 0.5f, 360},  // across north the short way, past 360 unwrapped
      {10, 350, 1, -10},     // and back below 0
      {0, 180, 1, 180},      // exactly half a turn goes forward
      {0, 190, 1, -170},     // more than half a turn goes back
      {90, 0, 1.5f, 0},      // the factor is clamped to 1
      {90, 0, -2, 90},       // and to 0
      {720, 30, 1, 750},     // the turn is brought into one circle first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " at " + std::to_string(c.t));
    EXPECT_NEAR(AngleBlend(c.from, c.to, c.t), c.want, 1e-3f);
  }
  EXPECT_NEAR(LinearBlend(5, 85, 0.25f), 25, 1e-5f);
  EXPECT_NEAR(LinearBlend(5, 85, 3), 85, 1e-5f);
  EXPECT_NEAR(LinearBlend(5, 85, -1), 5, 1e-5f);
}

TEST(SunTest, IntensityRampsAtSunriseAndSunset) {
  struct Case {
    float t, k;
  } cases[] = {{0, 0},    {0.2f, 0},  {0.23f, 0},    {0.235f, 0.25f}, {0.24f, 0.5f}, {0.25f, 1}, {0.3f, 1},  {0.5f, 1},
               {0.7f, 1}, {0.73f, 1}, {0.74f, 0.5f}, {0.745f, 0.25f}, {0.75f, 0},    {0.9f, 0},  {0.999f, 0}};
  for (const Case& c : cases) EXPECT_NEAR(TimeController::IntensityFactor(c.t), c.k, 1e-3f) << "at " << c.t;
}

class WorldBehavioursTest : public CitySceneTest {};

TEST_F(WorldBehavioursTest, MarkersTurnTwoDegreesPerFrameWhateverTheFrameTimeAndWhilePaused) {
  Load(R"({"name": "Marker", "components": [{"type": "Rotate"}]})");
  GameObject& marker = Object("Marker");
  const Quat start = marker.rotation();
  auto turned = [&] {
    Quat rel = glm::inverse(start) * marker.rotation();
    Vec3 axis = glm::axis(rel);
    EXPECT_NEAR(std::fabs(axis.z), 1, 1e-3f) << "the marker turns about its own z axis";
    return glm::degrees(glm::angle(rel));
  };
  for (int i = 0; i < 10; ++i) engine_->Frame(kFrame);
  EXPECT_NEAR(turned(), 20, 0.01f);
  for (int i = 0; i < 10; ++i) engine_->Frame(0.25f);  // slow frames: still 2 degrees each
  EXPECT_NEAR(turned(), 40, 0.01f);
  engine_->SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine_->Frame(kFrame);
  EXPECT_NEAR(turned(), 60, 0.01f);
}

TEST_F(WorldBehavioursTest, ADayOfNoLengthStandsStillInsteadOfFailing) {
  Load(R"({"name": "Sun", "light": {"type": "directional", "intensity": 2},
           "components": [{"type": "TimeController", "fields": {"sun": "Sun", "secondsInFullDay": 0, "currentTimeOfDay": 0.5}}]})");
  Run(1);
  auto& day = Component<TimeController>("Sun");
  EXPECT_FLOAT_EQ(day.currentTimeOfDay, 0.5f);
  EXPECT_FLOAT_EQ(Object("Sun").light->intensity, 2);
}

TEST_F(WorldBehavioursTest, DirtWithUnwiredMaterialsAndWashWithNoVehicleKeepTheGameRunning) {
  Load(
      R"({"name": "Van", "components": [{"type": "CarGetsDirty", "fields": {"UAZ": true, "Dirt": "Dirt", "T1mat": "T1Body"}}]},
          {"name": "Wash", "components": [{"type": "CarWash"}]})");
  auto& dirt = Component<CarGetsDirty>("Van");
  Run(CarGetsDirty::kDirtDelaySeconds + 1);  // the UAZ routine fires on a material that is not there
  EXPECT_EQ(engine_->assets().FindMaterial("T1Body")->texture, nullptr) << "another model's body got dirty";
  dirt.Reset();
  Component<ll::CarWash>("Wash").WashIT();  // no water, no panel, no rigid body
  Run(CarWash::kWashSeconds + CarGetsDirty::kDirtDelaySeconds + 1);
  EXPECT_EQ(engine_->assets().FindMaterial("T1Body")->texture, nullptr);
}

TEST_F(WorldBehavioursTest, APaidWashWithNoCarWashInTheSceneTakesNoMoney) {
  Load(R"({"name": "GameManager", "components": [{"type": "Cash"}]})");
  auto& cash = Component<Cash>("GameManager");
  cash.ChangeBalance(80);
  cash.PayToCarWash();
  EXPECT_EQ(cash.Money, 80);
  EXPECT_EQ(engine_->store().GetInt("Cash"), 80);
}

}  // namespace
}  // namespace ll
