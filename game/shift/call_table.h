// What the dispatcher's calls can be about: one row per complaint in the "calls" table
// (scenes/driving/shift.json), with its priority and how the patient fares, so a complaint or a
// rate of decline is written once, in data.
#pragma once

#include <string>
#include <vector>

namespace ll {

class Registry;
class Scene;

struct CallKind {
  std::string complaint;       // as the dispatcher says it: "Man collapsed in the street"
  bool urgent = false;         // urgent: lights and siren asked for, the condition falls faster
  float startCondition = 100;  // 0..100 when the call is accepted
  float lossPerMinute = 0;     // condition lost per minute the patient waits and rides
};

// The scene's kinds of call in table order; empty when the scene has no calls table.
const std::vector<CallKind>& CallTable(const Scene& scene);

// Makes the "calls" table known to the scene loader, which checks every row when it loads.
void RegisterCallTable(Registry& registry);

}  // namespace ll
