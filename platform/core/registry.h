// The registry of component types: each type's name, public fields and operations. Scene files,
// interface bindings, copies of templates and the console reach components only through it.
#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"

namespace ll {

class AssetLibrary;
struct VerbRow;  // a row of the test console's language (platform/console/verb_table.h)
using Json = nlohmann::json;

enum class FieldKind { Int, Float, Bool, String, Object, ObjectList, Color, Material, Texture };
const char* FieldKindName(FieldKind kind);

// What a field needs to read a value from scene data or a script.
struct FieldContext {
  // The object at a path, or an error text when there is none.
  std::function<ObjectRef(const std::string& path, std::string& error)> resolve;
  AssetLibrary* assets = nullptr;
};
// Maps an object of a copied tree to its copy (others map to themselves).
using RefRemap = std::function<ObjectRef(const ObjectRef&)>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // The value as the dump shows it: numbers, flags, text, an object's path or null, ...
  std::function<Json(const Component&)> get;
  // Sets from scene data or a script; returns an error text, empty when it worked.
  std::function<std::string(Component&, const Json&, const FieldContext&)> set;
  // Copies the value from a template's component to its copy's.
  std::function<void(const Component&, Component&, const RefRemap&)> copy;
};

struct OpInfo {
  std::string name;
  bool takesInt;
  std::function<void(Component&, int)> call;
};

struct TypeInfo {
  std::string name;
  unsigned moments = kAllMoments;  // the per-frame moments the type answers (Component's Moment)
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* FindField(const std::string& n) const;
  const OpInfo* FindOp(const std::string& n) const;
};

// How one C++ type of a field reads, writes and copies.
template <class M>
struct FieldTraits;

template <>
struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static Json Get(const int& v) { return v; }
  static std::string Set(int& v, const Json& j, const FieldContext&);
  static void Copy(const int& s, int& d, const RefRemap&) { d = s; }
};
template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static Json Get(const float& v) { return v; }
  static std::string Set(float& v, const Json& j, const FieldContext&);
  static void Copy(const float& s, float& d, const RefRemap&) { d = s; }
};
template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static Json Get(const bool& v) { return v; }
  static std::string Set(bool& v, const Json& j, const FieldContext&);
  static void Copy(const bool& s, bool& d, const RefRemap&) { d = s; }
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static Json Get(const std::string& v) { return v; }
  static std::string Set(std::string& v, const Json& j, const FieldContext&);
  static void Copy(const std::string& s, std::string& d, const RefRemap&) { d = s; }
};
template <>
struct FieldTraits<ObjectRef> {
  static constexpr FieldKind kind = FieldKind::Object;
  static Json Get(const ObjectRef& v);
  static std::string Set(ObjectRef& v, const Json& j, const FieldContext&);
  static void Copy(const ObjectRef& s, ObjectRef& d, const RefRemap& r) { d = r(s); }
};
template <>
struct FieldTraits<std::vector<ObjectRef>> {
  static constexpr FieldKind kind = FieldKind::ObjectList;
  static Json Get(const std::vector<ObjectRef>& v);
  static std::string Set(std::vector<ObjectRef>& v, const Json& j, const FieldContext&);
  static void Copy(const std::vector<ObjectRef>& s, std::vector<ObjectRef>& d, const RefRemap& r);
};
template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static Json Get(const Color& v);
  static std::string Set(Color& v, const Json& j, const FieldContext&);
  static void Copy(const Color& s, Color& d, const RefRemap&) { d = s; }
};
template <>
struct FieldTraits<Material*> {
  static constexpr FieldKind kind = FieldKind::Material;
  static Json Get(Material* const& v);
  static std::string Set(Material*& v, const Json& j, const FieldContext&);
  static void Copy(Material* const& s, Material*& d, const RefRemap&) { d = s; }
};
template <>
struct FieldTraits<Texture*> {
  static constexpr FieldKind kind = FieldKind::Texture;
  static Json Get(Texture* const& v);
  static std::string Set(Texture*& v, const Json& j, const FieldContext&);
  static void Copy(Texture* const& s, Texture*& d, const RefRemap&) { d = s; }
};

// A material as the dump shows it: {"name", "color", "texture"}.
Json MaterialJson(const Material* m);
Json ColorJson(const Color& c);

// Registers one type: `registry.Add<SirenLights>("SirenLights").Field("mode", &SirenLights::mode).Op(...)`.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(const std::string& name, M T::*member) {
    info_.fields.push_back(MakeField<M>(name, [member](Component& c) -> M& { return static_cast<T&>(c).*member; }));
    return *this;
  }
  // A family of fields over an array: FieldFamily("Site{}Obj", 1, &T::siteObj) registers
  // Site1Obj .. SiteNObj over elements 0 .. N-1.
  template <class M, size_t N>
  TypeBuilder& FieldFamily(const std::string& pattern, int first, std::array<M, N> T::*member) {
    for (size_t i = 0; i < N; ++i)
      info_.fields.push_back(MakeField<M>(Number(pattern, first + int(i)),
                                          [member, i](Component& c) -> M& { return (static_cast<T&>(c).*member)[i]; }));
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)()) {
    info_.ops.push_back({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)(int)) {
    info_.ops.push_back({name, true, [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); }});
    return *this;
  }
  // A family of operations sharing one body: OpFamily("Pick{}", 1, 10, &T::Pick) registers
  // Pick1 .. Pick10, each calling the body with its number.
  TypeBuilder& OpFamily(const std::string& pattern, int first, int last, void (T::*fn)(int)) {
    for (int n = first; n <= last; ++n)
      info_.ops.push_back({Number(pattern, n), false, [fn, n](Component& c, int) { (static_cast<T&>(c).*fn)(n); }});
    return *this;
  }
  // The same for operations that take an integer too (a family of result handlers, say).
  TypeBuilder& OpFamily(const std::string& pattern, int first, int last, void (T::*fn)(int, int)) {
    for (int n = first; n <= last; ++n)
      info_.ops.push_back({Number(pattern, n), true, [fn, n](Component& c, int v) { (static_cast<T&>(c).*fn)(n, v); }});
    return *this;
  }

 private:
  static std::string Number(const std::string& pattern, int n) {
    std::string s = pattern;
    s.replace(s.find("{}"), 2, std::to_string(n));
    return s;
  }
  template <class M>
  static FieldInfo MakeField(const std::string& name, std::function<M&(Component&)> ref) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kind;
    f.get = [ref](const Component& c) { return FieldTraits<M>::Get(ref(const_cast<Component&>(c))); };
    f.set = [ref](Component& c, const Json& j, const FieldContext& ctx) { return FieldTraits<M>::Set(ref(c), j, ctx); };
    f.copy = [ref](const Component& s, Component& d, const RefRemap& r) {
      FieldTraits<M>::Copy(ref(const_cast<Component&>(s)), ref(d), r);
    };
    return f;
  }
  TypeInfo& info_;
};

// A table of scene data (a scene file's "tables"): turns its list of rows into the form the game
// keeps (a std::vector of the game's row type), or returns an error naming the row at fault.
struct TableInfo {
  std::string name;
  std::function<std::string(const Json& rows, std::any& out)> read;
};

class Registry {
 public:
  template <class T>
  TypeBuilder<T> Add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->moments = MomentsOf<T>();
    TypeInfo& ref = *info;
    types_[name] = std::move(info);
    return TypeBuilder<T>(ref);
  }
  const TypeInfo* Find(const std::string& name) const;
  // Gives every new component of a registered type a field value of the game's choosing before
  // scene data sets its own (an engine component keeping a key the game names, say). Returns an
  // error text for an unknown type or field or a value of the wrong kind, else "".
  std::string SetDefault(const std::string& type, const std::string& field, const Json& value);
  // A new component of the type, with its type recorded; null for an unknown name.
  std::unique_ptr<Component> Create(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<TypeInfo>>& types() const { return types_; }

  // Makes table `name` known to scene files: `readRow` fills one row from its data or returns
  // what is wrong with it. A scene's rows are then Scene::Table<Row>(name).
  template <class Row>
  void AddTable(const std::string& name, std::function<std::string(const Json& data, Row& row)> readRow) {
    tables_[name] = TableInfo{name, [readRow](const Json& rows, std::any& out) -> std::string {
                                if (!rows.is_array()) return "expected a list of rows";
                                std::vector<Row> read(rows.size());
                                for (size_t i = 0; i < rows.size(); ++i) {
                                  if (!rows[i].is_object())
                                    return "row " + std::to_string(i + 1) + ": expected an object";
                                  std::string error = readRow(rows[i], read[i]);
                                  if (!error.empty()) return "row " + std::to_string(i + 1) + ": " + error;
                                }
                                out = std::move(read);
                                return "";
                              }};
  }
  const TableInfo* FindTable(const std::string& name) const;

  // A section of the state dump under its own key, built from the running engine: packages and
  // the game add theirs beside their types ("vehicleSettings", say); the console reads them.
  using DumpSection = std::function<Json(Engine&)>;
  void AddDumpSection(const std::string& key, DumpSection build) { dumpSections_[key] = std::move(build); }
  const std::map<std::string, DumpSection>& dumpSections() const { return dumpSections_; }

  // Verbs of the test console that a package answers itself, added beside its types as its dump
  // section is ("traffic off", say): `rows` gives the package's rows of the verb table, and the
  // console takes them after its own.
  using VerbRows = std::function<std::vector<VerbRow>()>;
  void AddVerbs(VerbRows rows) { verbRows_.push_back(std::move(rows)); }
  const std::vector<VerbRows>& verbRows() const { return verbRows_; }

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TableInfo> tables_;
  std::map<std::string, DumpSection> dumpSections_;
  std::vector<VerbRows> verbRows_;
};

// The registered type of a component, or null for one made outside the registry.
const TypeInfo* TypeOf(const Component& c);
// Makes the component's type known (for components created from the registry).
void SetTypeOf(Component& c, const TypeInfo* type);

}  // namespace ll

namespace ll {
// The first component of the object that has the operation, or null; `op` receives it.
Component* FindComponentWithOp(const GameObject& object, const std::string& name, const OpInfo** op);
// The first component of the object that has the field, or null; `field` receives it.
Component* FindComponentWithField(const GameObject& object, const std::string& name, const FieldInfo** field);
}  // namespace ll
