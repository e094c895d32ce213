// The finish panel's rating line, one body for the ten panels.
#include "game/missions/job_rating.h"

#include <cmath>

#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Kept as strings, not single chars, because each star takes several bytes in UTF-8.
constexpr const char* kFullStar = "\u2605";
constexpr const char* kEmptyStar = "\u2606";
constexpr int kMostStars = 5;
constexpr float kWorthNaming = 0.5f;  // condition points; less is not shown as a cost

}  // namespace

std::string JobRating::StarRow(int stars) {
  std::string row;
  // The row has five signs whatever the count: 3 gives three full and two empty, and a count above
  // five just fills it.
  for (int i = 1; i <= kMostStars; ++i) row += i <= stars ? kFullStar : kEmptyStar;
  return row;
}

std::string JobRating::Summary(const DeliveryRating& rating) {
  std::string summary = std::to_string(rating.stars) + " of " + std::to_string(kMostStars) + " stars\n";
  // Rounded to whole seconds before the split into minutes, so 119.6 becomes 120 and reads "2:00",
  // not "1:60".
  const int seconds = int(std::lround(rating.seconds));
  const std::string secondsPart = std::to_string(seconds % 60);
  summary +=
      std::to_string(seconds / 60) + ":" + (secondsPart.size() < 2 ? "0" + secondsPart : secondsPart) + " on the job; ";
  std::string costs;
  // Appends one named cost, with a comma only if another came before. Half a point is the least
  // that rounds to 1, so no cost is listed as 0: waiting 6.2, jolts 0.3 and collisions 12 give
  // "waiting 6, collisions 12".
  auto cost = [&costs](const char* what, float points) {
    if (points < kWorthNaming) return;
    costs += (costs.empty() ? "" : ", ") + std::string(what) + " " + std::to_string(int(std::lround(points)));
  };
  cost("waiting", rating.lostWaiting);
  cost("jolts", rating.lostJolts);
  cost("collisions", rating.lostCollisions);
  return summary + (costs.empty() ? "the patient lost nothing" : "condition lost: " + costs);
}

void JobRating::Update() {
  const PatientCondition* patient = BoardPatient(scene());
  // The last delivery is shared by all panels, so each one reacts only when its own job was
  // delivered.
  if (!patient || patient->lastDelivery().mission != job || !gameObject()->ui) return;
  const DeliveryRating& last = patient->lastDelivery();
  // Written as the panel opens on a new delivery, not every frame it stays open.
  if (last.stars == shown_.stars && last.seconds == shown_.seconds && last.condition == shown_.condition &&
      !gameObject()->ui->text.empty())
    return;
  // Remembered for the comparison above. The empty-text test there forces a first write even if
  // the delivery equals the initial value.
  shown_ = last;
  gameObject()->ui->text = Summary(last);
  if (GameObject* row = stars.get(); row && row->ui) row->ui->text = StarRow(last.stars);
}

void JobRating::Register(Registry& registry) {
  registry.Add<JobRating>("JobRating").Field("job", &JobRating::job).Field("stars", &JobRating::stars);
}

}  // namespace ll
