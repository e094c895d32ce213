// Scene files: objects with their hierarchy, tags, poses, meshes, lights, cameras, colliders,
// rigid bodies, interface elements and components, plus shared materials, textures, templates
// and tables of rows, from which "repeat" entries stamp out one object per row. Everything is
// checked; the first fault stops the load with its place named. Scene files and textures are
// regular files inside the data folder; what one file may build is bounded
// (platform/core/scene_limits.h).
#include "platform/core/scene_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/config.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_limits.h"

namespace ll {

namespace {

constexpr int kMaxIncludeDepth = 8;
// JSON nesting the loader follows: two levels an object (the object, its list of children), and
// room for the lists and fields around them.
constexpr int kMaxJsonDepth = 2 * kMaxObjectDepth + 16;
// An object path longer than this is shortened in messages, its middle left out.
constexpr size_t kMaxPathInMessage = 160;

struct Place {
  std::string file;
  std::string object;
};

[[noreturn]] void Fail(const Place& at, const std::string& field, const std::string& what) {
  std::string msg = at.file + ": ";
  if (!at.object.empty()) msg += "object '" + at.object + "': ";
  if (!field.empty()) msg += "field '" + field + "': ";
  throw SceneLoadError(msg + what);
}

void CheckKeys(const Json& j, const std::set<std::string>& allowed, const Place& at, const std::string& prefix) {
  if (!j.is_object()) Fail(at, prefix, "expected an object");
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) Fail(at, prefix.empty() ? k : prefix + "." + k, "unknown key");
}

float Number(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_number()) Fail(at, field, "expected a number");
  const double v = j.get<double>();  // 1e39 would be an infinity as a float
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
    Fail(at, field, "expected a finite number");
  return float(v);
}

bool Flag(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_boolean()) Fail(at, field, "expected true or false");
  return j.get<bool>();
}

std::string Text(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_string()) Fail(at, field, "expected a text");
  return j.get<std::string>();
}

template <int N>
glm::vec<N, float> Vector(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_array() || j.size() != N) Fail(at, field, "expected " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = Number(j[i], at, field);
  return v;
}

Color ColorValue(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(at, field, "expected a colour [r, g, b, a]");
  Color c(1);
  for (size_t i = 0; i < j.size(); ++i) c[int(i)] = Number(j[i], at, field);
  return c;
}

std::string Shortened(const std::string& path) {
  if (path.size() <= kMaxPathInMessage) return path;
  const size_t half = kMaxPathInMessage / 2;
  const size_t head = path.find('/', half), tail = path.rfind('/', path.size() - half);
  if (head == std::string::npos || tail == std::string::npos || tail <= head) return path;
  return path.substr(0, head) + "/..." + path.substr(tail);
}

// Fails when the document nests deeper than the loader follows, naming the innermost object on
// the way there. It walks the document with a stack of its own, before anything recurses over it.
void CheckNesting(const Json& doc, const std::string& file) {
  struct Step {
    const Json* json;
    int depth;
    std::string object;
  };
  std::vector<Step> stack{{&doc, 0, ""}};
  while (!stack.empty()) {
    Step step = std::move(stack.back());
    stack.pop_back();
    if (!step.json->is_structured()) continue;
    if (step.json->is_object())
      if (auto n = step.json->find("name"); n != step.json->end() && n->is_string())
        step.object += (step.object.empty() ? "" : "/") + n->get<std::string>();
    if (step.depth >= kMaxJsonDepth)
      Fail(
          {file, Shortened(step.object)}, "",
          "nests deeper than the loader follows (objects at most " + std::to_string(kMaxObjectDepth) + " levels deep)");
    for (const Json& inner : *step.json) stack.push_back({&inner, step.depth + 1, step.object});
  }
}

struct Document {
  std::string file;
  Json json;
};

class Loader {
 public:
  Loader(Engine* engine, const SceneSources& src, int buildIndex, const std::string& file)
      : src_(src), file_(file), buildIndex_(buildIndex), engine_(engine) {}

  std::unique_ptr<Scene> Run() {
    Read(file_, 0);
    std::string name = file_;
    if (auto n = docs_[0].json.find("name"); n != docs_[0].json.end()) name = Text(*n, {file_, ""}, "name");
    scene_ = std::make_unique<Scene>(engine_, name, buildIndex_);
    scene_->BeginLoad();
    for (auto& d : docs_) LoadAssets(d);
    for (auto& d : docs_) ReadTables(d);
    for (auto& d : docs_)
      if (auto t = d.json.find("templates"); t != d.json.end()) BuildList(*t, d.file, true);
    for (auto& d : docs_)
      if (auto o = d.json.find("objects"); o != d.json.end()) BuildList(*o, d.file, false);
    for (auto& d : docs_)
      if (auto e = d.json.find("extend"); e != d.json.end()) Extend(*e, d.file);
    for (auto& w : wiring_) w();
    return std::move(scene_);
  }

 private:
  void Read(const std::string& file, int depth) {
    Place at{file, ""};
    if (depth > kMaxIncludeDepth) Fail(at, "include", "includes nest too deeply");
    const std::string path = DataFile(file, at, "", "scene files");
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path, sizeError);
    if (!sizeError && bytes > kMaxSceneFileBytes)
      Fail(at, "",
           "is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMaxSceneFileBytes >> 20) +
               " MiB a scene file may hold");
    std::ifstream in(path);
    if (!in) Fail(at, "", "cannot open the file");
    Json j;
    try {
      j = Json::parse(in);
    } catch (const Json::exception& e) {
      Fail(at, "", std::string("malformed JSON: ") + e.what());
    }
    CheckNesting(j, file);
    CheckKeys(j, {"name", "include", "materials", "textures", "tables", "templates", "objects", "extend"}, at, "");
    std::vector<std::string> includes;
    if (auto inc = j.find("include"); inc != j.end()) {
      if (!inc->is_array()) Fail(at, "include", "expected a list of files");
      for (auto& f : *inc) includes.push_back(Text(f, at, "include"));
    }
    docs_.push_back({file, std::move(j)});
    for (const std::string& path : includes) {
      if (!included_.insert(path).second) continue;  // shared fragments load once
      Read(path, depth + 1);
    }
  }

  // The path of `file` (relative to the data folder) to read it by, once it is known to be a
  // regular file inside the data folder as resolved (links followed): a folder, a pipe or a file
  // reached through a link to elsewhere stops the load, naming the file.
  // A texture that is missing is left to the renderer, which reports it and draws without it.
  std::string DataFile(const std::string& file, const Place& at, const std::string& field, const char* kind,
                       bool mayBeMissing = false) {
    namespace fs = std::filesystem;
    if (file.empty() || file.find("..") != std::string::npos || file[0] == '/')
      Fail(at, field, std::string(kind) + " must lie inside the data folder, not \"" + file + "\"");
    std::error_code ec;
    if (root_.empty()) root_ = fs::weakly_canonical(src_.dataDir, ec);
    const fs::path real = fs::canonical(fs::path(src_.dataDir) / file, ec);
    if (ec && mayBeMissing && ec == std::errc::no_such_file_or_directory) return "";
    if (ec) Fail(at, field, "cannot open the file \"" + file + "\" (" + ec.message() + ")");
    auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end())
      Fail(at, field, "\"" + file + "\" leads outside the data folder (to " + real.string() + ")");
    struct stat st;
    if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) Fail(at, field, "\"" + file + "\" is not a regular file");
    return real.string();
  }

  void LoadAssets(const Document& document) {
    Place at{document.file, ""};
    if (auto textures = document.json.find("textures"); textures != document.json.end()) {
      if (!textures->is_object()) Fail(at, "textures", "expected an object of textures by name");
      for (auto& [name, entry] : textures->items()) {
        CheckKeys(entry, {"file"}, at, "textures." + name);
        Texture* tex = src_.assets.GetOrAddTexture(name);
        tex->file = Text(entry.at("file"), at, "textures." + name + ".file");
        DataFile(tex->file, at, "textures." + name + ".file", "textures", /*mayBeMissing=*/true);
      }
    }
    if (auto materials = document.json.find("materials"); materials != document.json.end()) {
      if (!materials->is_object()) Fail(at, "materials", "expected an object of materials by name");
      for (auto& [name, entry] : materials->items()) {
        std::string field = "materials." + name;
        CheckKeys(entry, {"color", "texture", "emission"}, at, field);
        Texture* tex = nullptr;
        if (auto tx = entry.find("texture"); tx != entry.end() && !tx->is_null()) {
          tex = src_.assets.FindTexture(Text(*tx, at, field + ".texture"));
          if (!tex) Fail(at, field + ".texture", "no texture named \"" + tx->get<std::string>() + "\"");
        }
        Color color = entry.contains("color") ? ColorValue(entry["color"], at, field + ".color") : Color(1);
        Color emission =
            entry.contains("emission") ? ColorValue(entry["emission"], at, field + ".emission") : Color(0, 0, 0, 1);
        // Materials outlive scenes: a material seen before keeps what play has made of it.
        if (src_.assets.FindMaterial(name)) continue;
        Material* mat = src_.assets.GetOrAddMaterial(name);
        mat->color = color;
        mat->texture = tex;
        mat->emission = emission;
      }
    }
  }

  // "tables": {"jobs": [{...}, ...]}: each table is read by the reader the game registered for it
  // and kept with the scene; its rows also feed the "repeat" entries of any file.
  void ReadTables(const Document& document) {
    Place at{document.file, ""};
    auto found = document.json.find("tables");
    if (found == document.json.end()) return;
    if (!found->is_object()) Fail(at, "tables", "expected an object of tables by name");
    for (auto& [name, rows] : found->items()) {
      const TableInfo* info = src_.registry.FindTable(name);
      if (!info) Fail(at, "tables." + name, "no table of that name is known");
      if (tables_.count(name)) Fail(at, "tables." + name, "the table is already given in another file");
      std::any read;
      std::string error = info->read(rows, read);
      if (!error.empty()) Fail(at, "tables." + name, error);
      scene_->SetTable(name, std::move(read));
      tables_[name] = rows;
    }
  }

  // One object, or {"repeat": {"table", "rows": [first, last], "offsetStep": [x, y], "columns": n},
  // "object"}: a copy of "object" for each row (rows counted from 1, all by default) in which
  // every "{key}" of a text stands for the row's value of that key (a text that is only "{key}"
  // takes the value itself, a number stays a number). The copies' interface offsets step on in a
  // grid of n columns (1 by default): across by x, then down by y. A repeat inside the object
  // is filled by its own rows, which see the keys of every row around them as well (its own row
  // wins a key both have); only its "repeat" is filled from the row around it.
  void BuildEach(const Json& node, const std::string& file, GameObject* parent, bool isTemplate, int depth) {
    if (!node.is_object() || !node.contains("repeat")) return Build(node, file, parent, isTemplate, depth);
    Place at{file, (parent ? parent->Path() + "/" : "") + "repeat"};
    CheckKeys(node, {"repeat", "object"}, at, "");
    const Json& repeat = node["repeat"];
    CheckKeys(repeat, {"table", "rows", "offsetStep", "columns"}, at, "repeat");
    if (!repeat.contains("table")) Fail(at, "repeat.table", "a repeat names its table");
    if (!node.contains("object")) Fail(at, "object", "a repeat gives the object to copy");
    std::string name = Text(repeat["table"], at, "repeat.table");
    auto table = tables_.find(name);
    if (table == tables_.end()) Fail(at, "repeat.table", "no table \"" + name + "\" in this scene's files");
    const Json& rows = table->second;
    int first = 1, last = int(rows.size());
    if (repeat.contains("rows")) {
      Vec2 range = Vector<2>(repeat["rows"], at, "repeat.rows");
      first = int(range.x), last = int(range.y);
      if (first < 1 || last > int(rows.size()) || first > last)
        Fail(at, "repeat.rows", "expected rows within 1.." + std::to_string(rows.size()));
    }
    Vec2 step(0);
    if (repeat.contains("offsetStep")) step = Vector<2>(repeat["offsetStep"], at, "repeat.offsetStep");
    int columns = 1;
    if (repeat.contains("columns")) {
      if (!repeat["columns"].is_number_integer() || repeat["columns"].get<int>() < 1)
        Fail(at, "repeat.columns", "expected a whole number of at least 1");
      columns = repeat["columns"].get<int>();
    }
    const Json around = scope_;
    for (int row = first; row <= last; ++row) {
      Place here{file, at.object + " of row " + std::to_string(row)};
      scope_ = around;
      for (auto& [key, value] : rows[row - 1].items()) scope_[key] = value;
      Json copy = Substitute(node["object"], scope_, here);
      if (repeat.contains("offsetStep")) {
        if (!copy.contains("ui") || !copy["ui"].contains("offset"))
          Fail(here, "ui.offset", "offsetStep moves the ui offset, which is missing");
        const int index = row - first;
        Vec2 offset = Vector<2>(copy["ui"]["offset"], here, "ui.offset") +
                      Vec2(float(index % columns) * step.x, float(index / columns) * step.y);
        copy["ui"]["offset"] = {offset.x, offset.y};
      }
      Build(copy, file, parent, isTemplate, depth);
    }
    scope_ = around;
  }

  // The copy of `j` for one row. Every copy's bytes count towards the scene's bound, so that a
  // long value filled into many places (7.9 GB from 240 KB once) stops the load instead.
  Json Substitute(const Json& j, const Json& row, const Place& at, const std::string& field = "") {
    if (j.is_object() && j.contains("repeat") && j.contains("object")) {
      // A repeat within: its object waits for its own rows.
      Json out = j;
      out["repeat"] = Substitute(j["repeat"], row, at, field.empty() ? "repeat" : field + ".repeat");
      Count(j["object"].dump().size(), at, field);
      return out;
    }
    if (j.is_object()) {
      Json out = Json::object();
      for (auto& [k, v] : j.items()) {
        const std::string inner = field.empty() ? k : field + "." + k;
        std::string key = FillText(k, row, at);
        Count(key.size(), at, inner);
        out[std::move(key)] = Substitute(v, row, at, inner);
      }
      return out;
    }
    if (j.is_array()) {
      Json out = Json::array();
      for (size_t i = 0; i < j.size(); ++i)
        out.push_back(Substitute(j[i], row, at, field + "[" + std::to_string(i) + "]"));
      return out;
    }
    if (!j.is_string()) {
      Count(sizeof(double), at, field);
      return j;
    }
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() > 2 && s.front() == '{' && s.back() == '}' && s.find('{', 1) == std::string::npos) {
      Json v = RowValue(s.substr(1, s.size() - 2), row, at);
      Count(v.is_string() ? v.get_ref<const std::string&>().size() : v.dump().size(), at, field);
      return v;
    }
    std::string text = FillText(s, row, at);
    Count(text.size(), at, field);
    return text;
  }

  void Count(size_t bytes, const Place& at, const std::string& field) {
    copied_ += bytes;
    if (copied_ > kMaxRepeatBytes)
      Fail(at, field,
           "the repeats' copies come to more than " + std::to_string(kMaxRepeatBytes >> 20) +
               " MiB, the most one scene's repeats may make");
  }

  static Json RowValue(const std::string& key, const Json& row, const Place& at) {
    auto v = row.find(key);
    if (v == row.end()) Fail(at, "", "the row has no \"" + key + "\"");
    return *v;
  }

  static std::string FillText(const std::string& s, const Json& row, const Place& at) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
      size_t open = s.find('{', i);
      size_t close = open == std::string::npos ? open : s.find('}', open);
      if (close == std::string::npos) {
        out += s.substr(i);
        break;
      }
      out += s.substr(i, open - i);
      Json v = RowValue(s.substr(open + 1, close - open - 1), row, at);
      if (v.is_string())
        out += v.get<std::string>();
      else if (v.is_number_integer())
        out += std::to_string(v.get<long long>());
      else
        out += v.dump();
      i = close + 1;
    }
    return out;
  }

  void BuildList(const Json& list, const std::string& file, bool templates) {
    Place at{file, ""};
    if (!list.is_array()) Fail(at, templates ? "templates" : "objects", "expected a list of objects");
    for (auto& node : list) BuildEach(node, file, nullptr, templates, 1);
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
    if (node.contains("tag")) object->tag = Text(node["tag"], at, "tag");
    if (node.contains("position")) object->SetLocalPosition(Vector<3>(node["position"], at, "position"));
    if (node.contains("euler")) {
      Vec3 euler = Vector<3>(node["euler"], at, "euler");
      object->SetLocalEuler({euler.x, euler.y, euler.z});
    }
    if (node.contains("scale")) object->SetLocalScale(Vector<3>(node["scale"], at, "scale"));
    if (node.contains("mesh")) object->renderer = ReadMesh(node["mesh"], at);
    if (node.contains("light")) object->light = ReadLight(node["light"], at);
    if (node.contains("camera")) object->camera = ReadCamera(node["camera"], at);
    if (node.contains("collider")) {
      if (++colliders_ > kMaxDataColliders)
        Fail(at, "collider", "the scene file makes more than " + std::to_string(kMaxDataColliders) + " colliders");
      object->collider = ReadCollider(node["collider"], at);
    }
    if (node.contains("rigidBody")) {
      if (++bodies_ > kMaxDataBodies)
        Fail(at, "rigidBody", "the scene has more than " + std::to_string(kMaxDataBodies) + " rigid bodies");
      object->rigidBody = ReadBody(node["rigidBody"], at);
    }
    if (node.contains("ui")) ReadUi(node["ui"], at, *object);
    if (node.contains("components")) ReadComponents(node["components"], at, *object);
    if (node.contains("children")) {
      if (!node["children"].is_array()) Fail(at, "children", "expected a list of objects");
      for (auto& child : node["children"]) BuildEach(child, file, object, isTemplate, depth + 1);
    }
    if (node.contains("active")) object->SetActive(Flag(node["active"], at, "active"));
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
      if (extension.contains("components")) ReadComponents(extension["components"], here, *target);
      if (extension.contains("children")) {
        if (!extension["children"].is_array()) Fail(here, "children", "expected a list of objects");
        int depth = 1;
        for (GameObject* ancestor = target; ancestor; ancestor = ancestor->parent()) ++depth;
        for (auto& child : extension["children"]) BuildEach(child, file, target, target->isTemplate(), depth);
      }
    }
  }

  MeshRenderer ReadMesh(const Json& j, const Place& at) {
    CheckKeys(j, {"mesh", "size", "offset", "material", "visible", "shadowMode", "layer", "figure"}, at, "mesh");
    static const std::set<std::string> kMeshes = {"box",   "cylinder", "sphere", "plane", "capsule",
                                                  "wheel", "arrow",    "cone",   "figure"};
    MeshRenderer r;
    if (j.contains("mesh")) r.mesh = Text(j["mesh"], at, "mesh.mesh");
    if (!kMeshes.count(r.mesh)) Fail(at, "mesh.mesh", "unknown mesh \"" + r.mesh + "\"");
    if ((r.mesh == "figure") != j.contains("figure"))
      Fail(at, "mesh.figure", "a figure mesh, and only one, takes a \"figure\" of its build and clothes");
    if (j.contains("figure")) r.figure = ReadFigure(j["figure"], at);
    if (j.contains("size")) r.size = Vector<3>(j["size"], at, "mesh.size");
    if (j.contains("offset")) r.offset = Vector<3>(j["offset"], at, "mesh.offset");
    if (j.contains("material")) {
      std::string m = Text(j["material"], at, "mesh.material");
      r.material = src_.assets.FindMaterial(m);
      if (!r.material) Fail(at, "mesh.material", "no material named \"" + m + "\"");
    }
    if (j.contains("visible")) r.visible = Flag(j["visible"], at, "mesh.visible");
    if (j.contains("shadowMode")) r.shadowMode = int(Number(j["shadowMode"], at, "mesh.shadowMode"));
    if (j.contains("layer")) r.layer = Layer(j["layer"], at, "mesh.layer");
    return r;
  }

  // A person's build, clothes and pose (see Figure).
  Figure ReadFigure(const Json& j, const Place& at) {
    CheckKeys(j, {"height", "breadth", "skin", "hair", "top", "sleeves", "legs", "shoes", "seated"}, at, "mesh.figure");
    Figure f;
    if (j.contains("height")) f.height = Number(j["height"], at, "mesh.figure.height");
    if (j.contains("breadth")) f.breadth = Number(j["breadth"], at, "mesh.figure.breadth");
    if (!(f.height >= 0.5f && f.height <= 2.5f)) Fail(at, "mesh.figure.height", "expected metres from 0.5 to 2.5");
    if (!(f.breadth >= 0.5f && f.breadth <= 2.0f)) Fail(at, "mesh.figure.breadth", "expected 0.5 to 2.0");
    auto material = [&](const char* key, Material*& into) {
      if (!j.contains(key)) return;
      const std::string field = std::string("mesh.figure.") + key;
      std::string m = Text(j[key], at, field);
      into = src_.assets.FindMaterial(m);
      if (!into) Fail(at, field, "no material named \"" + m + "\"");
    };
    for (auto [key, slot] : {std::pair{"skin", &f.skin},
                             {"hair", &f.hair},
                             {"top", &f.top},
                             {"sleeves", &f.sleeves},
                             {"legs", &f.legs},
                             {"shoes", &f.shoes}})
      material(key, *slot);
    if (j.contains("seated")) f.seated = Flag(j["seated"], at, "mesh.figure.seated");
    return f;
  }

  // A layer by name: "world" (every camera) or "map" (the map cameras' marks).
  int Layer(const Json& j, const Place& at, const std::string& field) {
    std::string name = Text(j, at, field);
    if (name == "world") return kWorldLayer;
    if (name == "map") return kMapLayer;
    Fail(at, field, "unknown layer \"" + name + "\" (world or map)");
    return kWorldLayer;
  }

  Light ReadLight(const Json& j, const Place& at) {
    CheckKeys(j, {"type", "color", "intensity", "range", "spotAngle", "on"}, at, "light");
    Light l;
    if (j.contains("type")) {
      std::string t = Text(j["type"], at, "light.type");
      if (t == "point")
        l.type = LightType::Point;
      else if (t == "directional")
        l.type = LightType::Directional;
      else if (t == "spot")
        l.type = LightType::Spot;
      else
        Fail(at, "light.type", "expected point, directional or spot");
    }
    if (j.contains("color")) l.color = ColorValue(j["color"], at, "light.color");
    if (j.contains("intensity")) l.intensity = Number(j["intensity"], at, "light.intensity");
    if (j.contains("range")) l.range = Number(j["range"], at, "light.range");
    if (j.contains("spotAngle")) {
      l.spotAngle = Number(j["spotAngle"], at, "light.spotAngle");
      if (!(l.spotAngle > 0 && l.spotAngle < 180))
        Fail(at, "light.spotAngle", "expected more than 0 and less than 180 degrees");
    }
    if (j.contains("on")) l.on = Flag(j["on"], at, "light.on");
    return l;
  }

  Camera ReadCamera(const Json& j, const Place& at) {
    CheckKeys(j,
              {"fov", "near", "far", "depth", "target", "viewport", "orthographic", "orthoSize", "enabled", "layers"},
              at, "camera");
    Camera c;
    if (j.contains("fov")) c.fieldOfView = Number(j["fov"], at, "camera.fov");
    if (j.contains("near")) c.nearClip = Number(j["near"], at, "camera.near");
    if (j.contains("far")) c.farClip = Number(j["far"], at, "camera.far");
    if (j.contains("depth")) c.depth = int(Number(j["depth"], at, "camera.depth"));
    if (j.contains("target")) c.target = Text(j["target"], at, "camera.target");
    if (j.contains("viewport")) c.viewport = Vector<4>(j["viewport"], at, "camera.viewport");
    if (j.contains("orthographic")) c.orthographic = Flag(j["orthographic"], at, "camera.orthographic");
    if (j.contains("orthoSize")) c.orthoSize = Number(j["orthoSize"], at, "camera.orthoSize");
    if (j.contains("enabled")) c.enabled = Flag(j["enabled"], at, "camera.enabled");
    if (j.contains("layers")) {
      if (!j["layers"].is_array()) Fail(at, "camera.layers", "expected a list of layer names");
      c.layers = 0;
      for (const Json& l : j["layers"]) c.layers |= 1u << Layer(l, at, "camera.layers");
    }
    c.projection = c.ComputeProjection();
    return c;
  }

  Collider ReadCollider(const Json& j, const Place& at) {
    CheckKeys(j, {"shape", "size", "center", "radius", "height", "isTrigger", "friction"}, at, "collider");
    Collider c;
    if (j.contains("shape")) {
      std::string s = Text(j["shape"], at, "collider.shape");
      if (s == "box")
        c.shape = ColliderShape::Box;
      else if (s == "sphere")
        c.shape = ColliderShape::Sphere;
      else if (s == "capsule")
        c.shape = ColliderShape::Capsule;
      else
        Fail(at, "collider.shape", "expected box, sphere or capsule");
    }
    if (j.contains("size")) c.size = Vector<3>(j["size"], at, "collider.size");
    if (j.contains("center")) c.center = Vector<3>(j["center"], at, "collider.center");
    if (j.contains("radius")) c.radius = Number(j["radius"], at, "collider.radius");
    if (j.contains("height")) c.height = Number(j["height"], at, "collider.height");
    if (j.contains("isTrigger")) c.isTrigger = Flag(j["isTrigger"], at, "collider.isTrigger");
    if (j.contains("friction")) c.friction = Number(j["friction"], at, "collider.friction");
    return c;
  }

  RigidBody ReadBody(const Json& j, const Place& at) {
    CheckKeys(j, {"mass", "kinematic", "linearDamping", "angularDamping"}, at, "rigidBody");
    RigidBody b;
    if (j.contains("mass")) b.mass = Number(j["mass"], at, "rigidBody.mass");
    if (b.mass <= 0) Fail(at, "rigidBody.mass", "mass must be positive");
    if (j.contains("kinematic")) b.kinematic = Flag(j["kinematic"], at, "rigidBody.kinematic");
    if (j.contains("linearDamping")) b.linearDamping = Number(j["linearDamping"], at, "rigidBody.linearDamping");
    if (j.contains("angularDamping")) b.angularDamping = Number(j["angularDamping"], at, "rigidBody.angularDamping");
    return b;
  }

  void ReadUi(const Json& j, const Place& at, GameObject& object) {
    CheckKeys(j,
              {"kind", "text", "anchor", "offset", "size", "margins", "color", "textColor", "fontSize", "image",
               "actions", "value", "min", "max", "order", "sheet"},
              at, "ui");
    UiElement u;
    std::string kind = j.contains("kind") ? Text(j["kind"], at, "ui.kind") : "panel";
    if (std::optional<UiKind> named = UiKindNamed(kind))
      u.kind = *named;
    else
      Fail(at, "ui.kind", "expected panel, text, button, slider or image");
    if (j.contains("text")) u.text = Text(j["text"], at, "ui.text");
    if (j.contains("anchor")) u.anchor = Vector<2>(j["anchor"], at, "ui.anchor");
    if (j.contains("offset")) u.offset = Vector<2>(j["offset"], at, "ui.offset");
    if (j.contains("size")) u.size = Vector<2>(j["size"], at, "ui.size");
    if (j.contains("margins")) {
      if (j.contains("anchor") || j.contains("offset") || j.contains("size"))
        Fail(at, "ui.margins", "an element held at margins takes no anchor, offset or size");
      u.margins = Vector<4>(j["margins"], at, "ui.margins");
    }
    if (j.contains("color")) u.color = ColorValue(j["color"], at, "ui.color");
    if (j.contains("textColor")) u.textColor = ColorValue(j["textColor"], at, "ui.textColor");
    if (j.contains("fontSize")) u.fontSize = Number(j["fontSize"], at, "ui.fontSize");
    if (j.contains("image")) u.image = Text(j["image"], at, "ui.image");
    if (j.contains("value")) u.value = Number(j["value"], at, "ui.value");
    if (j.contains("min")) u.minValue = Number(j["min"], at, "ui.min");
    if (j.contains("max")) u.maxValue = Number(j["max"], at, "ui.max");
    if (j.contains("order")) u.order = int(Number(j["order"], at, "ui.order"));
    if (j.contains("sheet")) {
      u.sheet = int(Number(j["sheet"], at, "ui.sheet"));
      if (u.sheet < 0) Fail(at, "ui.sheet", "a sheet's place in the stack is 1 or more (0: not a sheet)");
    }
    object.ui = u;
    if (!j.contains("actions")) return;
    if (u.kind != UiKind::Button && u.kind != UiKind::Slider)
      Fail(at, "ui.actions", "only buttons and sliders have actions");
    const Json& actions = j["actions"];
    if (!actions.is_array()) Fail(at, "ui.actions", "expected a list of actions");
    GameObject* self = &object;
    for (size_t i = 0; i < actions.size(); ++i) {
      std::string field = "ui.actions[" + std::to_string(i) + "]";
      const Json& action = actions[i];
      CheckKeys(action, {"target", "op", "arg"}, at, field);
      std::string target = action.contains("target") ? Text(action["target"], at, field + ".target") : "";
      if (!action.contains("op")) Fail(at, field + ".op", "every action names an operation");
      std::string op = Text(action["op"], at, field + ".op");
      bool hasArg = action.contains("arg");
      int arg = 0;
      if (hasArg) {
        if (!action["arg"].is_number_integer()) Fail(at, field + ".arg", "expected an integer");
        arg = action["arg"].get<int>();
      }
      // Targets may lie later in the file: bind once every object exists.
      wiring_.push_back([this, at, field, target, op, hasArg, arg, self, i] {
        GameObject* targetObject = target.empty() ? self : Resolve(target, at, field + ".target");
        if (op != "SetActive") {
          const OpInfo* info = nullptr;
          if (!FindComponentWithOp(*targetObject, op, &info))
            Fail(at, field + ".op", "no component of '" + targetObject->Path() + "' has an operation \"" + op + "\"");
          if (info->takesInt && !hasArg) Fail(at, field + ".arg", "\"" + op + "\" takes an integer");
        } else if (!hasArg) {
          Fail(at, field + ".arg", "SetActive takes 1 (show) or 0 (hide)");
        }
        self->ui->actions[i] = UiBinding{ObjectRef(targetObject->shared_from_this()), op, hasArg, arg};
      });
      object.ui->actions.push_back({});
    }
  }

  void ReadComponents(const Json& list, const Place& at, GameObject& object) {
    if (!list.is_array()) Fail(at, "components", "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      std::string field = "components[" + std::to_string(i) + "]";
      CheckKeys(entry, {"type", "enabled", "fields"}, at, field);
      if (!entry.contains("type")) Fail(at, field + ".type", "every component names its type");
      std::string type = Text(entry["type"], at, field + ".type");
      auto component = src_.registry.Create(type);
      if (!component) Fail(at, field + ".type", "unknown component type \"" + type + "\"");
      component->OnCreate(src_.config);
      if (entry.contains("enabled")) component->enabled = Flag(entry["enabled"], at, field + ".enabled");
      Component* raw = object.AddComponent(std::move(component));
      if (!entry.contains("fields")) continue;
      const Json& fields = entry["fields"];
      if (!fields.is_object()) Fail(at, type + ".fields", "expected an object of field values");
      const TypeInfo* info = TypeOf(*raw);
      for (auto& item : fields.items()) {
        // Named copies, not a structured binding: the wiring lambda keeps them (clang 14 cannot
        // capture bindings).
        const std::string name = item.key();
        const Json& value = item.value();
        const FieldInfo* fieldInfo = info->FindField(name);
        if (!fieldInfo) Fail(at, type + "." + name, "\"" + type + "\" has no field \"" + name + "\"");
        wiring_.push_back([this, at, type, name, value, fieldInfo, raw] {
          FieldContext ctx;
          ctx.assets = &src_.assets;
          ctx.resolve = [this](const std::string& path, std::string& error) -> ObjectRef {
            GameObject* found = FindAny(path);
            if (!found) {
              error = "no object at \"" + path + "\"";
              return nullptr;
            }
            return ObjectRef(found->shared_from_this());
          };
          std::string error = fieldInfo->set(*raw, value, ctx);
          if (!error.empty()) Fail(at, type + "." + name, error + " (" + FieldKindName(fieldInfo->kind) + " expected)");
        });
      }
    }
  }

  GameObject* FindAny(const std::string& path) const {
    if (GameObject* o = scene_->FindByPath(path)) return o;
    return scene_->FindTemplate(path);
  }

  GameObject* Resolve(const std::string& path, const Place& at, const std::string& field) const {
    GameObject* o = FindAny(path);
    if (!o) Fail(at, field, "no object at \"" + path + "\"");
    return o;
  }

  const SceneSources& src_;
  std::string file_;
  int buildIndex_;
  Engine* engine_;
  std::vector<Document> docs_;
  std::set<std::string> included_;
  std::map<std::string, Json> tables_;  // each table's rows as written, for the repeats
  std::filesystem::path root_;          // the data folder, resolved
  size_t objects_ = 0;                  // objects (and templates) this load has made
  size_t bodies_ = 0;                   // rigid bodies among them
  size_t colliders_ = 0;                // colliders among them
  size_t copied_ = 0;                   // bytes the repeats' copies hold so far
  Json scope_ = Json::object();         // the keys of the rows of the repeats being built
  std::unique_ptr<Scene> scene_;
  std::vector<std::function<void()>> wiring_;
};

}  // namespace

std::unique_ptr<Scene> LoadSceneFile(Engine* engine, const SceneSources& sources, const std::string& file,
                                     int buildIndex) {
  return Loader(engine, sources, buildIndex, file).Run();
}

}  // namespace ll
