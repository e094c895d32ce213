// The rating on a job's finish panel: the stars of the delivery just made, drawn large in a row
// of their own, the time it took and what cost the patient condition on the way.
#pragma once

#include <string>

#include "game/missions/patient_condition.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class JobRating : public Component {
 public:
  int job = 0;  // 1..10, the job of the panel
  // The large row of stars above the line (may be unset).
  ObjectRef stars;

  void Update() override;

  // "4 of 5 stars\n2:14 on the job; condition lost: waiting 6, jolts 2, collisions 12".
  static std::string Summary(const DeliveryRating& rating);
  // "★★★☆☆" for three of five stars.
  static std::string StarRow(int stars);

  static void Register(Registry& registry);

 private:
  DeliveryRating shown_;  // the delivery the texts were last written for
};

}  // namespace ll
