// The rating on a job's finish panel: the stars of the delivery just made, the time it took and
// what cost the patient condition on the way.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;
struct DeliveryRating;

class JobRating : public Component {
 public:
  int job = 0;  // 1..10, the job of the panel

  void Update() override;

  // "★★★★☆  4 of 5 stars\n2:14 on the job; condition lost: waiting 6, jolts 2, collisions 12".
  static std::string Summary(const DeliveryRating& rating);
  // "★★★☆☆" for three of five stars.
  static std::string StarRow(int stars);

  static void Register(Registry& registry);
};

}  // namespace ll
