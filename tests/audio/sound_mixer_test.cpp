// The mixer's sounds, read as samples: silence when nothing plays, a siren that wails (or yelps)
// between its pitches, an engine note that rises with the revs, other engines' hum and a horn, and the
// master volume over all of it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/sound_mixer.h"

namespace ll {

namespace {

constexpr int kRate = 48000;

// Mixes `seconds` and gives the left channel.
std::vector<float> Play(SoundMixer& m, float seconds) {
  std::vector<float> out(size_t(seconds * kRate) * 2);
  m.Render(out.data(), int(out.size() / 2));
  std::vector<float> left(out.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
  return left;
}

float Rms(const std::vector<float>& s, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
  return float(std::sqrt(sum / double(s.size() - from)));
}

// The pitch of a stretch of samples from its upward zero crossings.
float Pitch(const std::vector<float>& s, size_t from, size_t count) {
  int crossings = 0;
  for (size_t i = from + 1; i < from + count; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  return float(crossings) * kRate / float(count);
}

}  // namespace

TEST(SoundMixer, NothingOnIsSilence) {
  SoundMixer m(kRate);
  EXPECT_EQ(Rms(Play(m, 0.2f)), 0.0f);
  m.SetEngine(false, 3000);  // a stopped engine makes no note whatever its revs read
  EXPECT_LT(Rms(Play(m, 0.5f), kRate / 4), 1e-4f);
}

TEST(SoundMixer, TheSirenWailsBetweenItsPitchesAndStops) {
  SoundMixer m(kRate);
  m.SetSiren(true);
  std::vector<float> s = Play(m, 3.2f);  // one whole cycle of the wail
  EXPECT_GT(Rms(s, kRate / 2), 0.05f);
  float low = 1e9f, high = 0;
  for (size_t at = kRate / 2; at + kRate / 10 < s.size(); at += kRate / 10) {
    float p = Pitch(s, at, kRate / 10);
    low = std::min(low, p), high = std::max(high, p);
  }
  EXPECT_GT(low, 550);
  EXPECT_LT(high, 1600);
  EXPECT_GT(high - low, 500) << "the pitch should sweep";
  m.SetSiren(false);
  EXPECT_LT(Rms(Play(m, 1.0f), kRate / 2), 1e-3f);
}

TEST(SoundMixer, TheEngineNoteRisesWithTheRevs) {
  SoundMixer idle(kRate), revving(kRate);
  idle.SetEngine(true, 900);
  revving.SetEngine(true, 5400);
  std::vector<float> a = Play(idle, 1.0f), b = Play(revving, 1.0f);
  EXPECT_GT(Rms(a, kRate / 2), 0.02f);
  EXPECT_GT(Pitch(b, kRate / 2, kRate / 2), 3 * Pitch(a, kRate / 2, kRate / 2));
}

TEST(SoundMixer, MasterVolumeScalesEverythingAndClampsItsRange) {
  SoundMixer full(kRate), half(kRate), mute(kRate);
  for (SoundMixer* m : {&full, &half, &mute}) {
    m->SetSiren(true);
    m->SetWater(true);
  }
  half.SetMasterVolume(0.5f);
  mute.SetMasterVolume(-3);
  EXPECT_EQ(mute.masterVolume(), 0.0f);
  full.SetMasterVolume(7);
  EXPECT_EQ(full.masterVolume(), 1.0f);
  float f = Rms(Play(full, 1.0f), kRate / 2), h = Rms(Play(half, 1.0f), kRate / 2);
  EXPECT_NEAR(h / f, 0.5f, 0.05f);
  EXPECT_EQ(Rms(Play(mute, 1.0f)), 0.0f);
}

// The yelp sweeps the wail's pitches several times in the time the wail barely moves.
TEST(SoundMixer, TheYelpSweepsItsPitchesQuickly) {
  auto range = [](bool yelp) {
    SoundMixer m(kRate);
    m.SetSiren(true, yelp);
    std::vector<float> s = Play(m, 0.6f);
    float low = 1e9f, high = 0;
    for (size_t at = kRate * 3 / 10; at + kRate / 50 < s.size(); at += kRate / 50) {
      float p = Pitch(s, at, kRate / 50);
      low = std::min(low, p), high = std::max(high, p);
    }
    return high - low;
  };
  EXPECT_GT(range(true), 500);
  EXPECT_LT(range(false), 300);
}

// Other engines hum low and quietly, the horn sounds its two tones above them, and each stops;
// a level out of range is clamped, one that is not a number is silence.
TEST(SoundMixer, TheHumIsLowAndQuietTheHornHigherAndEachStops) {
  SoundMixer hum(kRate), horn(kRate), siren(kRate), odd(kRate);
  hum.SetHum(1);
  horn.SetHorn(1);
  siren.SetSiren(true);
  std::vector<float> h = Play(hum, 1.0f), k = Play(horn, 1.0f), w = Play(siren, 1.0f);
  EXPECT_GT(Rms(h, kRate / 2), 0.01f);
  EXPECT_LT(Rms(h, kRate / 2), Rms(w, kRate / 2));
  EXPECT_LT(Pitch(h, kRate / 2, kRate / 2), 150);
  const float hornPitch = Pitch(k, kRate / 2, kRate / 2);
  EXPECT_GT(hornPitch, 300);
  EXPECT_LT(hornPitch, 1100);
  for (SoundMixer* m : {&hum, &horn}) {
    m->SetHum(0);
    m->SetHorn(0);
    EXPECT_LT(Rms(Play(*m, 1.0f), kRate / 2), 1e-3f);
  }
  odd.SetHum(std::nanf(""));
  odd.SetHorn(-2);
  EXPECT_EQ(Rms(Play(odd, 0.5f)), 0.0f);
  odd.SetHorn(9);
  EXPECT_NEAR(Rms(Play(odd, 1.0f), kRate / 2), Rms(k, kRate / 2), 0.01f);
}

TEST(SoundMixer, AClickIsShortAndOnlyOnce) {
  SoundMixer m(kRate);
  m.Click();
  std::vector<float> s = Play(m, 0.2f);
  EXPECT_GT(Rms(std::vector<float>(s.begin(), s.begin() + kRate / 50)), 0.05f);
  EXPECT_EQ(Rms(s, kRate / 10), 0.0f);
  EXPECT_EQ(Rms(Play(m, 0.1f)), 0.0f);
}

// The radio call and the chime each play once from their start when switched on (the tone's beeps
// high, the patter after them at a voice's pitch), fall silent though left on, start over when
// switched on again, and sound under the effects volume.
TEST(SoundMixer, TheCuesPlayOnceEachTimeTheyAreSwitchedOnUnderTheEffectsVolume) {
  SoundMixer radio(kRate), chime(kRate), quiet(kRate);
  radio.SetCues(true, false);
  chime.SetCues(false, true);
  std::vector<float> r = Play(radio, 3.0f), c = Play(chime, 2.0f);
  EXPECT_GT(Pitch(r, 0, kRate / 8), 900);                                                         // the first beep
  EXPECT_GT(Rms(std::vector<float>(r.begin() + kRate / 2, r.begin() + kRate * 18 / 10)), 0.05f);  // the patter
  EXPECT_LT(Pitch(r, kRate / 2, kRate * 13 / 10), 600);
  EXPECT_EQ(Rms(r, kRate * 2), 0.0f);  // over, though still switched on
  EXPECT_GT(Rms(std::vector<float>(c.begin(), c.begin() + kRate / 2)), 0.05f);
  EXPECT_EQ(Rms(c, kRate * 3 / 2), 0.0f);
  radio.SetCues(false, false);
  Play(radio, 0.1f);
  radio.SetCues(true, false);
  EXPECT_NEAR(Rms(Play(radio, 0.3f)), Rms(std::vector<float>(r.begin(), r.begin() + kRate * 3 / 10)), 1e-3f);
  quiet.SetKindVolumes(1, 1, 0.25f);
  quiet.SetCues(true, false);
  EXPECT_NEAR(Rms(Play(quiet, 0.3f)), 0.25f * Rms(std::vector<float>(r.begin(), r.begin() + kRate * 3 / 10)), 1e-3f);
}

}  // namespace ll
