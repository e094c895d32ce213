// Building the state dump.
#include "platform/console/state_dump.h"

#include "platform/engine/engine.h"

namespace ll {

using Json = nlohmann::json;

static Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

static Json Matrix(const Mat4& m) {
  Json a = Json::array();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) a.push_back(m[c][r]);
  return a;
}

Json DumpObject(const GameObject& o) {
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
    if (const TypeInfo* t = TypeOf(*c))
      for (auto& f : t->fields) fields[f.name] = f.get(*c);
    comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled}, {"fields", fields}});
  }
  j["components"] = comps;
  if (o.renderer)
    j["renderer"] = {{"visible", o.renderer->visible}, {"shadowMode", o.renderer->shadowMode}, {"material", MaterialJson(o.renderer->material)}};
  if (o.light) j["light"] = {{"on", o.light->on}, {"color", ColorJson(o.light->color)}, {"intensity", o.light->intensity}};
  if (o.rigidBody) j["rigidBody"] = {{"kinematic", o.rigidBody->kinematic}};
  if (o.camera)
    j["camera"] = {{"projection", Matrix(o.camera->projection)},
                   {"worldToCamera", Matrix(o.camera->worldToCamera)},
                   {"renderedInverted", o.camera->renderedInverted}};
  if (o.ui) {
    j["ui"] = {{"text", o.ui->text}};
    if (o.ui->kind == UiKind::Slider) j["ui"]["value"] = o.ui->value;
  }
  return j;
}

Json DumpState(Engine& engine) {
  Json j;
  j["scene"] = engine.sceneIndex();
  j["timeScale"] = engine.timeScale();
  j["quality"] = engine.qualityLevel();
  Json store = Json::object();
  for (auto& e : engine.store().Entries())
    store[e.key] = e.isFloat ? Json{{"float", e.floatValue}} : Json{{"int", e.intValue}};
  j["store"] = store;
  Json objects = Json::array();
  if (Scene* s = engine.scene())
    for (auto& o : s->objects())
      if (!o->destroyed()) objects.push_back(DumpObject(*o));
  j["objects"] = objects;
  Json log = Json::array();
  for (auto& l : engine.log().lines()) log.push_back({{"level", LogLevelName(l.level)}, {"text", l.text}});
  j["log"] = log;
  Json ads = engine.ads().DumpJson();
  j["ads"] = ads;
  Json gui = Json::array();
  for (auto& l : engine.gui().labels()) gui.push_back(l.text);
  j["gui"] = gui;
  for (auto& [key, build] : engine.registry().dumpSections()) j[key] = build(engine);
  return j;
}

}  // namespace ll
