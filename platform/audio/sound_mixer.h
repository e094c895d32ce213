// The game's small software mixer: a synthesised siren wail or yelp, an engine note that follows the revs,
// running water, the hum of other engines, a horn, a button click and the one-shot cues (a radio
// call, a chime), under one master volume. It only makes samples; the window
// backend hands them to the sound device (headless runs open none). Parameters are set on the
// main thread and read by the device's thread, so each is a single atomic value.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio/sound_cues.h"

namespace ll {

class SoundMixer {
 public:
  explicit SoundMixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}

  // --- Main thread
  // The siren on or off, sounding the wail or (`yelp`) the quick yelp.
  void SetSiren(bool on, bool yelp = false) {
    siren_ = on ? 1.0f : 0.0f;
    yelp_ = yelp;
  }
  // Revs per minute of the player's engine; 0 (or a stopped engine) is silence.
  void SetEngine(bool running, float rpm) { rpm_ = running ? rpm : 0.0f; }
  void SetWater(bool on) { water_ = on ? 1.0f : 0.0f; }
  // Other vehicles' engines going by, and a horn: each 0 (silent) to 1 (clamped).
  void SetHum(float level) { hum_ = Level(level); }
  void SetHorn(float level) { horn_ = Level(level); }
  void Click() { clicks_.fetch_add(1); }
  // The one-shot cues (SoundCue): each plays once from its start when switched on.
  void SetCues(bool radioCall, bool chime) {
    radioCall_ = radioCall;
    chime_ = chime;
  }
  // 0 (mute) to 1 (full); values outside are clamped.
  void SetMasterVolume(float volume);
  float masterVolume() const { return master_; }
  // Each kind of sound under the master, 0 to 1 (clamped): the siren, the engine, the effects
  // (water, horns, clicks and the cues).
  void SetKindVolumes(float siren, float engine, float effects);

  // --- Sound thread
  // Fills `frames` stereo frames of interleaved floats in -1..1.
  void Render(float* out, int frames);

  int sampleRate() const { return sampleRate_; }

 private:
  static float Level(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads as silence

  int sampleRate_;
  std::atomic<float> siren_{0}, rpm_{0}, water_{0}, hum_{0}, horn_{0}, master_{1};
  std::atomic<float> sirenVolume_{1}, engineVolume_{1}, effectsVolume_{1};
  std::atomic<int> clicks_{0};
  std::atomic<bool> yelp_{false}, radioCall_{false}, chime_{false};
  // Sound-thread state: oscillator phases, smoothed gains, the noise filter, the click's tail.
  double time_ = 0;
  float sirenPhase_ = 0, enginePhase_ = 0, engineSub_ = 0;
  float sirenGain_ = 0, engineGain_ = 0, waterGain_ = 0, engineFreq_ = 0;
  float humGain_ = 0, humPhase_ = 0, humSub_ = 0, hornGain_ = 0, hornLow_ = 0, hornHigh_ = 0;
  float waterLow_ = 0, waterBand_ = 0;
  uint32_t noise_ = 0x12345678u;
  int clicksPlayed_ = 0;
  float clickLeft_ = 0, clickPhase_ = 0;
  SoundCue radioCue_{SoundCue::Kind::RadioCall}, chimeCue_{SoundCue::Kind::Chime};
};

}  // namespace ll
