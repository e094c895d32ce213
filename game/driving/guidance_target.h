// What the player should drive to now, and how the guidance names it: a fuel station while the
// tank runs low; a shift's call, to its patient and then to the shift's bay; the waiting
// patient, then the hospital's drop-off; the unload point while cargo is on its way; otherwise
// the job board. The marker, the route and the maps all follow it.
#pragma once

#include <string>

namespace ll {

class GameObject;
class Scene;

enum class TargetKind { None, FuelStation, Call, Pickup, DropOff, Unload, JobBoard };

struct GuidanceTarget {
  GameObject* object = nullptr;
  TargetKind kind = TargetKind::None;
};

// Below this share of a full tank the way leads to the nearest fuel station first.
inline constexpr float kLowFuelShare = 0.15f;

// The target now; no object (kind None) when there is nothing to drive to.
GuidanceTarget CurrentTarget(const Scene& scene);
// What the guidance line says of it: "Patient waiting at the School", "Hospital", ...
std::string TargetLabel(const Scene& scene, const GuidanceTarget& target);
// The place of job `job` (1..10) as a player says it ("School"); empty when there is none.
std::string JobPlace(const Scene& scene, int job);

}  // namespace ll
