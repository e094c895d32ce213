// The career page's text: counts kept by the deliveries, places from the jobs table, vehicle
// names from the fleet.
#include "game/garage/career_page.h"

#include <cstdio>

#include "game/missions/job_rating.h"
#include "game/state/job_table.h"
#include "game/state/keys.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_fleet.h"

namespace ll {

std::string CareerPage::Text(const Scene& scene, const KeyValueStore& store) {
  const int done = store.GetInt(keys::kJobsDone);
  std::string s;
  if (done <= 0) {
    // Nothing to count yet: say so once, and what would fill the page.
    s = std::string(kNothingYet) + "\n" + kHowToStart + "\n\n";
  } else {
    s = "Patients delivered: " + std::to_string(done) + "\n";
    const int rated = store.GetInt(keys::kJobsRated);
    if (rated > 0) {
      char average[16];
      std::snprintf(average, sizeof average, "%.1f", double(store.GetInt(keys::kJobStarsSum)) / rated);
      s += "Average rating: " + std::string(average) + " stars\n";
    }
    int mostSlot = 0, most = 0;
    for (size_t slot = 1; slot < keys::kJobsByCar.size(); ++slot)
      if (int n = store.GetInt(keys::kJobsByCar[slot]); n > most) most = n, mostSlot = int(slot);
    if (const VehicleTuning* vehicle = FleetVehicle(scene, mostSlot))
      s += "Vehicle used most: " + vehicle->name + " (" + std::to_string(most) + ")\n";
    s += "\n";
  }
  s += "Best of each job:\n";
  for (const Job& job : JobTable(scene)) {
    const int best = job.number < int(keys::kJobStars.size()) ? store.GetInt(keys::kJobStars[size_t(job.number)]) : 0;
    s += job.place + ": " + (best >= 1 ? JobRating::StarRow(best) : std::string("not yet")) + "\n";
  }
  return s;
}

void CareerPage::Update() {
  if (gameObject()->ui) gameObject()->ui->text = Text(scene(), engine().store());
}

void CareerPage::Register(Registry& registry) { registry.Add<CareerPage>("CareerPage"); }

}  // namespace ll
