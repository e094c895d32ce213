// Feeding the mixer to SDL audio.
#include "platform/window/sound_output.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_maker.h"
#include "platform/audio/sound_settings.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Once a frame, Update reduces the scene to one SceneSounds through ListenTo and hands it to the
// mixer along with the player's volumes. SDL separately calls Callback on its own audio thread
// whenever the device needs more samples, and the mixer renders them there. Both paths meet only
// in mixer_, and nothing plays until Open has succeeded.
constexpr int kSampleRate = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms: late enough never to starve, soon enough to feel

}  // namespace

SceneSounds ListenTo(const Scene& scene) {
  SceneSounds s;
  bool heardEngine = false;
  for (const Component* c : scene.components()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    if (const auto* maker = dynamic_cast<const SoundMaker*>(c)) {
      const Sounding heard = maker->Heard();
      s.siren = s.siren || heard.siren;
      // One yelping siren is enough to turn the shared siren sound to the yelp, even if others
      // wail.
      s.sirenYelp = s.sirenYelp || (heard.siren && heard.sirenYelp);
      // The player's engine, else the first one.
      if (heard.engine && (!heardEngine || c->gameObject()->tag == kPlayerTag)) {
        heardEngine = true;
        s.engineRunning = heard.engineRunning;
        s.rpm = heard.rpm;
      }
    }
    if (const auto* source = dynamic_cast<const SoundSource*>(c); source && source->playing && source->enabled) {
      // A NaN would pass straight through std::clamp, so any non-finite volume counts as silence.
      const float volume = std::isfinite(source->volume) ? std::clamp(source->volume, 0.0f, 1.0f) : 0.0f;
      if (source->sound == SoundSource::kWater) s.water = true;
      // Hums add up but stop at full: 0.7 and 0.5 give 1, not 1.2.
      if (source->sound == SoundSource::kEngineHum) s.hum = std::min(1.0f, s.hum + volume);
      if (source->sound == SoundSource::kHorn) s.horn = std::max(s.horn, volume);
      if (source->sound == SoundSource::kRadioCall) s.radioCall = true;
      if (source->sound == SoundSource::kChime) s.chime = true;
    }
  }
  return s;
}

SoundOutput::~SoundOutput() {
  // Closing the device stops the callback before mixer_, which it renders from, is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

std::string SoundOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no sound: ") + SDL_GetError();
  SDL_AudioSpec want{}, got{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SoundOutput::Callback;
  // The callback keeps this address, so the object must not move while the device is open.
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!device_) return std::string("no sound device: ") + SDL_GetError();
  // SDL opens a device paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return "";
}

void SoundOutput::Callback(void* self, Uint8* stream, int bytes) {
  // A stereo float frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
  static_cast<SoundOutput*>(self)->mixer_.Render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void SoundOutput::Update(Engine& engine) {
  const SoundSettings& settings = engine.RunState<SoundSettings>();
  mixer_.SetMasterVolume(settings.masterVolume);
  mixer_.SetKindVolumes(settings.sirenVolume, settings.engineVolume, settings.effectsVolume);
  Scene* scene = engine.scene();
  // Without a scene the defaults go out, which silences whatever the last one left sounding.
  SceneSounds s = scene ? ListenTo(*scene) : SceneSounds{};
  mixer_.SetSiren(s.siren, s.sirenYelp);
  mixer_.SetEngine(s.engineRunning, s.rpm);
  mixer_.SetWater(s.water);
  mixer_.SetHum(s.hum);
  mixer_.SetHorn(s.horn);
  mixer_.SetCues(s.radioCall, s.chime);
}

}  // namespace ll
