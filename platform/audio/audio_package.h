// The audio package's component types.
#pragma once

namespace ll {

class Registry;

// Registers MasterVolume and SoundSource.
void RegisterAudioPackage(Registry& registry);

}  // namespace ll
