// The engine as the game sees it: the loaded scene, time, the saved store, the advertising
// service, physics, the log, random numbers, quality and culling state, scene changes, quitting
// and outside web pages. The frame runs in one fixed order, written down in Frame().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>

#include "platform/ads/ads_service.h"
#include "platform/ads/ads_simulation.h"
#include "platform/core/assets.h"
#include "platform/core/config.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_world.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/gui.h"

namespace ll {

class RenderBackend;

struct EngineOptions {
  std::string dataDir;      // scenes, templates and the configuration file
  std::string storePath;    // the saved store; empty keeps it in memory
  unsigned seed = 0;        // seed of the random generator (0: from the clock)
  bool headless = true;     // no window: web addresses are logged, not opened
  bool echoLog = true;      // log lines also go to stderr
};

struct Time {
  double time = 0;           // game seconds since the scene loaded (follows the time scale)
  double unscaledTime = 0;   // seconds since the program started
  float deltaTime = 0;       // this frame's seconds times the time scale
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;  // one physics step
  float timeScale = 1;
  int targetFrameRate = 60;
  unsigned long frameCount = 0;
};

class Engine {
 public:
  // Reads the configuration and opens the store; throws std::runtime_error when the data folder
  // is unusable. `registerTypes` registers every component type the scenes may name.
  Engine(const EngineOptions& options, const std::function<void(Registry&)>& registerTypes);
  ~Engine();

  // --- Scenes
  // Loads the scene of that build index at the end of the current frame, replacing this one.
  void LoadScene(int buildIndex);
  // Loads at once (outside a frame): builds, wakes, and leaves starting to the next frame.
  // Returns false, with an error line in the log, when the scene data is bad.
  bool LoadSceneNow(int buildIndex);
  // The loaded scene (null before the first load).
  Scene* scene() const { return scene_.get(); }
  // Build index of the loaded scene, -1 before the first load.
  int sceneIndex() const { return scene_ ? scene_->buildIndex() : -1; }
  // Number of scenes in the build.
  int sceneCount() const { return int(config_.scenes.size()); }

  // --- The frame
  // Runs one frame of `unscaledSeconds`: ad service results, starts, fixed physics steps (with
  // their trigger events), updates, routines, late updates, cameras, the immediate interface,
  // destruction, then a requested scene change. While the store cannot save, one line at the
  // foot of the screen says so and why.
  void Frame(float unscaledSeconds);
  // Input hook run first in every frame (the window backend feeds keys and touches here).
  std::function<void()> onInput;

  // --- Time
  const Time& time() const { return time_; }
  float deltaTime() const { return time_.deltaTime; }
  float timeScale() const { return time_.timeScale; }
  // 0 pauses every wait and physics; per-frame calls go on.
  void SetTimeScale(float scale);
  void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }

  // --- Services
  KeyValueStore& store() { return *store_; }
  // The advertising service the game's ad placements use.
  AdsService& ads() { return *ads_; }
  // The ad provider's test controls when it runs on this machine (QA, the console, the window's
  // stand-in ad screen); null for a provider of a real ad network.
  AdsSimulation* adsSimulation() { return adsSimulation_; }
  PhysicsWorld& physics() { return *physics_; }
  Log& log() { return log_; }
  const Config& config() const { return config_; }
  AssetLibrary& assets() { return assets_; }
  const Registry& registry() const { return registry_; }
  Gui& gui() { return gui_; }
  // What the player is pressing; fresh presses last one frame.
  InputState& input() { return input_; }
  // State a package keeps for the whole run, one of each type, made on first use: it outlasts
  // scene changes and goes with the engine (the vehicle package's settings record lives here).
  template <class T>
  T& RunState() {
    auto& slot = runState_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }
  // A random integer in [minInclusive, maxExclusive) (minInclusive when the range is empty).
  int RandomRange(int minInclusive, int maxExclusive);
  // A random float in [minInclusive, maxInclusive].
  float RandomRange(float minInclusive, float maxInclusive);
  // The seed the random numbers started from, for a package that keeps a random source of its
  // own so that it draws nothing from the game's.
  unsigned seed() const { return seed_; }

  // --- Rendering state (kept by both backends)
  int qualityLevel() const { return qualityLevel_; }
  void SetQualityLevel(int level) { qualityLevel_ = level; }
  // The 3D pictures' scale in percent of the window (50 to 100), or 0: the renderer's governor
  // picks it from the frame time. The window backend applies it; the headless one has no pixels.
  int renderScale() const { return renderScale_; }
  void SetRenderScale(int percent) { renderScale_ = percent; }
  // The renderer-wide culling inversion (mirrors draw with front faces swapped).
  bool invertCulling() const { return invertCulling_; }
  void SetInvertCulling(bool on) { invertCulling_ = on; }
  void SetRenderBackend(RenderBackend* backend) { renderer_ = backend; }

  // --- Interface controls
  // Runs a button's actions in order; false when the object has no shown button.
  bool PressButton(GameObject& button);
  // Sets a slider's value and runs its actions; false when the object has no shown slider.
  bool SetSlider(GameObject& slider, float value);
  // Calls the operation on the first component of the object that has it; false when none has.
  bool CallOperation(GameObject& object, const std::string& op, int arg = 0);

  // --- The outside world
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Opens an http(s) address in the system browser (headless: only logs it).
  void OpenURL(const std::string& url);

 private:
  void RunCameras();
  std::vector<GameObject*> camerasThisFrame_;  // kept between frames, so a frame allocates nothing for it
  // While progress cannot be saved: retries now and then, and one line on the screen says why.
  void KeepSaving(float unscaledSeconds);
  void RunActions(const std::vector<UiBinding>& actions);
  void SwapInPendingScene();

  EngineOptions options_;
  Log log_;
  Config config_;
  Registry registry_;
  AssetLibrary assets_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<AdsService> ads_;
  AdsSimulation* adsSimulation_ = nullptr;  // the same provider, when it is simulated
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Scene> scene_;
  Gui gui_;
  InputState input_;
  Time time_;
  double fixedAccumulator_ = 0;
  float storeRetryIn_ = 0;
  int pendingScene_ = -1;
  int qualityLevel_ = 2;
  int renderScale_ = 0;
  bool invertCulling_ = false;
  bool quitRequested_ = false;
  RenderBackend* renderer_ = nullptr;
  std::mt19937 random_;
  unsigned seed_ = 0;
  std::map<std::type_index, std::shared_ptr<void>> runState_;
};

// The engine of a component: `EngineOf(*this).store()`.
inline Engine& EngineOf(const Component& c) { return c.engine(); }

}  // namespace ll
