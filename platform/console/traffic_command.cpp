// `traffic off | on | car NAME at REF | person NAME at REF`.
#include "platform/console/traffic_command.h"

#include "platform/console/console.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
// Carries out the `traffic` commands by driving the scene's traffic component through its
// registered fields and ops, without knowing its class. CheckTrafficArgs judges the words, and
// Console::Traffic then relies on their number and order.
constexpr const char* kTrafficType = "TrafficManager";
}  // namespace

// Returns an empty text when the words fit, else the usage.
std::string CheckTrafficArgs(const std::vector<std::string>& a) {
  if ((a.size() == 1 && (a[0] == "off" || a[0] == "on")) ||
      (a.size() == 4 && (a[0] == "car" || a[0] == "person") && a[2] == "at" && !a[1].empty()))
    return "";
  return "usage: traffic off | traffic on | traffic car NAME at REF | traffic person NAME at REF";
}

void Console::Traffic(const ScriptCommand& c) {
  const auto& a = c.args;
  Component* traffic = engine_.scene() ? engine_.scene()->FindFirstOfTypeName(kTrafficType) : nullptr;
  if (!traffic) throw ScriptError{"this scene has no traffic"};
  const TypeInfo& type = *TypeOf(*traffic);
  if (a[0] == "off" || a[0] == "on") {
    type.FindOp(a[0] == "off" ? "TrafficOff" : "TrafficOn")->call(*traffic, 0);
    return;
  }
  GameObject* at = Ref(c, a[3]);
  // The name must be free beforehand, because finding it after the op is the proof that something
  // was placed.
  if (engine_.scene()->FindByName(a[1])) throw ScriptError{"there is already an object named \"" + a[1] + "\""};
  FieldContext ctx;
  ctx.assets = &engine_.assets();
  // Ignores the path it is given and returns the object already found, so the place cannot resolve
  // to another one.
  ctx.resolve = [at](const std::string&, std::string&) { return ObjectRef(at->shared_from_this()); };
  type.FindField("placeName")->set(*traffic, Json(a[1]), ctx);
  type.FindField("placeAt")->set(*traffic, Json(at->Path()), ctx);
  const bool car = a[0] == "car";
  // The op takes its name and place from the two fields, so both must be set first.
  type.FindOp(car ? "PlaceCar" : "PlacePerson")->call(*traffic, 0);
  if (!engine_.scene()->FindByName(a[1]))
    throw ScriptError{car ? "no lane near " + a[3] + " for a traffic car"
                          : "no sidewalk within 30 m of " + a[3] + " for a person"};
}

}  // namespace ll
