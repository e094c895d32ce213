// Showing the shift: only its own objects change, and each only when it must.
#include "game/shift/shift_screen.h"

#include <algorithm>
#include <cmath>

#include "game/shift/shift.h"
#include "game/shift/shift_summary.h"
#include "platform/audio/sound_source.h"
#include "platform/core/game_object.h"

namespace ll {

namespace {

// Turns the shift's state into visible objects, text and sound. Show and SetText skip an unset
// reference and write only on a difference, so the shift can call the ShiftScreen methods every
// frame. Calls, the shift line and the buttons follow the state passed in, while notices and
// sounds are started once and ended by Tick, which therefore has to run every frame.
void Show(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void SetText(const ObjectRef& ref, const std::string& text) {
  if (GameObject* o = ref.get(); o && o->ui && o->ui->text != text) o->ui->text = text;
}

// Whether another element of the same parent, in the very place of `ref`'s, is shown: the
// places of the job board's panels and of the pick button are taken in turns.
bool PlaceTaken(const ObjectRef& ref) {
  const GameObject* mine = ref.get();
  // An element with no parent or no ui has no rival. Below, the places must match exactly: a
  // sibling that merely overlaps does not count.
  if (!mine || !mine->ui || !mine->parent()) return false;
  for (const GameObject* other : mine->parent()->children())
    if (other != mine && other->activeSelf() && other->ui && other->ui->anchor == mine->ui->anchor &&
        other->ui->offset == mine->ui->offset && other->ui->size == mine->ui->size)
      return true;
  return false;
}

void SetPlaying(const ObjectRef& source, bool playing) {
  if (GameObject* o = source.get())
    if (auto* sound = o->GetComponent<SoundSource>()) sound->playing = playing;
}

std::string Clock(float seconds) {
  // Rounded up, so 0:00 never shows while time is left: 0.4 gives 0:01 and 64.2 gives 1:05.
  const int s = std::max(0, int(std::ceil(seconds)));
  const std::string ss = std::to_string(s % 60);
  return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

void ShiftScreen::HideAll() {
  const Shift& s = shift_;
  // The start and end buttons are left out because Shift::Update sets them every frame.
  for (const ObjectRef* r :
       {&s.CallPatient, &s.CallStop, &s.Bay, &s.CallPanel, &s.LoadButton, &s.ShiftLine, &s.Notice, &s.SummaryPanel})
    Show(*r, false);
}

void ShiftScreen::ShowCall(const CallLife& life, bool boardJobRuns, bool besidePatient) {
  const Shift& s = shift_;
  const CallLife::Stage stage = life.stage();
  const bool offered = stage == CallLife::Stage::Offered;
  if (offered) {
    SetText(s.CallText, life.OfferText(boardJobRuns));
    // The button stays visible but muted during a board job, when AcceptCall would refuse anyway.
    if (GameObject* b = s.AcceptButton.get(); b && b->ui) b->ui->muted = boardJobRuns;
  }
  // Asked on every call, so the panel gives way to a board panel and returns once the place is
  // free.
  Show(s.CallPanel, offered && !PlaceTaken(s.CallPanel));
  Show(s.CallPatient, stage == CallLife::Stage::ToPatient);
  Show(s.CallStop, stage == CallLife::Stage::ToPatient);
  Show(s.LoadButton, stage == CallLife::Stage::ToPatient && besidePatient);
  Show(s.Bay, stage == CallLife::Stage::ToHospital);
}

void ShiftScreen::ShowShiftLine(bool running, float secondsLeft, const ShiftTally& tally) {
  Show(shift_.ShiftLine, running);
  if (!running) {
    shownSecond_ = -1;  // the next shift's line is written afresh
    return;
  }
  // Rounded as Clock rounds, so the text is rebuilt only when it would read differently: 599.4 and
  // 599.1 both give 600. Stars are not compared, as the line does not show them.
  const int second = int(std::ceil(secondsLeft));
  if (second == shownSecond_ && tally.calls == shownCalls_ && tally.cash == shownCash_) return;
  shownSecond_ = second, shownCalls_ = tally.calls, shownCash_ = tally.cash;
  const std::string time = secondsLeft > 0 ? "Shift " + Clock(secondsLeft) + " left" : "Shift over:\nfinish this call";
  SetText(shift_.ShiftLine,
          time + "\n" + Plural(tally.calls, "call", "calls") + " \u00b7 " + std::to_string(tally.cash) + "$");
}

void ShiftScreen::ShowShiftButtons(bool running) {
  Show(shift_.StartTenButton, !running);
  Show(shift_.StartTwentyButton, !running);
  Show(shift_.EndButton, running);
}

void ShiftScreen::ShowSummary(const std::string& text) {
  SetText(shift_.SummaryText, text);
  Show(shift_.SummaryPanel, true);
}

void ShiftScreen::HideSummary() { Show(shift_.SummaryPanel, false); }

// A new notice replaces the one on show and restarts its time.
void ShiftScreen::Notice(const std::string& text) {
  SetText(shift_.Notice, text);
  Show(shift_.Notice, true);
  noticeLeft_ = shift_.noticeSeconds;
}

void ShiftScreen::Tone() { Play(shift_.DispatchTone, shift_.toneSeconds, toneLeft_); }

void ShiftScreen::Chime() { Play(shift_.ArrivalChime, shift_.chimeSeconds, chimeLeft_); }

void ShiftScreen::Play(const ObjectRef& source, float seconds, float& left) {
  GameObject* o = source.get();
  // Without a sound source the timer is left alone, so Tick has nothing to stop.
  if (!o || !o->GetComponent<SoundSource>()) return;
  SetPlaying(source, true);
  left = seconds;
}

void ShiftScreen::Tick(float dt) {
  // A notice whose place is taken is dropped for good, not brought back later.
  if (noticeLeft_ > 0 && ((noticeLeft_ -= dt) <= 0 || PlaceTaken(shift_.Notice))) {
    noticeLeft_ = 0;
    Show(shift_.Notice, false);
  }
  // The pairs hold pointers so that the countdown reaches the members themselves. A timer at 0 or
  // below is skipped, so each sound is stopped once.
  for (auto [source, left] : {std::pair{&shift_.DispatchTone, &toneLeft_}, {&shift_.ArrivalChime, &chimeLeft_}})
    if (*left > 0 && (*left -= dt) <= 0) SetPlaying(*source, false);
}

}  // namespace ll
