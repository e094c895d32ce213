// The garage's career page: patients delivered, the best rating of each job, the average rating
// and the vehicle used most, all read from the store as the page is shown.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class KeyValueStore;
class Registry;
class Scene;

class CareerPage : public Component {
 public:
  void Update() override;

  // The page's text for what the store holds.
  static std::string Text(const Scene& scene, const KeyValueStore& store);

  static void Register(Registry& registry);
};

}  // namespace ll
