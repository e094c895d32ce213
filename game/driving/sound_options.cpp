// The stored volumes.
#include "game/driving/sound_options.h"

#include <algorithm>
#include <array>

#include "game/state/keys.h"
#include "platform/audio/sound_settings.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Where each volume lives in the run's settings, and its key.
struct Volume {
  float SoundSettings::*level;
  const char* key;
};
// The rows follow kMaster to kEffects (0 to 3), the same order as the list in Slider(). One index
// picks both the row and the slider, so reordering only one of them would make a slider drive
// another sound's volume.
constexpr std::array<Volume, SoundOptions::kVolumes> kVolumeTable = {{
    {&SoundSettings::masterVolume, keys::kMasterVolume},
    {&SoundSettings::sirenVolume, keys::kSirenVolume},
    {&SoundSettings::engineVolume, keys::kEngineVolume},
    {&SoundSettings::effectsVolume, keys::kEffectsVolume},
}};

// Gives null when the reference is empty or its object carries no slider, so callers test one
// pointer instead of three conditions.
UiElement* SliderOn(const ObjectRef& ref) {
  GameObject* o = ref.get();
  return o && o->ui && o->ui->kind == UiKind::Slider ? &*o->ui : nullptr;
}

}  // namespace

// `which` is used as an index unchecked, so it must be 0 to 3.
const ObjectRef& SoundOptions::Slider(int which) const {
  const std::array<const ObjectRef*, kVolumes> sliders{&MasterSlider, &SirenSlider, &EngineSlider, &EffectsSlider};
  return *sliders[which];
}

void SoundOptions::Start() {
  SoundSettings& settings = engine().RunState<SoundSettings>();
  KeyValueStore& store = engine().store();
  for (int i = 0; i < kVolumes; ++i) {
    const Volume& v = kVolumeTable[i];
    // A volume never set keeps the run's own; a stored 0 is a muted sound, not a missing one.
    if (store.Has(v.key)) settings.*v.level = std::clamp(store.GetFloat(v.key), 0.0f, 1.0f);
    // Runs for a volume never stored too, so the slider shows the level really in use. A missing
    // slider only skips this step; the setting above is already loaded.
    if (UiElement* slider = SliderOn(Slider(i))) slider->value = settings.*v.level;
  }
}

// Without a slider there is no level to read, so both the settings and the store keep what they
// had.
void SoundOptions::SetVolume(int which) {
  UiElement* slider = SliderOn(Slider(which));
  if (!slider) return;
  // The same clamped level goes to the settings and the store: a slider at 1.2 is applied and
  // saved as 1.
  const float level = std::clamp(slider->value, 0.0f, 1.0f);
  engine().RunState<SoundSettings>().*kVolumeTable[which].level = level;
  engine().store().SetFloat(kVolumeTable[which].key, level);
}

void SoundOptions::Register(Registry& registry) {
  registry.Add<SoundOptions>("SoundOptions")
      .Field("MasterSlider", &SoundOptions::MasterSlider)
      .Field("SirenSlider", &SoundOptions::SirenSlider)
      .Field("EngineSlider", &SoundOptions::EngineSlider)
      .Field("EffectsSlider", &SoundOptions::EffectsSlider)
      .Op("SetMasterVolume", &SoundOptions::SetMasterVolume)
      .Op("SetSirenVolume", &SoundOptions::SetSirenVolume)
      .Op("SetEngineVolume", &SoundOptions::SetEngineVolume)
      .Op("SetEffectsVolume", &SoundOptions::SetEffectsVolume);
}

}  // namespace ll
