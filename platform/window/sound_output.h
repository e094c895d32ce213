// The sound device: opens SDL audio for the mixer and, every frame, tells the mixer what the scene
// sounds like (any siren on, the player's revs, a wash's water running). Heard through the sound
// sources and the sound makers' role (platform/audio), so the window needs no game or vehicle
// headers.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/audio/sound_mixer.h"

namespace ll {

class Engine;
class Scene;

// What the scene asks to hear this frame.
struct SceneSounds {
  bool siren = false;
  bool sirenYelp = false;  // the siren sounds the yelp, not the wail
  bool engineRunning = false;
  float rpm = 0;
  bool water = false;
  float hum = 0;   // the engines going by, added up (0 to 1)
  float horn = 0;  // the loudest horn (0 to 1)
  bool radioCall = false, chime = false;  // the cues asked for (each plays once from its start)
};
SceneSounds ListenTo(const Scene& scene);

class SoundOutput {
 public:
  ~SoundOutput();
  // Opens the default device; returns an error text (the game then plays silent), or "".
  std::string Open();
  void Update(Engine& engine);
  SoundMixer& mixer() { return mixer_; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  SoundMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace ll
