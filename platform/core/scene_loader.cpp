// Scene files: objects with their hierarchy, tags, poses, meshes, lights, cameras, colliders,
// rigid bodies, interface elements and components, plus shared materials, textures, templates
// and tables of rows, from which "repeat" entries stamp out one object per row. Everything is
// checked; the first fault stops the load with its place named. Scene files and textures are
// regular files inside the data folder; what one file may build is bounded
// (platform/core/scene_limits.h).
//
// The load's steps, each in its own file: reading the files and their includes
// (scene_loader_files), checked values (scene_loader_values), the messages' places
// (scene_loader_place), textures, materials and tables (scene_loader_assets), repeats
// (scene_loader_repeat), an object's own parts (scene_loader_parts), and the actions and
// components that bind to other objects (scene_loader_bindings). This file builds the objects.
#include "platform/core/scene_loader.h"

#include "platform/core/scene.h"
#include "platform/core/scene_limits.h"
#include "platform/core/scene_loader_assets.h"
#include "platform/core/scene_loader_bindings.h"
#include "platform/core/scene_loader_files.h"
#include "platform/core/scene_loader_parts.h"
#include "platform/core/scene_loader_repeat.h"
#include "platform/core/scene_loader_values.h"

namespace ll {

namespace {

using namespace scene_load;

class Loader {
 public:
  Loader(Engine* engine, const SceneSources& src, int buildIndex, const std::string& file)
      : src_(src),
        file_(file),
        buildIndex_(buildIndex),
        engine_(engine),
        files_(src.dataDir),
        bindings_(src, [this](const std::string& path) { return FindAny(path); }) {}

  std::unique_ptr<Scene> Run() {
    const std::vector<Document> docs = files_.ReadAll(file_);
    std::string name = file_;
    if (auto n = docs[0].json.find("name"); n != docs[0].json.end()) name = Text(*n, {file_, ""}, "name");
    scene_ = std::make_unique<Scene>(engine_, name, buildIndex_);
    scene_->BeginLoad();
    for (auto& d : docs) ReadAssets(d, src_.assets, files_);
    for (auto& d : docs) ReadTables(d, src_.registry, *scene_, stamper_);
    for (auto& d : docs)
      if (auto t = d.json.find("templates"); t != d.json.end()) BuildList(*t, d.file, true);
    for (auto& d : docs)
      if (auto o = d.json.find("objects"); o != d.json.end()) BuildList(*o, d.file, false);
    for (auto& d : docs)
      if (auto e = d.json.find("extend"); e != d.json.end()) Extend(*e, d.file);
    bindings_.BindAll();
    return std::move(scene_);
  }

 private:
  void BuildList(const Json& list, const std::string& file, bool templates) {
    Place at{file, ""};
    if (!list.is_array()) Fail(at, templates ? "templates" : "objects", "expected a list of objects");
    for (auto& node : list) BuildEach(node, file, nullptr, templates, 1);
  }

  // One object, or a repeat of one (see RepeatStamper::Stamp).
  void BuildEach(const Json& node, const std::string& file, GameObject* parent, bool isTemplate, int depth) {
    if (!node.is_object() || !node.contains("repeat")) return Build(node, file, parent, isTemplate, depth);
    Place at{file, (parent ? parent->Path() + "/" : "") + "repeat"};
    stamper_.Stamp(node, at, [&](const Json& copy) { Build(copy, file, parent, isTemplate, depth); });
  }

  void Build(const Json& node, const std::string& file, GameObject* parent, bool isTemplate, int depth) {
    std::string prefix = parent ? parent->Path() + "/" : "";
    Place at{file, Shortened(prefix + "?")};
    if (!node.is_object()) Fail(at, "", "expected an object");
    // Name the object in every message, also in those about keys read before it exists.
    if (auto named = node.find("name"); named != node.end() && named->is_string())
      at.object = Shortened(prefix + named->get<std::string>());
    if (depth > kMaxObjectDepth)
      Fail(at, "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (++objects_ > kMaxLoadedObjects)
      Fail(at, "", "the scene makes more than " + std::to_string(kMaxLoadedObjects) + " objects");
    CheckKeys(node,
              {"name", "tag", "active", "position", "euler", "scale", "mesh", "light", "camera", "collider",
               "rigidBody", "ui", "components", "children"},
              at, "");
    if (!node.contains("name")) Fail(at, "name", "every object needs a name");
    std::string name = Text(node["name"], at, "name");
    if (name.empty() || name.find('/') != std::string::npos)
      Fail(at, "name", "a name must be non-empty and hold no '/'");
    GameObject* object = isTemplate ? scene_->CreateTemplate(name, parent) : scene_->CreateObject(name, parent);
    at.object = object->Path();
    ReadParts(node, at, *object);
    if (node.contains("children")) {
      if (!node["children"].is_array()) Fail(at, "children", "expected a list of objects");
      for (auto& child : node["children"]) BuildEach(child, file, object, isTemplate, depth + 1);
    }
    if (node.contains("active")) object->SetActive(Flag(node["active"], at, "active"));
  }

  // The object's tag, pose, parts and components.
  void ReadParts(const Json& node, const Place& at, GameObject& object) {
    if (node.contains("tag")) object.tag = Text(node["tag"], at, "tag");
    if (node.contains("position")) object.SetLocalPosition(Vector<3>(node["position"], at, "position"));
    if (node.contains("euler")) {
      Vec3 euler = Vector<3>(node["euler"], at, "euler");
      object.SetLocalEuler({euler.x, euler.y, euler.z});
    }
    if (node.contains("scale")) object.SetLocalScale(Vector<3>(node["scale"], at, "scale"));
    if (node.contains("mesh")) object.renderer = ReadMesh(node["mesh"], at, src_.assets);
    if (node.contains("light")) object.light = ReadLight(node["light"], at);
    if (node.contains("camera")) object.camera = ReadCamera(node["camera"], at);
    if (node.contains("collider")) {
      if (++colliders_ > kMaxDataColliders)
        Fail(at, "collider", "the scene file makes more than " + std::to_string(kMaxDataColliders) + " colliders");
      object.collider = ReadCollider(node["collider"], at);
    }
    if (node.contains("rigidBody")) {
      if (++bodies_ > kMaxDataBodies)
        Fail(at, "rigidBody", "the scene has more than " + std::to_string(kMaxDataBodies) + " rigid bodies");
      object.rigidBody = ReadBody(node["rigidBody"], at);
    }
    if (node.contains("ui")) {
      object.ui = ReadUiElement(node["ui"], at);
      if (node["ui"].contains("actions")) bindings_.ReadActions(node["ui"]["actions"], at, object);
    }
    if (node.contains("components")) bindings_.ReadComponents(node["components"], at, object);
  }

  // A fragment may add components and children to an object or template another file made,
  // so each subsystem keeps its own additions (say, to the vehicle templates) in its own file.
  void Extend(const Json& list, const std::string& file) {
    Place at{file, ""};
    if (!list.is_array()) Fail(at, "extend", "expected a list of extensions");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& extension = list[i];
      std::string field = "extend[" + std::to_string(i) + "]";
      CheckKeys(extension, {"target", "components", "children"}, at, field);
      if (!extension.contains("target")) Fail(at, field + ".target", "every extension names its target");
      std::string path = Text(extension["target"], at, field + ".target");
      GameObject* target = FindAny(path);
      if (!target) Fail(at, field + ".target", "no object at \"" + path + "\"");
      Place here{file, target->Path()};
      if (extension.contains("components")) bindings_.ReadComponents(extension["components"], here, *target);
      if (extension.contains("children")) {
        if (!extension["children"].is_array()) Fail(here, "children", "expected a list of objects");
        int depth = 1;
        for (GameObject* ancestor = target; ancestor; ancestor = ancestor->parent()) ++depth;
        for (auto& child : extension["children"]) BuildEach(child, file, target, target->isTemplate(), depth);
      }
    }
  }

  // Live objects come first, so where a template and a live object share a path, extensions,
  // actions and fields get the live one.
  GameObject* FindAny(const std::string& path) const {
    if (GameObject* o = scene_->FindByPath(path)) return o;
    return scene_->FindTemplate(path);
  }

  const SceneSources& src_;
  std::string file_;
  int buildIndex_;
  Engine* engine_;
  SceneFiles files_;
  RepeatStamper stamper_;
  Bindings bindings_;
  size_t objects_ = 0;    // objects (and templates) this load has made
  size_t bodies_ = 0;     // rigid bodies among them
  size_t colliders_ = 0;  // colliders among them
  std::unique_ptr<Scene> scene_;
};

}  // namespace

std::unique_ptr<Scene> LoadSceneFile(Engine* engine, const SceneSources& sources, const std::string& file,
                                     int buildIndex) {
  return Loader(engine, sources, buildIndex, file).Run();
}

}  // namespace ll
