// A new player's first job, played in a window with synthetic input alone: quick clicks on Play,
// on the job board's button and on the pick button, and the keys W, S, A and D steered along the
// route the game draws, read from the game's dump as a player reads the line on the road. From
// the garage to the board, the patient and the hospital, where the job is paid.
#include <nlohmann/json.hpp>

#include "platform/console/state_dump.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/ad_overlay.h"
#include "tests/window/route_driver.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

constexpr float kStep = 1.0f / 20;  // each frame counts this long: the game at a fixed frame time
constexpr int kFramesPerGlance = 2;  // the driver looks at the screen ten times a second
constexpr int kJob = 4;
constexpr int kJobReward = 170;

SDL_Keycode KeyOf(const std::string& name) { return SDL_Keycode(SDLK_a + (name[0] - 'A')); }

// What a player sees at a glance: the route line, the own vehicle and its speed, the cash.
struct Glance {
  RouteView route;
  std::string target;
  Vec3 position{0}, forward{0, 0, 1};
  float speedKmh = 0;
  int cash = 0;
};

Glance Look(Engine& engine) {
  // The dump's route section and the player's vehicle as the dump writes them, not the whole
  // dump: ten whole dumps a second cost more than the drive itself under the sanitizers.
  Glance g;
  if (const nlohmann::json r = engine.registry().dumpSections().at("route")(engine); r.is_object()) {
    for (const auto& p : r["points"]) g.route.points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    g.route.length = r["length"].get<float>();
    g.target = r["target"].get<std::string>();
  }
  for (GameObject* vehicle : engine.scene()->FindAllWithTag(kPlayerTag)) {
    const nlohmann::json o = DumpObject(*vehicle);
    for (const auto& c : o["components"])
      if (c["type"] == "VehicleController") {
        g.position = Vec3(o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>());
        float heading = glm::radians(o["euler"][1].get<float>());
        g.forward = Vec3(std::sin(heading), 0, std::cos(heading));
        g.speedKmh = c["fields"]["speedKmh"].get<float>();
      }
  }
  g.cash = engine.store().GetInt("Cash");
  return g;
}

}  // namespace

class PlayAJobTest : public WindowTest {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) window_->Step(kStep);
  }
  // Holds exactly `keys`, pressing and letting go what changed.
  void Hold(const std::set<std::string>& keys) {
    for (const std::string& k : held_)
      if (!keys.count(k)) PushKey(KeyOf(k), false);
    for (const std::string& k : keys)
      if (!held_.count(k)) PushKey(KeyOf(k), true);
    held_ = keys;
  }
  // Drives along the shown route until `arrived` holds (with the vehicle standing, unless told it
  // need not), or `seconds` of game time have gone; true when it arrived.
  bool DriveUntil(float seconds, const std::function<bool(const Glance&)>& arrived, bool standing = true) {
    for (float t = 0; t < seconds; t += kStep * kFramesPerGlance) {
      if (AdShowing()) {
        Hold({});
        CloseAd();
      }
      Glance g = Look(*engine_);
      if (arrived(g) && (!standing || g.speedKmh < 1)) {
        Hold({});
        return true;
      }
      Hold(driver_.Keys(g.route, g.position, g.forward, g.speedKmh));
      Step(kFramesPerGlance);
    }
    Hold({});
    const Glance g = Look(*engine_);
    ADD_FAILURE() << "did not arrive: the vehicle is at (" << g.position.x << ", " << g.position.z << "), "
                  << g.route.length << " m from " << g.target;
    return false;
  }
  // A shown interface element by name, if it is on screen now.
  std::optional<Vec2> Shown(const std::string& name) {
    for (const PlacedElement& e : LayOutInterface(*engine_->scene(), window_->size()))
      if (e.object->name == name) return e.rect.centre();
    return std::nullopt;
  }
  bool AdShowing() {
    AdsSimulation* ads = engine_->adsSimulation();
    return ads && ads->CurrentShow().has_value();
  }
  // A full-screen ad: the player waits for its close button and taps it.
  void CloseAd() {
    for (int i = 0; i < int(kInterstitialCloseDelay / kStep) + 5; ++i) Step();
    const float scale = UiScale(window_->size());
    QuickClick({window_->size().x - 64 * scale, 64 * scale});  // the X in the ad's top right corner
    Step();
    ASSERT_FALSE(AdShowing()) << "the ad did not close";
  }
  void QuickClickOn(const std::string& name) {
    std::optional<Vec2> at = Shown(name);
    ASSERT_TRUE(at) << name << " is not on screen";
    QuickClick(*at);
  }

  RouteDriver driver_;
  std::set<std::string> held_;
};

TEST_F(PlayAJobTest, FromTheGarageToAPaidJobWithClicksAndKeysAlone) {
  // A first start, on the low graphics tier to keep the software renderer quick.
  firstDrive_ = true;
  windowWidth_ = 640, windowHeight_ = 360;  // a small window draws faster
  ASSERT_NO_FATAL_FAILURE(Open(0, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("graphics", 1); }));
  window_->KeepPictures(false);
  Step(3);
  ASSERT_NO_FATAL_FAILURE(QuickClickOn("Select1"));  // Play
  for (int i = 0; i < 150 && engine_->sceneIndex() != 1; ++i) Step();
  ASSERT_EQ(engine_->sceneIndex(), 1) << "Play did not start the drive";
  Step(30);
  // An ad greets the drive, and the first drive asks how to steer.
  if (AdShowing()) {
    ASSERT_NO_FATAL_FAILURE(CloseAd());
  }
  if (Shown("ChooseKeyboardButton")) {
    ASSERT_NO_FATAL_FAILURE(QuickClickOn("ChooseKeyboardButton"));
  }
  Step(5);

  // No job yet: the route leads to the job board, whose panel opens when the vehicle stops there.
  const std::string button = "JobButton" + std::to_string(kJob);
  ASSERT_TRUE(DriveUntil(60, [&](const Glance&) { return Shown(button).has_value(); }));
  Step(5);
  ASSERT_NO_FATAL_FAILURE(QuickClickOn(button));
  Step(5);
  EXPECT_EQ(engine_->store().GetInt("mission"), kJob);

  // The route now leads to the patient; the pick button shows in the pickup volume.
  ASSERT_TRUE(DriveUntil(90, [&](const Glance&) { return Shown("PickPatientBut").has_value(); }));
  Step(5);
  ASSERT_NO_FATAL_FAILURE(QuickClickOn("PickPatientBut"));
  Step(5);

  // And then to the hospital, where the job is paid.
  ASSERT_TRUE(DriveUntil(120, [&](const Glance& g) { return g.cash >= kJobReward; }, false));
  EXPECT_EQ(engine_->store().GetInt("Cash"), kJobReward);
}

}  // namespace ll
