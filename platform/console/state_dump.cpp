// Building the state dump.
#include "platform/console/state_dump.h"

#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/ui/ui_layout.h"

namespace ll {

using Json = nlohmann::json;

// Builds the JSON snapshot of the running game that `expect dump` walks by key, so renaming a key
// breaks scripts. DumpState collects the engine-wide values, lays out the interface to learn where
// elements stand, and calls DumpObject for each object not destroyed, passing its rectangle if it
// has one. DumpObject reads component fields through their TypeInfo, so a newly registered field
// appears without a change here.
static Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

static Json Matrix(const Mat4& m) {
  Json a = Json::array();
  // Element m[c][r] lands at index c * 4 + r, so m[3][1] is entry 13.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) a.push_back(m[c][r]);
  return a;
}

static Json RectJson(const UiRect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

Json DumpObject(const GameObject& o, const UiRect* rect) {
  Euler e = o.euler();
  Json j = {{"name", o.name},
            {"path", o.Path()},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"tag", o.tag.str()},
            {"position", Vec(o.position())},
            {"euler", Json::array({e.pitch, e.heading, e.roll})}};
  Json comps = Json::array();
  for (auto& c : o.components()) {
    Json fields = Json::object();
    // A component without type information is still listed, with an empty `fields` object.
    if (const TypeInfo* t = TypeOf(*c))
      for (auto& f : t->fields) fields[f.name] = f.get(*c);
    comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled}, {"fields", fields}});
  }
  j["components"] = comps;
  // From here on a key exists only if the object has that part, so a reader must test for
  // "renderer", "light" and the rest before using them.
  if (o.renderer)
    j["renderer"] = {{"visible", o.renderer->visible},
                     {"shadowMode", o.renderer->shadowMode},
                     {"material", MaterialJson(o.renderer->material)}};
  if (o.light)
    j["light"] = {{"on", o.light->on}, {"color", ColorJson(o.light->color)}, {"intensity", o.light->intensity}};
  if (o.rigidBody) j["rigidBody"] = {{"kinematic", o.rigidBody->kinematic}};
  if (o.camera)
    j["camera"] = {{"projection", Matrix(o.camera->projection)},
                   {"worldToCamera", Matrix(o.camera->worldToCamera)},
                   {"renderedInverted", o.camera->renderedInverted}};
  if (o.ui) {
    // A null rect means that the caller passed no place on the screen for the element.
    j["ui"] = {
        {"text", o.ui->text}, {"kind", UiKindName(o.ui->kind)}, {"rect", rect ? RectJson(*rect) : Json(nullptr)}};
    if (o.ui->kind == UiKind::Slider) j["ui"]["value"] = o.ui->value;
    if (o.ui->kind == UiKind::Button) {
      j["ui"]["selected"] = o.ui->selected;
      j["ui"]["muted"] = o.ui->muted;
    }
  }
  return j;
}

Json DumpState(Engine& engine) {
  Json j;
  j["scene"] = engine.sceneIndex();
  j["timeScale"] = engine.timeScale();
  j["quality"] = engine.qualityLevel();
  Json store = Json::object();
  // Each entry is wrapped by its type, so a script reads an int key named Coins as
  // store.Coins.int.
  for (auto& e : engine.store().Entries())
    store[e.key] = e.isFloat ? Json{{"float", e.floatValue}} : Json{{"int", e.intValue}};
  j["store"] = store;
  Json objects = Json::array();
  const Vec2 screen = engine.gui().screenSize;
  if (Scene* s = engine.scene()) {
    // Where each shown element stands on the screen the interface was last laid out for.
    std::unordered_map<const GameObject*, UiRect> rects;
    for (const PlacedElement& e : LayOutInterface(*s, screen)) rects[e.object] = e.rect;
    for (auto& o : s->objects()) {
      // Destroyed objects can still be in the scene's list and are left out.
      if (o->destroyed()) continue;
      auto at = rects.find(o.get());
      objects.push_back(DumpObject(*o, at != rects.end() ? &at->second : nullptr));
    }
  }
  j["objects"] = objects;
  Json log = Json::array();
  for (auto& l : engine.log().lines()) log.push_back({{"level", LogLevelName(l.level)}, {"text", l.text}});
  j["log"] = log;
  AdsSimulation* simulation = engine.adsSimulation();
  // Without the simulation only the initialised flag is known; the keys added below exist in both
  // cases.
  Json ads = simulation ? simulation->DumpJson() : Json{{"initialised", engine.ads().IsInitialized()}};
  // Where the banner stands, for layout checks; a real network's banner is not known here.
  ads["bannerRect"] = simulation && simulation->bannerShown() ? RectJson(BannerRect(simulation->bannerPosition(), screen))
                                                              : Json(nullptr);
  // The full-screen ad on the screen (or coming on it at the next frame), whoever provides ads.
  const std::string showing = engine.ads().Showing();
  ads["showing"] = showing.empty() ? Json(nullptr) : Json(showing);
  j["ads"] = ads;
  Json gui = Json::array();
  for (auto& l : engine.gui().labels()) gui.push_back(l.text);
  j["gui"] = gui;
  // Runs last, so a section that shares a name with a key above replaces it.
  for (auto& [key, build] : engine.registry().dumpSections()) j[key] = build(engine);
  return j;
}

}  // namespace ll
