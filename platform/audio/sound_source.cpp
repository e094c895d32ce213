// Registration of the world's sound sources.
#include "platform/audio/sound_source.h"

#include "platform/core/registry.h"

namespace ll {

void SoundSource::Register(Registry& registry) {
  registry.Add<SoundSource>("SoundSource")
      .Field("sound", &SoundSource::sound)
      .Field("playing", &SoundSource::playing)
      .Field("volume", &SoundSource::volume);
}

}  // namespace ll
