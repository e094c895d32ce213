// The options' four volumes (master, siren, engine, effects): each slider sets the run's sound
// settings and stores its value at once, and every drive starts with the stored values.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class SoundOptions : public Component {
 public:
  static constexpr int kMaster = 0, kSiren = 1, kEngine = 2, kEffects = 3, kVolumes = 4;

  ObjectRef MasterSlider, SirenSlider, EngineSlider, EffectsSlider;

  void Start() override;
  // Each reads its slider, applies the volume and stores it.
  void SetMasterVolume() { SetVolume(kMaster); }
  void SetSirenVolume() { SetVolume(kSiren); }
  void SetEngineVolume() { SetVolume(kEngine); }
  void SetEffectsVolume() { SetVolume(kEffects); }

  static void Register(Registry& registry);

 private:
  void SetVolume(int which);
  const ObjectRef& Slider(int which) const;
};

}  // namespace ll
