// The showroom's start-up change to vehicle 1's template, and the wallet's purchase reaching
// only the showroom on its own object.
#include "game/garage/car_select_menu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/state/wallet/cash.h"
#include "garage_scene_fixture.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {
namespace {

// Vehicle 1's template held still and with its controller off, as a showroom model might be.
constexpr const char* kShowroom = R"(
  {"name": "Ground", "position": [0, -0.5, 0], "collider": {"shape": "box", "size": [100, 1, 100]}},
  {"name": "SpawnPos", "position": [2, 0.05, 3], "euler": [0, 90, 0]},
  {"name": "Garage", "components": [{"type": "Cash"}, {"type": "CarSelectMenu", "fields": {
    "SpawnPos": "SpawnPos", "Vehicle1": "Vehicle1", "Vehicle2": "Vehicle2"}}]})";
constexpr const char* kTemplates = R"(
  {"name": "Vehicle1", "tag": "Player", "rigidBody": {"mass": 1500, "kinematic": true},
   "components": [{"type": "VehicleController", "enabled": false}]},
  {"name": "Vehicle2", "tag": "Player", "rigidBody": {"mass": 1500},
   "components": [{"type": "VehicleController", "fields": {"fleetSlot": 2, "wheelFL": "Vehicle2/WheelFL"}}],
   "children": [{"name": "WheelFL", "position": [-0.9, 0.4, 1.5],
                 "components": [{"type": "MenuWheels", "fields": {"leftwheel": true}}]}]})";

class ShowroomTest : public GarageSceneTest {
 protected:
  void SetUp() override { Load(0, kShowroom, kTemplates); }
  GameObject* Shown() { return Get<CarSelectMenu>("Garage").obj.get(); }
  GameObject* Template(const char* name) { return engine_->scene()->FindTemplate(name); }
};

TEST_F(ShowroomTest, StartChangesTheTemplateNotTheFirstCopy) {
  GameObject* first = Shown();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->rigidBody->kinematic);
  EXPECT_FALSE(first->GetComponent<VehicleController>()->enabled);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_NEAR(glm::distance(first->position(), Vec3(2, 0.05f, 3)), 0, 0.01f);

  GameObject* tmpl = Template("Vehicle1");
  EXPECT_FALSE(tmpl->rigidBody->kinematic);
  EXPECT_TRUE(tmpl->GetComponent<VehicleController>()->enabled);

  // A later copy of vehicle 1 carries the change.
  auto& menu = Get<CarSelectMenu>("Garage");
  // Held weakly: the first copy is freed at the end of the frame that destroys it.
  std::weak_ptr<GameObject> firstCopy = first->shared_from_this();
  menu.NextVehicle(2);
  menu.BackVehicle(1);
  engine_->Frame(kFrame);
  GameObject* again = Shown();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(firstCopy.expired() || firstCopy.lock()->destroyed());
  EXPECT_NE(again, firstCopy.lock().get());
  EXPECT_FALSE(again->rigidBody->kinematic);  // the template's own state, as changed at start
  EXPECT_TRUE(again->GetComponent<VehicleController>()->enabled);
  EXPECT_EQ(engine_->scene()->FindAllWithTag("Player").size(), 1u);
}

TEST_F(ShowroomTest, ACopyOnDisplayKeepsItsTurnedWheel) {
  auto& menu = Get<CarSelectMenu>("Garage");
  menu.NextVehicle(2);
  Run(60);
  GameObject* shown = Shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->rigidBody->kinematic);  // free, as its template is
  GameObject* wheel = shown->FindChild("WheelFL");
  ASSERT_NE(wheel, nullptr);
  // A second of physics later the wheel still keeps the menu's 10-degree turn against the body,
  // and the body stands where the showroom placed it.
  const float turn = wheel->euler().heading - shown->euler().heading;
  EXPECT_NEAR(std::remainder(turn, 360.0f), 10, 0.5f);
  EXPECT_NEAR(glm::distance(shown->position(), Vec3(2, 0.05f, 3)), 0, 0.2f);
}

TEST_F(GarageSceneTest, PurchaseConfirmsWithTheShowroomOnTheWalletsOwnObjectOnly) {
  // A second wallet elsewhere: its purchases find no showroom beside them and take nothing.
  Load(0, std::string(kShowroom) + R"(, {"name": "Elsewhere", "components": [{"type": "Cash"}]})", kTemplates);
  auto& stray = Get<Cash>("Elsewhere");
  stray.ChangeBalance(5000);
  stray.BuyVehicle(2);
  EXPECT_EQ(stray.Money, 5000);
  EXPECT_EQ(engine_->store().GetInt("locked2"), 0);
  EXPECT_EQ(Get<CarSelectMenu>("Garage").locked[0], 0);

  auto& wallet = Get<Cash>("Garage");
  wallet.Money = 3000;
  wallet.BuyVehicle(5);
  EXPECT_EQ(wallet.Money, 0);
  EXPECT_EQ(engine_->store().GetInt("Cash"), 0);
  EXPECT_EQ(engine_->store().GetInt("locked5"), 1);
  EXPECT_EQ(Get<CarSelectMenu>("Garage").locked[3], 1);
}

}  // namespace
}  // namespace ll
