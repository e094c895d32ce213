// A real engine over a scratch data folder: the tests write small scene files, register a probe
// component that records when the engine calls it, and run frames.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll::testing {

using Calls = std::vector<std::string>;

// Every call the engine makes to a probe, as "label:Call" (trigger calls name the other side).
inline std::vector<std::string> calls;

class Probe : public Component {
 public:
  std::string label;
  int count = 0;
  ObjectRef target;
  float waitSeconds = -1;  // >= 0: Start begins a routine that waits that long
  bool waited = false;

  void Awake() override { Record("Awake"); }
  void Start() override {
    Record("Start");
    if (waitSeconds >= 0) StartRoutine(Wait());
  }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnPreCull() override { Record("PreCull"); }
  void OnPreRender() override { Record("PreRender"); }
  void OnPostRender() override { Record("PostRender"); }
  void OnTriggerEnter(GameObject& other) override { Record("Enter " + other.name); }
  void OnTriggerExit(GameObject& other) override { Record("Exit " + other.name); }
  void OnGUI(Gui&) override { Record("GUI"); }
  void OnDestroy() override { Record("Destroy"); }
  void Poke() { ++count; }
  void Add(int n) { count += n; }

  static void Register(Registry& r) {
    r.Add<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("target", &Probe::target)
        .Field("waitSeconds", &Probe::waitSeconds)
        .Op("Poke", &Probe::Poke)
        .Op("Add", &Probe::Add);
  }

 private:
  void Record(const std::string& what) { calls.push_back(label + ":" + what); }
  Routine Wait() {
    co_await WaitSeconds(waitSeconds);
    waited = true;
    Record("Routine");
  }
};

// A row of the test table "stops": a place and how far it is.
struct Stop {
  std::string place;
  int metres = 0;
  static std::string Read(const nlohmann::json& data, Stop& stop) {
    if (!data.contains("place") || !data["place"].is_string()) return "\"place\": expected a text";
    stop.place = data["place"].get<std::string>();
    stop.metres = data.value("metres", 0);
    return "";
  }
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    calls.clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "ll-engine-test-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~EngineTest() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Writes a file of the data folder.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  void Write(const std::string& name, const nlohmann::json& j) { Write(name, j.dump(1)); }

  // Makes the engine over scenes "scene0.json" .. "scene<n-1>.json".
  Engine& Start(int sceneCount = 2) {
    nlohmann::json config = {{"gameId1", "1234567"}, {"gameId2", "7654321"}, {"scenes", nlohmann::json::array()}};
    for (int i = 0; i < sceneCount; ++i) config["scenes"].push_back("scene" + std::to_string(i) + ".json");
    Write("config.json", config);
    engine_ = StartTestEngine({.dataDir = dir_, .types = [](Registry& r) {
                                 Probe::Register(r);
                                 r.AddTable<Stop>("stops", Stop::Read);
                                 r.AddTable<Stop>("lines", Stop::Read);
                               }});
    return *engine_;
  }

  GameObject& Object(const std::string& path) {
    GameObject* o = engine_->scene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Probe& ProbeOn(const std::string& path) { return *Object(path).GetComponent<Probe>(); }
  // The calls recorded since the last look.
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  std::string dir_;
  std::unique_ptr<Engine> engine_;
};

// A probe component entry for a scene file.
inline nlohmann::json ProbeJson(const std::string& label, nlohmann::json fields = nlohmann::json::object()) {
  fields["label"] = label;
  return {{"type", "Probe"}, {"fields", fields}};
}

}  // namespace ll::testing
