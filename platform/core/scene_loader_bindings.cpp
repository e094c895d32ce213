// Reading and binding a scene's interface actions and components.
#include "platform/core/scene_loader_bindings.h"

#include "platform/core/config.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_loader_values.h"

namespace ll::scene_load {

// Loader::ReadParts must have set object.ui before this call, since the element's kind decides
// whether actions are allowed.
void Bindings::ReadActions(const Json& actions, const Place& at, GameObject& object) {
  if (object.ui->kind != UiKind::Button && object.ui->kind != UiKind::Slider)
    Fail(at, "ui.actions", "only buttons and sliders have actions");
  if (!actions.is_array()) Fail(at, "ui.actions", "expected a list of actions");
  for (size_t i = 0; i < actions.size(); ++i)
    ReadAction(actions[i], at, "ui.actions[" + std::to_string(i) + "]", object, i);
}

// Works in two halves: the shape of the action is checked now, while its target and operation are
// looked up in a closure that BindAll runs.
void Bindings::ReadAction(const Json& action, const Place& at, const std::string& field, GameObject& object, size_t i) {
  CheckKeys(action, {"target", "op", "arg"}, at, field);
  // A missing target and an empty one both mean the object that holds the action.
  std::string target = action.contains("target") ? Text(action["target"], at, field + ".target") : "";
  if (!action.contains("op")) Fail(at, field + ".op", "every action names an operation");
  std::string op = Text(action["op"], at, field + ".op");
  bool hasArg = action.contains("arg");
  int arg = 0;
  if (hasArg) {
    if (!action["arg"].is_number_integer()) Fail(at, field + ".arg", "expected an integer");
    arg = action["arg"].get<int>();
  }
  GameObject* self = &object;
  // The texts and the place are captured by copy because the caller's are gone when BindAll runs.
  // The object is held by a plain pointer, so it must still exist then.
  later_.push_back([this, at, field, target, op, hasArg, arg, self, i] {
    GameObject* targetObject = target.empty() ? self : Resolve(target, at, field + ".target");
    // SetActive acts on the object itself, so it is matched by name here and no component has to
    // offer it.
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
  // This empty slot keeps the action's place until its closure fills it by index: the third action
  // has i = 2 and writes actions[2].
  object.ui->actions.push_back({});
}

void Bindings::ReadComponents(const Json& list, const Place& at, GameObject& object) {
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
    // Ownership passes to the object here; the plain pointer is kept for the field closures, so
    // the component must stay on the object until BindAll. Fields are set there, after OnCreate,
    // so a scene's value replaces one OnCreate gave.
    Component* raw = object.AddComponent(std::move(component));
    if (entry.contains("fields")) ReadFields(entry["fields"], at, type, *raw);
  }
}

void Bindings::ReadFields(const Json& fields, const Place& at, const std::string& type, Component& component) {
  if (!fields.is_object()) Fail(at, type + ".fields", "expected an object of field values");
  const TypeInfo* info = TypeOf(component);
  Component* raw = &component;
  for (auto& item : fields.items()) {
    // Named copies, not a structured binding: the binding lambda keeps them (clang 14 cannot
    // capture bindings).
    const std::string name = item.key();
    const Json& value = item.value();
    // An unknown field name fails at once; only the value waits, since it may name an object not
    // built yet. The closure keeps this pointer, so the type's field table must live until
    // BindAll.
    const FieldInfo* fieldInfo = info->FindField(name);
    if (!fieldInfo) Fail(at, type + "." + name, "\"" + type + "\" has no field \"" + name + "\"");
    // The value is copied because the node may be one copy of a "repeat", which need not last
    // until BindAll.
    later_.push_back([this, at, type, name, value, fieldInfo, raw] {
      FieldContext ctx;
      ctx.assets = &src_.assets;
      // A failed lookup is handed back as text instead of failing here, so the message below can
      // add the component's type, the field and the expected kind.
      ctx.resolve = [this](const std::string& path, std::string& error) -> ObjectRef {
        GameObject* found = find_(path);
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

// A closure must not add to the list, as that could invalidate the running loop. The list is not
// emptied, so a second call would bind everything again.
void Bindings::BindAll() {
  for (auto& bind : later_) bind();
}

GameObject* Bindings::Resolve(const std::string& path, const Place& at, const std::string& field) const {
  GameObject* o = find_(path);
  if (!o) Fail(at, field, "no object at \"" + path + "\"");
  return o;
}

}  // namespace ll::scene_load
