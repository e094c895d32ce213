// The cues' patterns.
#include "platform/audio/sound_cues.h"

#include <cmath>

namespace ll {

namespace {

constexpr float kTwoPi = 6.2831853f;
// The radio call: two rising beeps, then blips like words over a radio.
constexpr float kBeepSeconds = 0.16f, kBeepGap = 0.04f, kBeepLowHz = 1046, kBeepHighHz = 1318;
constexpr float kPatterFrom = 0.45f, kPatterTo = 1.9f;
constexpr float kSyllableSeconds = 0.11f;  // a syllable and its gap
constexpr float kVoiceLowHz = 170, kVoiceSpanHz = 150;
constexpr float kRadioLevel = 0.5f;
// The chime: a high bell, then a lower one.
constexpr float kChimeHighHz = 1318, kChimeLowHz = 988, kChimeSecond = 0.28f, kChimeDecay = 5.5f, kChimeSeconds = 1.3f;
constexpr float kChimeLevel = 0.6f;

// A number from 0 to 1 that stays the same for a whole syllable.
float SyllableNoise(int n) {
  uint32_t x = uint32_t(n) * 2654435761u + 0x9e3779b9u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return float(x & 0xffff) / 65535.0f;
}

}  // namespace

float SoundCue::length() const { return kind_ == Kind::RadioCall ? kPatterTo : kChimeSeconds; }

float SoundCue::Next(bool on, float dt) {
  if (on && !wasOn_) t_ = 0, phase_ = 0;
  wasOn_ = on;
  if (!on || t_ >= length()) return 0;
  const float s = kind_ == Kind::RadioCall ? Radio(dt) : Chime(dt);
  t_ += dt;
  return s;
}

float SoundCue::Radio(float dt) {
  float hz = 0, gain = 0;
  bool voiced = false;
  if (t_ < kBeepSeconds) {
    hz = kBeepLowHz, gain = 0.6f;
  } else if (t_ >= kBeepSeconds + kBeepGap && t_ < 2 * kBeepSeconds + kBeepGap) {
    hz = kBeepHighHz, gain = 0.6f;
  } else if (t_ >= kPatterFrom) {
    const float into = (t_ - kPatterFrom) / kSyllableSeconds;
    const int syllable = int(into);
    const float within = into - float(syllable);
    // Most syllables sound for most of their time; now and then one is a pause between words.
    const bool pause = SyllableNoise(syllable * 7 + 3) < 0.18f;
    if (!pause && within < 0.75f) {
      hz = kVoiceLowHz + kVoiceSpanHz * SyllableNoise(syllable);
      gain = std::sin(3.14159265f * within / 0.75f);
      voiced = true;
    }
  }
  if (hz <= 0) return 0;
  phase_ = std::fmod(phase_ + hz * dt, 1.0f);
  // A voice is a buzz rich in overtones, thinned as a radio thins it; a beep is a pure tone.
  const float wave = voiced ? (phase_ < 0.35f ? 0.8f : -0.43f) * 0.7f + std::sin(kTwoPi * phase_ * 3) * 0.3f
                            : std::sin(kTwoPi * phase_);
  return wave * gain * kRadioLevel;
}

float SoundCue::Chime(float dt) {
  const bool second = t_ >= kChimeSecond;
  const float since = second ? t_ - kChimeSecond : t_;
  const float hz = second ? kChimeLowHz : kChimeHighHz;
  phase_ = std::fmod(phase_ + hz * dt, 1.0f);
  // A bell: its note and a soft octave, dying away.
  const float bell = std::sin(kTwoPi * phase_) * 0.8f + std::sin(kTwoPi * std::fmod(phase_ * 2, 1.0f)) * 0.2f;
  return bell * std::exp(-kChimeDecay * since) * kChimeLevel;
}

}  // namespace ll
