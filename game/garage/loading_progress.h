// The loading screen's progress bar: fills over the showroom's loading wait from the moment the
// screen is shown, following game time like the wait itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class LoadingProgress : public Component {
 public:
  // Seconds from empty to full; the scene sets it to the showroom's loading wait.
  float seconds = 3.0f;
  // The bar (a slider, 0..1) and an optional text showing the percentage.
  ObjectRef bar;
  ObjectRef percentText;

  void Awake() override;
  void Update() override;

  // Share of the wait passed so far, 0..1.
  float progress() const;

  static void Register(Registry& registry);

 private:
  void Show();
  double shownAt_ = 0;
};

}  // namespace ll
