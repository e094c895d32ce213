// The master volume control.
#include "platform/audio/sound_settings.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

// Moves the master volume between the run's SoundSettings and the options slider: starting copies
// the stored value onto the slider, while both operations write only the settings, so SetVolume
// leaves the slider's own value alone.
void MasterVolume::Start() {
  if (GameObject* s = slider.get(); s && s->ui) s->ui->value = engine().RunState<SoundSettings>().masterVolume;
}

void MasterVolume::ApplySlider() {
  GameObject* s = slider.get();
  if (!s || !s->ui) return;
  engine().RunState<SoundSettings>().masterVolume = std::clamp(s->ui->value, 0.0f, 1.0f);
}

void MasterVolume::SetVolume(int percent) {
  // Clamped before dividing: 150 gives 1.0 and -5 gives 0.
  engine().RunState<SoundSettings>().masterVolume = float(std::clamp(percent, 0, 100)) / 100.0f;
}

void MasterVolume::Register(Registry& registry) {
  registry.Add<MasterVolume>("MasterVolume")
      .Field("slider", &MasterVolume::slider)
      .Op("ApplySlider", &MasterVolume::ApplySlider)
      .Op("SetVolume", &MasterVolume::SetVolume);
}

}  // namespace ll
