// Job buttons: one body for all ten, each button naming its job by number.
#include "game/missions/job_button.h"

#include <cmath>

#include "game/state/job_table.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"

namespace ll {

namespace {

constexpr float kRoundTo = 10;  // metres
constexpr float kReplanMove = 1;  // metres the vehicle moves before the way is measured again

}  // namespace

std::string JobButton::Caption(const Job& job, float metres) {
  const int rounded = int(std::lround(metres / kRoundTo) * kRoundTo);
  return job.place + ", " + std::to_string(rounded) + " m, " + std::to_string(job.reward) + "$\n" + job.label;
}

void JobButton::Start() { graph_ = BuildRoadGraph(scene()); }

float JobButton::WayThere(const GameObject& player, const GameObject& site) {
  const GameObject* pickup = site.FindChild("Pickup");
  const Vec3 goal = (pickup ? *pickup : site).position();
  if (measured_ && FlatDistance(player.position(), measuredFrom_) < kReplanMove) return metres_;
  // The same way the guide then shows, so the board and the line of text give one distance.
  GuideRoute way;
  way.Update(graph_, player.position(), player.forward(), goal, 0);
  measured_ = true;
  measuredFrom_ = player.position();
  metres_ = way.length();
  return metres_;
}

void JobButton::Update() {
  const Job* row = FindJob(scene(), job);
  GameObject* player = scene().FindWithTag(kPlayerTag);
  GameObject* site = row ? scene().FindTemplate(row->site) : nullptr;
  if (!row || !player || !site || !gameObject()->ui) return;
  gameObject()->ui->text = Caption(*row, WayThere(*player, *site));
}

void JobButton::Register(Registry& registry) { registry.Add<JobButton>("JobButton").Field("job", &JobButton::job); }

}  // namespace ll
