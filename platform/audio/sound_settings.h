// The run's sound settings (the master volume of the options and the volume of each kind of
// sound under it) and the component the options' volume slider drives. Kept for the whole run,
// like the vehicle settings.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

struct SoundSettings {
  static constexpr float kDefaultMasterVolume = 0.8f;
  float masterVolume = kDefaultMasterVolume;  // 0 mute .. 1 full
  float sirenVolume = 1, engineVolume = 1, effectsVolume = 1;  // under the master, 0 .. 1
};

// The options' volume control: `slider` (0..1) sets the master volume through ApplySlider, and
// SetVolume takes a percentage from a button. On start it shows the volume in force on the slider.
class MasterVolume : public Component {
 public:
  ObjectRef slider;

  void Start() override;
  void ApplySlider();
  void SetVolume(int percent);

  static void Register(Registry& registry);
};

}  // namespace ll
