// A window test that plays as a person does: quick clicks on what the screen shows, and the keys
// W, S, A and D held along the route the game draws, looked at once a glance (the route line's
// points as the dump gives them, the own vehicle as it is drawn, the speedometer's text). Full
// screen ads are closed with their X once it shows.
#pragma once

#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "platform/console/state_dump.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/ad_overlay.h"
#include "tests/window/route_driver.h"
#include "tests/window/window_fixture.h"

namespace ll {

// What a player sees at a glance: the route line, the own vehicle and its speed, the cash.
struct Glance {
  RouteView route;
  std::string target;
  Vec3 position{0}, forward{0, 0, 1};
  float speedKmh = 0;
  int cash = 0;
};

inline Glance Look(Engine& engine) {
  // The dump's route section and the player's vehicle as the dump writes them, not the whole
  // dump: many whole dumps a second cost more than the drive itself under the sanitizers.
  Glance g;
  if (const nlohmann::json r = engine.registry().dumpSections().at("route")(engine); r.is_object()) {
    for (const auto& p : r["points"])
      g.route.points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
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
  // The speedometer as the screen shows it ("23 km/h"), where it shows.
  if (const GameObject* speed = engine.scene()->FindByPath("Canvas/Dashboard/SpeedText"); speed && speed->ui)
    g.speedKmh = std::strtof(speed->ui->text.c_str(), nullptr);
  g.cash = engine.store().GetInt("Cash");
  return g;
}

class PlayerTest : public WindowTest {
 protected:
  static constexpr float kStep = 1.0f / 20;  // each frame counts this long: the game at a fixed frame time

  static SDL_Keycode KeyOf(const std::string& name) {
    return name == "Space" ? SDLK_SPACE : SDL_Keycode(SDLK_a + (name[0] - 'A'));
  }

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
  // need not), or `seconds` of game time have gone; true when it arrived. `look` reads the screen
  // at each glance, `keys` answers with the keys to hold until the next.
  bool DriveUntil(float seconds, const std::function<bool(const Glance&)>& arrived, bool standing,
                  const std::function<std::set<std::string>(const Glance&)>& keys) {
    for (float t = 0; t < seconds; t += kStep * float(framesPerGlance_)) {
      if (AdShowing()) {
        Hold({});
        CloseAd();
      }
      Glance g = Look(*engine_);
      if (arrived(g) && (!standing || g.speedKmh < 1)) {
        Hold({});
        return true;
      }
      Hold(keys(g));
      Step(framesPerGlance_);
    }
    Hold({});
    const Glance g = Look(*engine_);
    std::string shown;
    for (const PlacedElement& e : LayOutInterface(*engine_->scene(), window_->size())) shown += " " + e.object->name;
    ADD_FAILURE() << "did not arrive: the vehicle is at (" << g.position.x << ", " << g.position.z << "), "
                  << g.route.length << " m from " << g.target << ", at " << g.speedKmh << " km/h; on screen:" << shown;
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
  // From a fresh store on the low tier in a small window: Play in the garage, the ad that greets
  // the drive closed, the keyboard chosen.
  void StartFirstDrive() {
    firstDrive_ = true;
    windowWidth_ = 640, windowHeight_ = 360;  // a small window draws faster
    ASSERT_NO_FATAL_FAILURE(Open(0, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("graphics", 1); }));
    window_->KeepPictures(false);
    Step(3);
    ASSERT_NO_FATAL_FAILURE(QuickClickOn("Select1"));  // Play
    for (int i = 0; i < 150 && engine_->sceneIndex() != 1; ++i) Step();
    ASSERT_EQ(engine_->sceneIndex(), 1) << "Play did not start the drive";
    Step(30);
    if (AdShowing()) {
      ASSERT_NO_FATAL_FAILURE(CloseAd());
    }
    if (Shown("ChooseKeyboardButton")) {
      ASSERT_NO_FATAL_FAILURE(QuickClickOn("ChooseKeyboardButton"));
    }
    Step(5);
  }

  int framesPerGlance_ = 2;
  std::set<std::string> held_;
};

}  // namespace ll
