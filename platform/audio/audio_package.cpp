// One place that names the audio package's types.
#include "platform/audio/audio_package.h"

#include "platform/audio/sound_settings.h"
#include "platform/audio/sound_source.h"
#include "platform/core/registry.h"

namespace ll {

void RegisterAudioPackage(Registry& registry) {
  MasterVolume::Register(registry);
  SoundSource::Register(registry);
}

}  // namespace ll
