// `drive REF to REF2 [SECONDS]`: gives the vehicle an autopilot (through the registry, as every
// console command reaches components), sets its target and runs frames until it has arrived or
// the game-time limit has passed, then lets go of the target with the handbrake on.
#include <cstdlib>
#include <sstream>

#include "platform/console/console.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

constexpr double kDefaultLimitSeconds = 180;
constexpr const char* kAutopilotType = "Autopilot";

std::string Seconds(double s) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(1);
  o << s << " s";
  return o.str();
}

}  // namespace

void Console::Drive(const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* vehicle = Ref(c, a[0]);
  GameObject* goal = Ref(c, a[2]);
  double limit = a.size() > 3 ? std::atof(a[3].c_str()) : kDefaultLimitSeconds;

  Component* pilot = nullptr;
  for (auto& comp : vehicle->components())
    if (const TypeInfo* t = TypeOf(*comp); t && t->name == kAutopilotType) pilot = comp.get();
  if (!pilot) {
    auto made = engine_.registry().Create(kAutopilotType);
    if (!made) throw ScriptError{"this build has no autopilot"};
    pilot = vehicle->AddComponent(std::move(made));
  }
  const TypeInfo& type = *TypeOf(*pilot);
  const FieldInfo* targetField = type.FindField("target");
  const FieldInfo* arrivedField = type.FindField("arrived");
  const FieldInfo* leftField = type.FindField("distanceLeft");
  const OpInfo* stop = type.FindOp("Stop");
  FieldContext ctx;
  ctx.assets = &engine_.assets();
  ctx.resolve = [goal](const std::string&, std::string&) { return ObjectRef(goal->shared_from_this()); };
  std::string err = targetField->set(*pilot, Json(goal->Path()), ctx);
  if (!err.empty()) throw ScriptError{"target: " + err};

  const double start = engine_.time().time;
  auto arrived = [&] { return arrivedField->get(*pilot).get<bool>(); };
  // The first frame plans the route; `arrived` from an earlier drive counts only after it.
  RunFrames(1, kFrame);
  while (!arrived() && engine_.time().time - start < limit && !engine_.quitRequested() && !vehicle->destroyed())
    RunFrames(1, kFrame);
  const bool ok = arrived();
  const double took = engine_.time().time - start;
  const float left = leftField->get(*pilot).get<float>();
  if (!vehicle->destroyed()) stop->call(*pilot, 0);
  out_ << "drive " << a[0] << " to " << a[2] << ": " << (ok ? "arrived in " + Seconds(took) : "not there after " + Seconds(took))
       << " (game time " << Seconds(engine_.time().time) << ")\n";
  std::ostringstream missing;
  missing << left << " m still to drive after " << Seconds(took);
  Check(c, ok, a[0] + " at " + a[2] + " within " + Seconds(limit), missing.str());
}

}  // namespace ll
