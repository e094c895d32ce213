// Short sounds that play once from their start each time they are switched on: a radio call (a
// two-note tone, then a patter of blips at the pace and pitch of speech, with no recorded voice)
// and a chime (two soft bell notes). Made sample by sample on the sound thread.
#pragma once

#include <cstdint>

namespace ll {

class SoundCue {
 public:
  enum class Kind { RadioCall, Chime };
  explicit SoundCue(Kind kind) : kind_(kind) {}

  // The next sample, -1..1 before the level: `on` is whether the cue is asked for now; it starts
  // over when `on` turns true, plays its pattern once, and is silent once the pattern is over or
  // `on` turns false.
  float Next(bool on, float dt);

  // Seconds the pattern lasts.
  float length() const;

 private:
  float Radio(float dt);
  float Chime(float dt);

  Kind kind_;
  bool wasOn_ = false;
  float t_ = 1e9f;  // seconds since the start; far past the end while silent
  float phase_ = 0;
};

}  // namespace ll
