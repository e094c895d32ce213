// Reading an object's own parts from a scene file: each key checked, each value in its range.
#include "platform/core/scene_loader_parts.h"

#include <initializer_list>
#include <utility>

#include "platform/core/scene_loader_values.h"

namespace ll::scene_load {

namespace {

// Never gives null: an unknown name stops the load. Loader::Run reads the materials of all files
// before it builds objects, so a mesh may use a material from a file included later. The library
// keeps ownership.
Material* NamedMaterial(const Json& j, const Place& at, const std::string& field, const AssetLibrary& assets) {
  std::string m = Text(j, at, field);
  Material* material = assets.FindMaterial(m);
  if (!material) Fail(at, field, "no material named \"" + m + "\"");
  return material;
}

// The value a text names among `choices`; any other text stops the load with `otherwise`.
template <typename T>
T OneOf(const Json& j, const Place& at, const std::string& field,
        std::initializer_list<std::pair<const char*, T>> choices, const char* otherwise) {
  // The match is exact, so "Box" does not name "box". Fail does not return, which is why no value
  // follows it.
  const std::string name = Text(j, at, field);
  for (const auto& [text, value] : choices)
    if (name == text) return value;
  Fail(at, field, otherwise);
}

// A person's build, clothes and pose (see Figure).
Figure ReadFigure(const Json& j, const Place& at, const AssetLibrary& assets) {
  CheckKeys(j, {"height", "breadth", "skin", "hair", "top", "sleeves", "legs", "shoes", "seated"}, at, "mesh.figure");
  // Keys left out keep the defaults of Figure, and the range checks below run on the result either
  // way.
  Figure f;
  if (j.contains("height")) f.height = Number(j["height"], at, "mesh.figure.height");
  if (j.contains("breadth")) f.breadth = Number(j["breadth"], at, "mesh.figure.breadth");
  // Written as a negated range so that a NaN, for which every comparison is false, would fail as
  // well. Both ends are allowed: 0.5 and 2.5 pass.
  if (!(f.height >= 0.5f && f.height <= 2.5f)) Fail(at, "mesh.figure.height", "expected metres from 0.5 to 2.5");
  if (!(f.breadth >= 0.5f && f.breadth <= 2.0f)) Fail(at, "mesh.figure.breadth", "expected 0.5 to 2.0");
  // Pairs each key with the member it fills, so the slots share one lookup and one form of
  // message, such as "mesh.figure.top". A slot whose key is absent is left as it was. A new slot
  // must also be added to the CheckKeys list above, or its key is refused.
  for (auto [key, slot] : {std::pair{"skin", &f.skin},
                           {"hair", &f.hair},
                           {"top", &f.top},
                           {"sleeves", &f.sleeves},
                           {"legs", &f.legs},
                           {"shoes", &f.shoes}})
    if (j.contains(key)) *slot = NamedMaterial(j[key], at, std::string("mesh.figure.") + key, assets);
  if (j.contains("seated")) f.seated = Flag(j["seated"], at, "mesh.figure.seated");
  return f;
}

// A layer by name: "world" (every camera) or "map" (the map cameras' marks).
int Layer(const Json& j, const Place& at, const std::string& field) {
  // Gives a layer's number, not a mask; ReadCamera shifts a bit by it, while a mesh stores the
  // number itself.
  std::string name = Text(j, at, field);
  if (name == "world") return kWorldLayer;
  if (name == "map") return kMapLayer;
  Fail(at, field, "unknown layer \"" + name + "\" (world or map)");
}

}  // namespace

MeshRenderer ReadMesh(const Json& j, const Place& at, const AssetLibrary& assets) {
  CheckKeys(j, {"mesh", "size", "offset", "material", "visible", "shadowMode", "layer", "figure"}, at, "mesh");
  static const std::set<std::string> kMeshes = {"box",   "cylinder", "sphere", "plane", "capsule",
                                                "wheel", "arrow",    "cone",   "figure"};
  MeshRenderer r;
  if (j.contains("mesh")) r.mesh = Text(j["mesh"], at, "mesh.mesh");
  // Checked after the optional key is read, so the default mesh has to be in the set too. A new
  // mesh must be added there before a scene file can name it.
  if (!kMeshes.count(r.mesh)) Fail(at, "mesh.mesh", "unknown mesh \"" + r.mesh + "\"");
  // Compares two truths, so it fails both ways: a "box" with a "figure" gives false != true, and a
  // "figure" mesh without one gives true != false.
  if ((r.mesh == "figure") != j.contains("figure"))
    Fail(at, "mesh.figure", "a figure mesh, and only one, takes a \"figure\" of its build and clothes");
  if (j.contains("figure")) r.figure = ReadFigure(j["figure"], at, assets);
  if (j.contains("size")) r.size = Vector<3>(j["size"], at, "mesh.size");
  if (j.contains("offset")) r.offset = Vector<3>(j["offset"], at, "mesh.offset");
  if (j.contains("material")) r.material = NamedMaterial(j["material"], at, "mesh.material", assets);
  if (j.contains("visible")) r.visible = Flag(j["visible"], at, "mesh.visible");
  // The cast drops the fraction instead of rounding, so 1.9 becomes 1.
  if (j.contains("shadowMode")) r.shadowMode = int(Number(j["shadowMode"], at, "mesh.shadowMode"));
  if (j.contains("layer")) r.layer = Layer(j["layer"], at, "mesh.layer");
  return r;
}

// Starts from a default Light and overwrites only what the file gives; the other readers of parts
// here work the same way.
Light ReadLight(const Json& j, const Place& at) {
  CheckKeys(j, {"type", "color", "intensity", "range", "spotAngle", "on"}, at, "light");
  Light l;
  // The type is spelled out in OneOf<LightType> because it cannot be deduced from the nested
  // braces of the choices.
  if (j.contains("type"))
    l.type = OneOf<LightType>(
        j["type"], at, "light.type",
        {{"point", LightType::Point}, {"directional", LightType::Directional}, {"spot", LightType::Spot}},
        "expected point, directional or spot");
  if (j.contains("color")) l.color = ColorValue(j["color"], at, "light.color");
  if (j.contains("intensity")) l.intensity = Number(j["intensity"], at, "light.intensity");
  if (j.contains("range")) l.range = Number(j["range"], at, "light.range");
  if (j.contains("spotAngle")) {
    l.spotAngle = Number(j["spotAngle"], at, "light.spotAngle");
    // Both ends are excluded: 0 and 180 fail, 179.5 passes. Only a given angle is tested, not the
    // default.
    if (!(l.spotAngle > 0 && l.spotAngle < 180))
      Fail(at, "light.spotAngle", "expected more than 0 and less than 180 degrees");
  }
  if (j.contains("on")) l.on = Flag(j["on"], at, "light.on");
  return l;
}

// Every key is optional, and the order of reading matters only for the projection, which has to
// come last.
Camera ReadCamera(const Json& j, const Place& at) {
  CheckKeys(j, {"fov", "near", "far", "depth", "target", "viewport", "orthographic", "orthoSize", "enabled", "layers"},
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
    // Clearing the mask makes the list the complete set of layers, not an addition to the default.
    // Naming "world" and "map" sets two bits, naming one twice changes nothing, and an empty list
    // leaves the camera with no layer.
    c.layers = 0;
    for (const Json& l : j["layers"]) c.layers |= 1u << Layer(l, at, "camera.layers");
  }
  // The projection is worked out from the camera's own values, so it must follow all the reads
  // above; computed earlier, it would be built from the defaults.
  c.projection = c.ComputeProjection();
  return c;
}

// Dimensions are not matched to the shape: a radius given for a box is stored without complaint.
// Loader::ReadParts counts the collider against kMaxDataColliders before calling this.
Collider ReadCollider(const Json& j, const Place& at) {
  CheckKeys(j, {"shape", "size", "center", "radius", "height", "isTrigger", "friction"}, at, "collider");
  Collider c;
  if (j.contains("shape"))
    c.shape = OneOf<ColliderShape>(
        j["shape"], at, "collider.shape",
        {{"box", ColliderShape::Box}, {"sphere", ColliderShape::Sphere}, {"capsule", ColliderShape::Capsule}},
        "expected box, sphere or capsule");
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
  // Tested outside the key check, so the default mass is held to the same rule. Zero fails, and a
  // kinematic body needs a positive mass too.
  if (b.mass <= 0) Fail(at, "rigidBody.mass", "mass must be positive");
  if (j.contains("kinematic")) b.kinematic = Flag(j["kinematic"], at, "rigidBody.kinematic");
  if (j.contains("linearDamping")) b.linearDamping = Number(j["linearDamping"], at, "rigidBody.linearDamping");
  if (j.contains("angularDamping")) b.angularDamping = Number(j["angularDamping"], at, "rigidBody.angularDamping");
  return b;
}

UiElement ReadUiElement(const Json& j, const Place& at) {
  // "actions" is accepted as a key but not read here. Loader::ReadParts first stores the returned
  // element on the object and then hands the actions to Bindings::ReadActions, which needs the
  // element's kind.
  CheckKeys(j,
            {"kind", "text", "anchor", "offset", "size", "margins", "color", "textColor", "fontSize", "image",
             "actions", "value", "min", "max", "order", "sheet"},
            at, "ui");
  UiElement u;
  // An element without a kind is a panel, and so cannot have actions.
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
    // Margins and the anchor, offset and size are two ways to place an element, and a file must
    // choose one. The test is for the keys themselves, so giving "offset" fails even when its
    // value equals the default.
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
  // A fraction is dropped, so orders 1.2 and 1.8 both become 1.
  if (j.contains("order")) u.order = int(Number(j["order"], at, "ui.order"));
  if (j.contains("sheet")) {
    // The fraction is dropped before the sign is tested, so 2.7 is stored as 2 and -1.5 becomes -1
    // and fails.
    u.sheet = int(Number(j["sheet"], at, "ui.sheet"));
    if (u.sheet < 0) Fail(at, "ui.sheet", "a sheet's place in the stack is 1 or more (0: not a sheet)");
  }
  return u;
}

}  // namespace ll::scene_load
