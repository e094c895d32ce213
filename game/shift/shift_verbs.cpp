// `shift start MINUTES` and `shift work [SECONDS]`. Working a shift plays it as a player would:
// each call accepted as it comes in, the vehicle driven by the autopilot along the roads to the
// kerb beside the patient, the patient loaded once it stands there, then driven into the shift's
// bay; every metre driven with real physics, nothing moved by hand.
#include "game/shift/shift_verbs.h"

#include <cstdlib>

#include "game/driving/siren_trigger.h"
#include "game/shift/shift.h"
#include "platform/console/console.h"
#include "platform/console/console_text.h"
#include "platform/engine/engine.h"
#include "platform/navigation/autopilot.h"
#include "platform/navigation/drive_verb.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

// Past the shift's own time: the last call may still be under way when the time is up.
constexpr double kLastCallSeconds = 300;

Shift& SceneShift(Console& console) {
  Scene* scene = console.engine().scene();
  Shift* shift = scene ? scene->FindFirstOfType<Shift>() : nullptr;
  if (!shift) Console::Stop("this scene has no shift");
  return *shift;
}

void Start(Console& console, const ScriptCommand& c) {
  Shift& shift = SceneShift(console);
  if (shift.running()) Console::Stop("a shift is already running");
  shift.StartShift(std::atoi(c.args[1].c_str()));
}

GameObject& PlayersVehicle(Console& console) {
  for (GameObject* o : console.engine().scene()->FindAllWithTag(kPlayerTag))
    if (o->GetComponent<VehicleController>()) return *o;
  Console::Stop("the player has no vehicle to work the shift with");
}

// Where the call now running leads, or null between calls.
GameObject* Goal(const Shift& shift) {
  if (shift.state() == Shift::State::ToPatient) return shift.CallStop.get();
  if (shift.state() == Shift::State::ToHospital) return shift.Bay.get();
  return nullptr;
}

// The siren as the player switches it: on for an urgent call, off between calls.
void Siren(Console& console, bool on) {
  if (auto* siren = console.engine().scene()->FindFirstOfType<SirenTrigger>())
    on ? siren->SirenOn() : siren->SirenOff();
}

void Work(Console& console, const ScriptCommand& c) {
  Shift& shift = SceneShift(console);
  Engine& engine = console.engine();
  if (!shift.running()) Console::Stop("no shift is running: start one first");
  GameObject& vehicle = PlayersVehicle(console);
  Autopilot& pilot = AutopilotOf(engine, vehicle);
  const double limit = c.args.size() > 1 ? std::atof(c.args[1].c_str()) : shift.secondsLeft() + kLastCallSeconds;
  const double start = engine.time().time;
  int reported = shift.tally().calls;
  while (shift.running() && engine.time().time - start < limit && !engine.quitRequested() && !vehicle.destroyed()) {
    if (shift.state() == Shift::State::Offered) {
      shift.AcceptCall();
      if (const Call& call = shift.call().call(); shift.call().running()) {
        console.out() << "call " << shift.call().number() << ", " << (call.urgent ? "urgent" : "routine") << ": "
                      << call.complaint << " at " << call.address << "\n";
        Siren(console, call.urgent);
      }
    }
    if (shift.state() == Shift::State::ToPatient && pilot.arrived) shift.LoadPatient();
    GameObject* goal = Goal(shift);
    if (goal != pilot.target.get()) {
      if (goal)
        pilot.target = ObjectRef(goal->shared_from_this());
      else
        pilot.Stop();
    }
    console.RunFrames(1, Console::kFrame);
    if (shift.tally().calls > reported) {
      reported = shift.tally().calls;
      Siren(console, false);
      console.out() << "call " << shift.call().number() << " delivered: " << shift.tally().lastStars << " stars, "
                    << shift.tally().lastPay << "$ (game time " << SecondsText(engine.time().time) << ")\n";
    }
  }
  if (!vehicle.destroyed()) pilot.Stop();
  const bool over = !shift.running();
  console.out() << "shift work: " << (over ? "the shift is over" : "the shift still runs") << " after "
                << SecondsText(engine.time().time - start) << ", " << shift.tally().calls << " calls, "
                << shift.tally().cash << "$\n";
  console.Check(c, over, "the shift worked to its end within " + SecondsText(limit),
                "it still runs, " + SecondsText(shift.secondsLeft()) + " left");
}

std::vector<VerbRow> ShiftVerbs() {
  return {
      {"shift",
       {"start"},
       {"shift start MINUTES"},
       "MINUTES a whole number from 1 to 60",
       [](const VerbArgs& a) { return a.size() == 2 && IntInRange(a[1], Shift::kShortestShift, Shift::kLongestShift); },
       Start},
      {"shift",
       {"work"},
       {"shift work [SECONDS]"},
       "SECONDS above 0, at most 86400",
       [](const VerbArgs& a) {
         return a.size() == 1 ||
                (a.size() == 2 && InRange(a[1], 0, Console::kMaxWaitSeconds) && std::atof(a[1].c_str()) > 0);
       },
       Work},
  };
}

}  // namespace

void AddShiftVerbs(Registry& registry) { registry.AddVerbs(ShiftVerbs); }

}  // namespace ll
