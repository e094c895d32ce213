// Reading and writing registered fields from scene data and scripts, with messages that say
// what kind of value was expected.
#include "platform/core/registry.h"

#include <cmath>
#include <limits>

#include "platform/core/assets.h"

namespace ll {

// Turns JSON values into component fields and back, and looks up types, operations and tables by
// name. The setters share one contract: they return an error text, or an empty string on success,
// and write the target only once the whole value has passed, so a refused value leaves the field
// as it was. Registry::Create stamps a new component with its TypeInfo, and the two FindComponent
// searches at the end depend on that stamp to see a component's fields and operations.
const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::Bool: return "true or false";
    case FieldKind::String: return "a text";
    case FieldKind::Object: return "an object path or null";
    case FieldKind::ObjectList: return "a list of object paths";
    case FieldKind::Color: return "a colour [r, g, b, a]";
    case FieldKind::Material: return "a material name";
    case FieldKind::Texture: return "a texture name or null";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "?";
}

// A linear scan where the first match wins on duplicate names. The pointer leads into the `fields`
// vector, so registering another field on the type may invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TableInfo* Registry::FindTable(const std::string& name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : &it->second;
}

std::string Registry::SetDefault(const std::string& type, const std::string& field, const Json& value) {
  auto it = types_.find(type);
  if (it == types_.end()) return "unknown type '" + type + "'";
  TypeInfo& info = *it->second;
  const FieldInfo* fieldInfo = info.FindField(field);
  if (!fieldInfo) return "type '" + type + "' has no field '" + field + "'";
  // Checked once here on a fresh component, so that every later one takes it without fault.
  if (std::string error = fieldInfo->set(*info.create(), value, FieldContext{}); !error.empty()) return error;
  // Wraps the previous factory, so defaults stack: a second one for the same field runs later and
  // wins. The closure holds `fieldInfo`, a pointer into the type's `fields` vector, so register
  // all of a type's fields before setting its defaults.
  info.create = [make = info.create, fieldInfo, value] {
    auto component = make();
    fieldInfo->set(*component, value, FieldContext{});
    return component;
  };
  return "";
}

std::unique_ptr<Component> Registry::Create(const std::string& name) const {
  const TypeInfo* type = Find(name);
  if (!type) return nullptr;
  auto component = type->create();
  // The stamp comes after create(), so defaults applied by the factory run while the component
  // still has no type.
  SetTypeOf(*component, type);
  return component;
}

const TypeInfo* TypeOf(const Component& c) { return c.type_; }
const std::string& Component::typeName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kUnregistered = "?";
  return type_ ? type_->name : kUnregistered;
}
void SetTypeOf(Component& c, const TypeInfo* type) { c.type_ = type; }

std::string FieldTraits<int>::Set(int& v, const Json& j, const FieldContext&) {
  if (j.is_number_integer()) {
    // Read wide first, so that 3000000000 is refused here instead of being narrowed into a wrong
    // int.
    auto whole = j.get<long long>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
      return "integer out of range";
    v = int(whole);
    return "";
  }
  if (j.is_number_float()) {
    double number = j.get<double>();
    // A number written with a fraction part passes if it is whole: 3.0 gives 3, 3.5 falls through
    // to the error. The bound is 2^31, checked before the cast because converting a double that
    // does not fit an int is undefined.
    if (number == std::floor(number) && std::fabs(number) < 2147483648.0) {
      v = int(number);
      return "";
    }
  }
  return "expected an integer";
}

std::string FieldTraits<float>::Set(float& v, const Json& j, const FieldContext&) {
  if (!j.is_number()) return "expected a number";
  // 1e39 in scene data or a script would be an infinity here, and spread NaN through the game.
  const double number = j.get<double>();
  // Compared as a double, before the narrowing, while the excess can still be seen.
  if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
    return "expected a finite number";
  v = float(number);
  return "";
}

std::string FieldTraits<bool>::Set(bool& v, const Json& j, const FieldContext&) {
  if (!j.is_boolean()) return "expected true or false";
  v = j.get<bool>();
  return "";
}

std::string FieldTraits<std::string>::Set(std::string& v, const Json& j, const FieldContext&) {
  if (!j.is_string()) return "expected a text";
  v = j.get<std::string>();
  return "";
}

Json FieldTraits<ObjectRef>::Get(const ObjectRef& v) {
  // A destroyed object reads as null here, so it is written as null and not as a stale path.
  auto* o = v.get();
  return o ? Json(o->Path()) : Json(nullptr);
}

std::string FieldTraits<ObjectRef>::Set(ObjectRef& v, const Json& j, const FieldContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return "";
  }
  if (!j.is_string()) return "expected an object path or null";
  std::string error;
  ObjectRef r = ctx.resolve(j.get<std::string>(), error);
  // Failure is judged by the error text alone; an empty reference that comes without one is
  // stored.
  if (!error.empty()) return error;
  v = r;
  return "";
}

Json FieldTraits<std::vector<ObjectRef>>::Get(const std::vector<ObjectRef>& v) {
  Json a = Json::array();
  for (auto& r : v) a.push_back(FieldTraits<ObjectRef>::Get(r));
  return a;
}

std::string FieldTraits<std::vector<ObjectRef>>::Set(std::vector<ObjectRef>& v, const Json& j,
                                                     const FieldContext& ctx) {
  if (!j.is_array()) return "expected a list of object paths";
  // Filled aside and moved in at the end, so a bad element halfway leaves the old list whole. Null
  // elements are accepted, and the error counts from 0: a bad second entry reports "element 1:
  // ...".
  std::vector<ObjectRef> out;
  for (size_t i = 0; i < j.size(); ++i) {
    ObjectRef ref;
    std::string error = FieldTraits<ObjectRef>::Set(ref, j[i], ctx);
    if (!error.empty()) return "element " + std::to_string(i) + ": " + error;
    out.push_back(ref);
  }
  v = std::move(out);
  return "";
}

void FieldTraits<std::vector<ObjectRef>>::Copy(const std::vector<ObjectRef>& s, std::vector<ObjectRef>& d,
                                               const RefRemap& r) {
  // Cleared before the source is read, so `s` and `d` must be different vectors.
  d.clear();
  for (auto& x : s) d.push_back(r(x));
}

Json ColorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

Json FieldTraits<Color>::Get(const Color& v) { return ColorJson(v); }

std::string FieldTraits<Color>::Set(Color& v, const Json& j, const FieldContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return "expected a colour [r, g, b, a]";
  // Each channel must be finite and within a million either way, but is not clamped to 0..1: 2.5
  // is kept as it is.
  for (auto& x : j)
    if (!x.is_number() || !std::isfinite(x.get<double>()) || std::fabs(x.get<double>()) > 1e6)
      return "expected a colour [r, g, b, a]";
  // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
  v = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
  return "";
}

// Gives an object for the dump, whereas the setter below takes only a name or null, so this output
// cannot be fed back to it.
Json MaterialJson(const Material* m) {
  if (!m) return nullptr;
  return {{"name", m->name},
          {"color", ColorJson(m->color)},
          {"texture", m->texture ? Json(m->texture->name) : Json(nullptr)}};
}

Json FieldTraits<Material*>::Get(Material* const& v) { return MaterialJson(v); }

std::string FieldTraits<Material*>::Set(Material*& v, const Json& j, const FieldContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return "";
  }
  if (!j.is_string()) return "expected a material name";
  // Without an asset library every name counts as not found, and only null can be set.
  Material* m = ctx.assets ? ctx.assets->FindMaterial(j.get<std::string>()) : nullptr;
  if (!m) return "no material named \"" + j.get<std::string>() + "\"";
  v = m;
  return "";
}

Json FieldTraits<Texture*>::Get(Texture* const& v) { return v ? Json(v->name) : Json(nullptr); }

std::string FieldTraits<Texture*>::Set(Texture*& v, const Json& j, const FieldContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return "";
  }
  if (!j.is_string()) return "expected a texture name or null";
  Texture* t = ctx.assets ? ctx.assets->FindTexture(j.get<std::string>()) : nullptr;
  if (!t) return "no texture named \"" + j.get<std::string>() + "\"";
  v = t;
  return "";
}

}  // namespace ll

namespace ll {
// Searches in the order components were added, so the earliest one with the operation wins.
// Components without a recorded type are skipped. `op` may be null, and is left untouched when
// nothing matches.
Component* FindComponentWithOp(const GameObject& object, const std::string& name, const OpInfo** op) {
  for (auto& c : object.components())
    if (const TypeInfo* t = TypeOf(*c))
      if (const OpInfo* o = t->FindOp(name)) {
        if (op) *op = o;
        return c.get();
      }
  return nullptr;
}

Component* FindComponentWithField(const GameObject& object, const std::string& name, const FieldInfo** field) {
  for (auto& c : object.components())
    if (const TypeInfo* t = TypeOf(*c))
      if (const FieldInfo* f = t->FindField(name)) {
        if (field) *field = f;
        return c.get();
      }
  return nullptr;
}
}  // namespace ll
