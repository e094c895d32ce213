// Synthesising the game's sounds.
#include "platform/audio/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

constexpr float kTwoPi = 6.2831853f;
// The wail sweeps between these pitches over one cycle, as a rescue siren does.
constexpr float kSirenLowHz = 650, kSirenHighHz = 1500, kSirenCycleSeconds = 3.2f;
constexpr float kSirenLevel = 0.22f;
// The yelp sweeps the same pitches up and down several times a second.
constexpr float kYelpCycleSeconds = 0.3f;
// A four-stroke engine fires twice per turn of the crank; the note is that rate and an octave
// below for body.
constexpr float kEngineIdleHz = 28, kEngineLevel = 0.18f, kEngineRpmToHz = 1.0f / 30.0f;
constexpr float kWaterLevel = 0.25f;
// Other engines: a low, soft note with a slow beat, as a street of cars idling and pulling away.
constexpr float kHumHz = 42, kHumBeatHz = 0.9f, kHumLevel = 0.1f;
// A car horn: two reedy tones a third apart.
constexpr float kHornLowHz = 392, kHornHighHz = 494, kHornLevel = 0.2f;
constexpr float kClickSeconds = 0.03f, kClickHz = 1900, kClickLevel = 0.35f;
// How fast gains follow their targets, per second: quick enough to feel immediate, slow enough
// not to click.
constexpr float kGainRate = 12;

float Approach(float from, float to, float rate, float dt) { return from + (to - from) * std::min(1.0f, rate * dt); }

}  // namespace

void SoundMixer::SetMasterVolume(float volume) { master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }

void SoundMixer::SetKindVolumes(float siren, float engine, float effects) {
  auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
  sirenVolume_ = level(siren);
  engineVolume_ = level(engine);
  effectsVolume_ = level(effects);
}

void SoundMixer::Render(float* out, int frames) {
  const float dt = 1.0f / float(sampleRate_);
  const float siren = siren_, rpm = rpm_, water = water_, hum = hum_, horn = horn_, master = master_;
  const float sirenVolume = sirenVolume_, engineVolume = engineVolume_, effectsVolume = effectsVolume_;
  const float sirenCycle = yelp_ ? kYelpCycleSeconds : kSirenCycleSeconds;
  const bool radioCall = radioCall_, chime = chime_;
  int clicks = clicks_.load();
  if (clicks != clicksPlayed_) {
    clicksPlayed_ = clicks;
    clickLeft_ = kClickSeconds;
    clickPhase_ = 0;
  }
  for (int i = 0; i < frames; ++i) {
    time_ += dt;
    sirenGain_ = Approach(sirenGain_, siren, kGainRate, dt);
    engineGain_ = Approach(engineGain_, rpm > 0 ? 1.0f : 0.0f, kGainRate, dt);
    waterGain_ = Approach(waterGain_, water, kGainRate, dt);
    humGain_ = Approach(humGain_, hum, kGainRate, dt);
    hornGain_ = Approach(hornGain_, horn, kGainRate, dt);
    engineFreq_ = Approach(engineFreq_, std::max(kEngineIdleHz, rpm * kEngineRpmToHz), kGainRate, dt);

    float sweep = 0.5f - 0.5f * std::cos(kTwoPi * float(std::fmod(time_, double(sirenCycle))) / sirenCycle);
    sirenPhase_ = std::fmod(sirenPhase_ + (kSirenLowHz + (kSirenHighHz - kSirenLowHz) * sweep) * dt, 1.0f);
    float wail = std::sin(kTwoPi * sirenPhase_) * 0.8f + (sirenPhase_ < 0.5f ? 0.2f : -0.2f);

    enginePhase_ = std::fmod(enginePhase_ + engineFreq_ * dt, 1.0f);
    engineSub_ = std::fmod(engineSub_ + engineFreq_ * 0.5f * dt, 1.0f);
    float note = (2 * enginePhase_ - 1) * 0.5f + std::sin(kTwoPi * engineSub_) * 0.5f;

    noise_ = noise_ * 1664525u + 1013904223u;
    float white = float(noise_ >> 8) / float(1u << 24) * 2 - 1;
    waterLow_ += (white - waterLow_) * 0.25f;       // soften the hiss
    waterBand_ += (waterLow_ - waterBand_) * 0.02f;  // and take out the rumble
    float splash = (waterLow_ - waterBand_) * (0.8f + 0.2f * std::sin(kTwoPi * 0.7f * float(time_)));

    humPhase_ = std::fmod(humPhase_ + kHumHz * dt, 1.0f);
    humSub_ = std::fmod(humSub_ + kHumHz * 1.5f * dt, 1.0f);
    float rumble = ((2 * humPhase_ - 1) * 0.6f + std::sin(kTwoPi * humSub_) * 0.4f) *
                   (0.75f + 0.25f * std::sin(kTwoPi * kHumBeatHz * float(time_)));

    hornLow_ = std::fmod(hornLow_ + kHornLowHz * dt, 1.0f);
    hornHigh_ = std::fmod(hornHigh_ + kHornHighHz * dt, 1.0f);
    float honk = ((hornLow_ < 0.5f ? 0.5f : -0.5f) + (hornHigh_ < 0.5f ? 0.5f : -0.5f)) * 0.8f +
                 std::sin(kTwoPi * hornLow_) * 0.2f;

    float click = 0;
    if (clickLeft_ > 0) {
      clickPhase_ = std::fmod(clickPhase_ + kClickHz * dt, 1.0f);
      click = std::sin(kTwoPi * clickPhase_) * (clickLeft_ / kClickSeconds) * kClickLevel;
      clickLeft_ -= dt;
    }
    float mix = wail * sirenGain_ * kSirenLevel * sirenVolume +
                (note * engineGain_ * kEngineLevel + rumble * humGain_ * kHumLevel) * engineVolume +
                (splash * waterGain_ * kWaterLevel * 4 + honk * hornGain_ * kHornLevel + click +
                 radioCue_.Next(radioCall, dt) + chimeCue_.Next(chime, dt)) *
                    effectsVolume;
    float sample = std::clamp(mix * master, -1.0f, 1.0f);
    out[2 * i] = out[2 * i + 1] = sample;
  }
}

}  // namespace ll
