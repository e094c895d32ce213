// The package's dashboard: what its texts read, following the player's vehicle, and switching
// itself off without its input component.
#include "platform/vehicle/vehicle_dashboard.h"

#include <gtest/gtest.h>

#include "tests/vehicle/vehicle_scene_fixture.h"

namespace ll {
namespace {

// The odd values pin the edges: -0.2 reads as a plain 0 without a minus sign, and 2345 shows as
// 2300 because the rpm text moves in hundreds.
TEST(VehicleDashboardLabelsTest, ReadoutsAsTheDriverSeesThem) {
  EXPECT_EQ(VehicleDashboard::SpeedLabel(41.6f), "42 km/h");
  EXPECT_EQ(VehicleDashboard::SpeedLabel(-0.2f), "0 km/h");
  EXPECT_EQ(VehicleDashboard::GearLabel(-1), "R");
  EXPECT_EQ(VehicleDashboard::GearLabel(0), "N");
  EXPECT_EQ(VehicleDashboard::GearLabel(3), "3");
  EXPECT_EQ(VehicleDashboard::RpmLabel(2345), "2300 rpm");
  EXPECT_EQ(VehicleDashboard::FuelLabel(45, 60), "75%");
  // A level far above the capacity, as a refuel leaves it, is capped at 100%. A tank of capacity 0
  // reads 0% instead of dividing by zero.
  EXPECT_EQ(VehicleDashboard::FuelLabel(1e6f, 60), "100%");
  EXPECT_EQ(VehicleDashboard::FuelLabel(5, 0), "0%");
}

// Two dashboards that differ in one thing: Dash carries a DashboardInput, Lonely does not.
// Lonely's text starts as "untouched" so that a single write to it would show.
constexpr const char* kDashboards = R"(
  {"name": "Dash", "components": [{"type": "VehicleDashboard", "fields": {"speedText": "Dash/Speed",
     "gearText": "Dash/Gear", "fuelGauge": "Dash/Gauge"}}, {"type": "DashboardInput"}],
   "children": [{"name": "Speed", "ui": {"kind": "text"}}, {"name": "Gear", "ui": {"kind": "text"}},
                {"name": "Gauge", "ui": {"kind": "slider"}}]},
  {"name": "Lonely", "components": [{"type": "VehicleDashboard", "fields": {"speedText": "Lonely/Speed"}}],
   "children": [{"name": "Speed", "ui": {"kind": "text", "text": "untouched"}}]})";

TEST_F(VehicleSceneTest, DashboardFollowsThePlayersVehicle) {
  Load(kDashboards);
  VehicleController& v = Spawn(3);
  v.throttleInput = 1;
  Run(3);
  GameObject* dash = scene().FindByName("Dash");
  // The expected texts come from the same label functions, so these lines check the wiring from
  // vehicle to widget, not the format.
  EXPECT_EQ(dash->FindChild("Speed")->ui->text, VehicleDashboard::SpeedLabel(v.speedKmh));
  EXPECT_EQ(dash->FindChild("Gear")->ui->text, VehicleDashboard::GearLabel(v.gear));
  EXPECT_NEAR(dash->FindChild("Gauge")->ui->value, v.fuel / v.fuelCapacity, 1e-4f);
  EXPECT_NE(v.gear, 0);
  // The ignition key of the dashboard's input, tapped as a backend reports it: at the frame's start.
  auto tap = [&] {
    // Down for one frame and up for the next, so the following tap is a new press and not a key
    // still held.
    engine_->onInput = [&] { engine_->input().SetKey(DashboardInput::kIgnitionKey, true); };
    Run(kFrame);
    engine_->onInput = [&] { engine_->input().SetKey(DashboardInput::kIgnitionKey, false); };
    Run(kFrame);
  };
  tap();
  EXPECT_FALSE(v.engineRunning);
  tap();
  EXPECT_TRUE(v.engineRunning);
}

TEST_F(VehicleSceneTest, DashboardWithoutItsInputSwitchesItselfOff) {
  Load(kDashboards);
  Spawn(1);
  GameObject* lonely = scene().FindByName("Lonely");
  EXPECT_FALSE(lonely->GetComponent<VehicleDashboard>()->enabled);
  EXPECT_EQ(lonely->FindChild("Speed")->ui->text, "untouched");
  // Searches the whole log, since other lines may follow the warning.
  bool warned = false;
  for (auto& line : engine_->log().lines())
    warned = warned || (line.level == LogLevel::Warning && line.text.find("Lonely") != std::string::npos);
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace ll
