// A real engine with the game's own scenes in a hidden 1280x720 window on the test display, and
// helpers to drive it as a player would: frames, synthetic clicks and key presses, pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "platform/window/window_app.h"
#include "tests/common/test_engine.h"

namespace ll {

// The screen point of a world point through a camera, in window pixels from the top left.
inline Vec2 ToScreen(const Camera& cam, Vec3 world, Vec2 size) {
  Vec4 clip = cam.projection * cam.worldToCamera * Vec4(world, 1);
  Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
}

// A data folder of one scene for a window test: `sceneJson` as its build index 0.
inline std::string WriteSceneData(const std::string& name, const std::string& sceneJson) {
  auto dir = std::filesystem::temp_directory_path() / ("ll_window_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << R"({"scenes": ["scene.json"], "gameId1": "1111111", "gameId2": "2222222"})";
  std::ofstream(dir / "scene.json") << sceneJson;
  return dir.string();
}

// A headless engine on the game's own scenes with the driving scene loaded and vehicle 1 chosen;
// null (and a failed expectation) when the scene does not load.
inline std::unique_ptr<Engine> OpenDrivingScene() {
  auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
  engine->store().SetInt("carsel", 1);
  if (!engine->LoadSceneNow(1)) {
    ADD_FAILURE() << "the driving scene did not load";
    return nullptr;
  }
  return engine;
}

class WindowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // Opens the window on `scene` of `dataDir` (the game's scenes unless told), first running
  // `beforeLoad` on the engine (to set stored keys).
  void Open(int scene, const std::string& dataDir = LL_DATA_DIR, const std::function<void(Engine&)>& beforeLoad = {}) {
    engine_ = StartTestEngine({.dataDir = dataDir, .types = RegisterAllTypes, .headless = false});
    // A player who chose the keyboard on an earlier drive, unless the test plays the first one.
    if (!firstDrive_) engine_->store().SetInt("inputcontroller", 1);
    if (beforeLoad) beforeLoad(*engine_);
    window_ = std::make_unique<GameWindow>(*engine_);
    WindowOptions w;
    w.hidden = true;
    w.vsync = false;
    w.sound = false;
    w.scene = scene;
    w.width = windowWidth_, w.height = windowHeight_;
    w.dataDir = dataDir;
    std::string error = window_->Open(w);
    if (!error.empty()) window_.reset();  // the test fails here, and later steps do nothing
    ASSERT_EQ(error, "");
    window_->KeepPictures(true);
  }
  // Set before Open: the store is as fresh as a new player's, and the first drive asks how to steer.
  bool firstDrive_ = false;
  // Set before Open: the window's size in points.
  int windowWidth_ = 1280, windowHeight_ = 720;

  void TearDown() override {
    window_.reset();
    engine_.reset();
  }

  void Frames(int n) {
    ASSERT_TRUE(window_) << "no window";
    for (int i = 0; i < n; ++i) window_->Step(kFrame);
  }
  // Runs frames until `done` holds or `seconds` of game time have gone; true when it held.
  bool FramesUntil(float seconds, const std::function<bool()>& done) {
    if (!window_) return false;
    for (float t = 0; t < seconds; t += kFrame) {
      window_->Step(kFrame);
      if (done()) return true;
    }
    return false;
  }

  void PushMouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = int(at.x), e.motion.y = int(at.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(at.x), e.button.y = int(at.y);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    SDL_PushEvent(&e);
  }
  // A click as a player makes one: move there, press for a few frames, let go.
  void Click(Vec2 at) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    Frames(3);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    Frames(1);
  }
  // A quick click: press and release reach the game within the same frame.
  void QuickClick(Vec2 at) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    Frames(1);
  }
  // A key tapped within one frame.
  void QuickKeyTap(SDL_Keycode key) {
    PushKey(key, true);
    PushKey(key, false);
    Frames(1);
  }
  void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  const Picture& picture() const { return window_->picture(); }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameWindow> window_;
};

}  // namespace ll
