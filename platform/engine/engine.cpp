// The frame loop and the engine's services.
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/ads/simulated_ads.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/url_opener.h"
#include "platform/render/render_backend.h"

namespace ll {

namespace {
// More catch-up than this in one frame would only make a slow frame slower.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// While progress cannot be saved, the waiting writes are tried again this often.
constexpr float kStoreRetrySeconds = 5;
// The line that says so: centred at the foot of the screen, this share of its height, in amber
// (the centring by the width a character of the interface's font takes, about half its size).
constexpr int kStoreLinePercent = 3;
constexpr float kCharacterWidthPerSize = 0.52f;
const Color kStoreLineColor(1.0f, 0.75f, 0.2f, 1.0f);
}  // namespace

Engine::Engine(const EngineOptions& options, const std::function<void(Registry&)>& registerTypes)
    : options_(options) {
  log_.SetEcho(options.echoLog);
  config_ = Config::Load(options.dataDir + "/config.json");
  registerTypes(registry_);
  store_ = options.storePath.empty() ? KeyValueStore::InMemory(log_) : KeyValueStore::Open(options.storePath, log_);
  SimulatedAdsSettings adsSettings;
  // Caught and thrown again so that the message names the file and the section.
  try {
    adsSettings = SimulatedAdsSettings::FromJson(config_.ads);
  } catch (const std::exception& e) {
    throw std::runtime_error(options.dataDir + "/config.json: \"ads\": " + e.what());
  }
  auto simulated = std::make_unique<SimulatedAds>(adsSettings);
  // A plain pointer to the object that ads_ owns from the next line on, taken before the move
  // empties `simulated`.
  adsSimulation_ = simulated.get();
  ads_ = std::move(simulated);
  physics_ = std::make_unique<PhysicsWorld>();
  // A seed of 0 means one from the clock; seed_ keeps the one really used.
  unsigned seed = options.seed ? options.seed : unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
  random_.seed(seed);
  seed_ = seed;
}

Engine::~Engine() {
  // Reset by hand so the scene goes before the physics world, whatever the order of the members.
  scene_.reset();
  physics_.reset();
}

// Only notes the wish: Frame loads the scene at its end, and a later call before then replaces
// this one.
void Engine::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

bool Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log_.Error("There is no scene of build index " + std::to_string(buildIndex) + ".");
    return false;
  }
  // Built whole beside the running scene, which is given up only once the load has succeeded.
  std::unique_ptr<Scene> next;
  SceneSources sources{registry_, assets_, config_, options_.dataDir};
  try {
    next = LoadSceneFile(this, sources, config_.scenes[buildIndex], buildIndex);
  } catch (const SceneLoadError& e) {
    log_.Error(e.what());  // the scene that runs now stays
    return false;
  }
  if (scene_) {
    // Routines and physics are emptied while the old scene still exists.
    scene_->routines().CancelAll();
    physics_->Clear();
    scene_.reset();
  }
  scene_ = std::move(next);
  // Scaled time and owed physics time start over; unscaledTime and frameCount run on.
  time_.time = 0;
  fixedAccumulator_ = 0;
  scene_->FinishLoad();
  return true;
}

// At 0 scaled time stands still and Update gets a deltaTime of 0, while unscaled time goes on.
void Engine::SetTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }

void Engine::Frame(float unscaledSeconds) {
  unscaledSeconds = std::max(0.0f, unscaledSeconds);
  time_.unscaledDeltaTime = unscaledSeconds;
  time_.deltaTime = unscaledSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledSeconds;
  ++time_.frameCount;

  input_.BeginFrame();
  if (onInput) onInput();
  if (!options_.headless) ReapBrowserStarters();
  // Ad results reach the game on the main thread, at a frame boundary.
  ads_->Tick(unscaledSeconds);
  // Without a scene the frame ends before SwapInPendingScene, so the first scene has to come
  // through LoadSceneNow.
  if (!scene_) return;
  Scene& s = *scene_;
  // A wait begun during this frame (in a start, a trigger or an update) counts from its time.
  s.routines().SetNow(time_.time);
  s.StartPending();

  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // Runs as many fixed steps as the gathered time covers: with a step of 0.02, a frame of 0.05
  // runs two and leaves 0.01. The tiny addition lets a sum that rounding left just short still
  // count.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
    s.ForEachRunning(kFixedUpdateMoment, [](Component& c) { c.FixedUpdate(); });
    physics_->Step(s, time_.fixedDeltaTime);
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
  }
  // Drops the backlog beyond one step. With steps of 0.02, a frame of 0.5 runs 8, and the 0.34
  // left is cut to 0.02.
  if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(time_.fixedDeltaTime));

  s.ForEachRunning(kUpdateMoment, [](Component& c) { c.Update(); });
  s.routines().Tick(time_.time);
  s.ForEachRunning(kLateUpdateMoment, [](Component& c) { c.LateUpdate(); });
  // After LateUpdate, so the cameras draw where this frame's updates left things.
  RunCameras();
  gui_.BeginFrame();
  s.ForEachRunning(kGuiMoment, [this](Component& c) { c.OnGUI(gui_); });
  KeepSaving(unscaledSeconds);
  s.FlushDestroyed();
  // Comes last, because it may destroy the scene that `s` refers to.
  SwapInPendingScene();
}

void Engine::KeepSaving(float unscaledSeconds) {
  if (store_->trouble().empty()) return;
  // Counts unscaled time, so a paused game still retries.
  storeRetryIn_ -= unscaledSeconds;
  if (storeRetryIn_ <= 0) {
    storeRetryIn_ = kStoreRetrySeconds;
    store_->RetryPending();
  }
  // The retry may just have cleared the trouble, and then no line is drawn.
  if (store_->trouble().empty()) return;
  const float screenWidth = gui_.screenSize.x, screenHeight = gui_.screenSize.y;
  const int fontSize = std::max(1, int(screenHeight) * kStoreLinePercent / 100);
  const std::string& line = store_->trouble();
  // On a 1280x720 screen the font is 21, so 40 characters come to about 437 wide and start near x
  // 422.
  const float width = std::min(screenWidth, float(line.size()) * float(fontSize) * kCharacterWidthPerSize);
  gui_.DrawLabel(Vec4((screenWidth - width) / 2, screenHeight - float(fontSize) * 1.2f, width, float(fontSize)), line,
                 fontSize, kStoreLineColor);
}

void Engine::RunCameras() {
  std::vector<GameObject*>& cameras = camerasThisFrame_;
  cameras.clear();
  for (GameObject* o : scene_->cameraObjects())
    if (o->camera && o->camera->enabled && o->activeInHierarchy()) cameras.push_back(o);
  // By depth, then in creation order (std::sort: a stable sort would take a buffer every frame).
  std::sort(cameras.begin(), cameras.end(), [](GameObject* a, GameObject* b) {
    return a->camera->depth != b->camera->depth ? a->camera->depth < b->camera->depth : a->serial < b->serial;
  });
  auto callAll = [](GameObject* cam, void (Component::*fn)()) {
    // By index, with the size read anew each time, as a callback may add components.
    for (size_t i = 0; i < cam->components().size(); ++i) {
      Component* c = cam->components()[i].get();
      if (c->enabled && cam->activeInHierarchy()) (c->*fn)();
    }
  };
  for (GameObject* cam : cameras) {
    Camera& c = *cam->camera;
    // Matrices are set before OnPreCull, so the callbacks find this frame's; a custom one is left
    // alone.
    if (!c.customProjection) c.projection = c.ComputeProjection();
    if (!c.customWorldToCamera) c.worldToCamera = Camera::ViewOfPose(cam->position(), cam->rotation());
    callAll(cam, &Component::OnPreCull);
    // OnPreCull may have switched its own object off, which skips the drawing and the later
    // callbacks.
    if (!cam->activeInHierarchy()) continue;
    callAll(cam, &Component::OnPreRender);
    c.renderedInverted = invertCulling_;
    if (renderer_) renderer_->RenderCamera(*scene_, *cam, invertCulling_);
    callAll(cam, &Component::OnPostRender);
  }
}

void Engine::SwapInPendingScene() {
  if (pendingScene_ < 0) return;
  int index = pendingScene_;
  // Cleared before the load, so a LoadScene made during it waits for the next frame, and a failed
  // load is not repeated.
  pendingScene_ = -1;
  LoadSceneNow(index);
}

int Engine::RandomRange(int minInclusive, int maxExclusive) {
  // An empty range gives its lower end without drawing from random_. Otherwise (0, 3) gives 0, 1
  // or 2.
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(random_);
}

float Engine::RandomRange(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(random_);
}

void Engine::RunActions(const std::vector<UiBinding>& actions) {
  // Copy: an action may hide or destroy the control that holds the list.
  std::vector<UiBinding> copy = actions;
  for (auto& a : copy) {
    // Looked up at its own turn; an action without a target is passed over and the rest still run.
    GameObject* target = a.target.get();
    if (!target) continue;
    if (a.op == "SetActive")
      target->SetActive(a.arg != 0);
    else
      CallOperation(*target, a.op, a.arg);
  }
}

bool Engine::PressButton(GameObject& button) {
  if (!button.ui || button.ui->kind != UiKind::Button || !button.activeInHierarchy()) return false;
  RunActions(button.ui->actions);
  return true;
}

bool Engine::SetSlider(GameObject& slider, float value) {
  if (!slider.ui || slider.ui->kind != UiKind::Slider || !slider.activeInHierarchy()) return false;
  // Stored before the actions run, so they can read the new value. The clamp needs minValue no
  // greater than maxValue.
  slider.ui->value = std::clamp(value, slider.ui->minValue, slider.ui->maxValue);
  RunActions(slider.ui->actions);
  return true;
}

bool Engine::CallOperation(GameObject& object, const std::string& op, int arg) {
  const OpInfo* info = nullptr;
  // The search also fills `info`, which is used only when a component was found.
  Component* c = FindComponentWithOp(object, op, &info);
  if (!c) return false;
  info->call(*c, arg);
  return true;
}

void Engine::OpenURL(const std::string& url) {
  if (options_.headless) {
    log_.Info("Opening " + url);
    return;
  }
  std::string error = OpenInBrowser(url);
  if (!error.empty()) log_.Error(error);
}

}  // namespace ll
