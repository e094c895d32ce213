// Driving a vehicle to a place from a script, as a QA tester hands the wheel to the autopilot.
#include "platform/navigation/drive_verb.h"

#include <cstdlib>
#include <sstream>

#include "platform/console/console.h"
#include "platform/console/console_text.h"
#include "platform/engine/engine.h"
#include "platform/navigation/autopilot.h"

namespace ll {

Autopilot& AutopilotOf(Engine& engine, GameObject& vehicle) {
  if (auto* pilot = vehicle.GetComponent<Autopilot>()) return *pilot;
  std::unique_ptr<Component> made = engine.registry().Create("Autopilot");
  if (!made) Console::Stop("this build has no autopilot");
  return static_cast<Autopilot&>(*vehicle.AddComponent(std::move(made)));
}

namespace {

constexpr double kDefaultLimitSeconds = 180;

void Drive(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  Engine& engine = k.engine();
  // Held, so that a vehicle destroyed on the way is still there to ask.
  const std::shared_ptr<GameObject> held = k.Find(a[0]).shared_from_this();
  GameObject& vehicle = *held;
  GameObject& goal = k.Find(a[2]);
  const double limit = a.size() > 3 ? std::atof(a[3].c_str()) : kDefaultLimitSeconds;
  Autopilot& pilot = AutopilotOf(engine, vehicle);
  pilot.target = ObjectRef(goal.shared_from_this());

  const double start = engine.time().time;
  // The first frame plans the route; `arrived` from an earlier drive counts only after it.
  k.RunFrames(1, Console::kFrame);
  while (!vehicle.destroyed() && !pilot.arrived && engine.time().time - start < limit && !engine.quitRequested())
    k.RunFrames(1, Console::kFrame);
  const bool ok = pilot.arrived;
  const double took = engine.time().time - start;
  const float left = pilot.distanceLeft;
  if (!vehicle.destroyed()) pilot.Stop();
  k.out() << "drive " << a[0] << " to " << a[2] << ": "
          << (ok ? "arrived in " + SecondsText(took) : "not there after " + SecondsText(took)) << " (game time "
          << SecondsText(engine.time().time) << ")\n";
  std::ostringstream missing;
  missing << left << " m still to drive after " << SecondsText(took);
  k.Check(c, ok, a[0] + " at " + a[2] + " within " + SecondsText(limit), missing.str());
}

bool FitsDrive(const VerbArgs& a) {
  return (a.size() == 3 || a.size() == 4) && a[1] == "to" &&
         (a.size() == 3 || (InRange(a[3], 0, Console::kMaxWaitSeconds) && std::atof(a[3].c_str()) > 0));
}

}  // namespace

std::vector<VerbRow> DriveVerbs() {
  return {{"drive", {}, {"drive REF to REF2 [SECONDS]"}, "SECONDS above 0, at most 86400", FitsDrive, Drive}};
}

}  // namespace ll
