// The garage's career page: patients delivered, the best rating of each job, the average rating
// and the vehicle used most, all read from the store as the page is shown; before the first
// delivery it says that no job is finished yet.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class KeyValueStore;
class Registry;
class Scene;

class CareerPage : public Component {
 public:
  // The page's opening until the first delivery.
  static constexpr const char* kNothingYet = "No jobs finished yet";
  static constexpr const char* kHowToStart =
      "Take a job at the job board in the city and bring the patient to the hospital.";

  void Update() override;

  // The page's text for what the store holds.
  static std::string Text(const Scene& scene, const KeyValueStore& store);

  static void Register(Registry& registry);
};

}  // namespace ll
