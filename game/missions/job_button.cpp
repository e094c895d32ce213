// Job buttons: one body for all ten, each button naming its job by number.
#include "game/missions/job_button.h"

#include <cmath>

#include "game/missions/job_table.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

constexpr float kRoundTo = 10;  // metres

// The city's roads run on a grid, so the way there is about as long as the two legs along it.
float DistanceAlongStreets(const Vec3& from, const Vec3& to) { return std::fabs(to.x - from.x) + std::fabs(to.z - from.z); }

}  // namespace

std::string JobButton::Caption(const Job& job, float metres) {
  const int rounded = int(std::lround(metres / kRoundTo) * kRoundTo);
  return job.place + ", " + std::to_string(rounded) + " m, " + std::to_string(job.reward) + "$\n" + job.label;
}

void JobButton::Update() {
  const Job* row = FindJob(scene(), job);
  GameObject* player = scene().FindWithTag(kPlayerTag);
  GameObject* site = row ? scene().FindTemplate(row->site) : nullptr;
  if (!row || !player || !site || !gameObject()->ui) return;
  gameObject()->ui->text = Caption(*row, DistanceAlongStreets(player->position(), site->position()));
}

void JobButton::Register(Registry& registry) { registry.Add<JobButton>("JobButton").Field("job", &JobButton::job); }

}  // namespace ll
