// Choosing the target by the state of the jobs, the cargo and the tank; naming it for the player.
#include "game/driving/guidance_target.h"

#include <limits>

#include "game/driving/fuel_station.h"
#include "game/missions/drop_patient.h"
#include "game/missions/pick_patient.h"
#include "game/missions/show_jobs.h"
#include "game/state/job_table.h"
#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

// The tag of the cargo's unload points; only the one chosen for the load on board is active.
constexpr const char* kUnloadTag = "Unload";
constexpr const char* kUnloadPrefix = "Unload";  // UnloadEast .. UnloadSouth name their side of town
// A shift's call: its target carries the tag while it leads there, and the shift names it.
constexpr const char* kCallTargetTag = "CallTarget";
constexpr const char* kShiftType = "Shift";
constexpr const char* kShiftLabelField = "guideLabel";

bool LowOnFuel(const GameObject& vehicle) {
  const auto* controller = vehicle.GetComponent<VehicleController>();
  return controller && controller->fuelCapacity > 0 && controller->fuel < kLowFuelShare * controller->fuelCapacity;
}

GameObject* NearestFuelStation(const Scene& scene, const Vec3& from) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Component* component : scene.components()) {
    if (!dynamic_cast<FuelStation*>(component) || !component->gameObject()->activeInHierarchy()) continue;
    float distance = FlatDistance(component->gameObject()->position(), from);
    if (distance < bestDistance) bestDistance = distance, best = component->gameObject();
  }
  return best;
}

}  // namespace

GuidanceTarget CurrentTarget(const Scene& scene) {
  const GameObject* player = scene.FindWithTag(kPlayerTag);
  if (player && LowOnFuel(*player))
    if (GameObject* station = NearestFuelStation(scene, player->position())) return {station, TargetKind::FuelStation};
  // A shift's call: its stop beside the patient, then its bay; it runs only while no board job does.
  if (GameObject* call = scene.FindWithTag(kCallTargetTag)) return {call, TargetKind::Call};
  // A job's pickup is live only while its patient waits; the drop-off only once the patient is
  // on board; an unload point only while cargo is on its way.
  if (auto* pickup = scene.FindFirstOfType<PickPatient>()) return {pickup->gameObject(), TargetKind::Pickup};
  if (auto* dropOff = scene.FindFirstOfType<DropPatient>()) return {dropOff->gameObject(), TargetKind::DropOff};
  if (GameObject* unload = scene.FindWithTag(kUnloadTag)) return {unload, TargetKind::Unload};
  if (auto* board = scene.FindFirstOfType<ShowJobs>()) return {board->gameObject(), TargetKind::JobBoard};
  return {};
}

std::string JobPlace(const Scene& scene, int job) {
  const Job* row = FindJob(scene, job);
  return row ? row->place : "";
}

std::string TargetLabel(const Scene& scene, const GuidanceTarget& target) {
  switch (target.kind) {
    case TargetKind::FuelStation: return "Low on fuel: fuel station";
    case TargetKind::Pickup: {
      std::string place = scene.engine() ? JobPlace(scene, scene.engine()->store().GetInt(keys::kMission)) : "";
      return place.empty() ? "Patient waiting" : "Patient waiting at the " + place;
    }
    case TargetKind::DropOff: return "Patient on board: to the Hospital";
    case TargetKind::Call: {
      // The shift above names it: found by its registered type, read by the field's name.
      const Component* shift = scene.FindFirstOfTypeName(kShiftType);
      const FieldInfo* label = shift && TypeOf(*shift) ? TypeOf(*shift)->FindField(kShiftLabelField) : nullptr;
      const Json text = label ? label->get(*shift) : Json();
      return text.is_string() && !text.get<std::string>().empty() ? text.get<std::string>() : "Call";
    }
    case TargetKind::Unload: {
      std::string side = target.object->name;
      if (side.rfind(kUnloadPrefix, 0) == 0 && side.size() > std::string(kUnloadPrefix).size())
        return "Cargo: unload point " + side.substr(std::string(kUnloadPrefix).size());
      return "Cargo: unload point";
    }
    case TargetKind::JobBoard: return "Job board";
    case TargetKind::None: break;
  }
  return "";
}

}  // namespace ll
