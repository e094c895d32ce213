// What a shift shows and sounds: its objects (wired in the Shift's fields) shown and hidden as
// the call goes, the offer's text, the shift's line of time, calls and cash, the notice line, the
// summary panel, the pause overlay's shift buttons, and the dispatcher's tone and the arrival
// chime, each played for a while. The offer and the notice give way to a panel standing in
// their place (the job board's, the wash's, the fuel station's).
#pragma once

#include <string>

#include "game/shift/call_life.h"

namespace ll {

class Shift;
class ObjectRef;
struct ShiftTally;

class ShiftScreen {
 public:
  explicit ShiftScreen(const Shift& shift) : shift_(shift) {}

  // Everything of the shift hidden, as a drive opens.
  void HideAll();
  // The call's objects as its stage has them: the offer (muted while a board job runs), the
  // patient and the stop beside them, "Load the patient" once the vehicle stands there, the bay.
  void ShowCall(const CallLife& life, bool boardJobRuns, bool besidePatient);
  // The line of time, calls and cash, shown while the shift runs.
  void ShowShiftLine(bool running, float secondsLeft, const ShiftTally& tally);
  void ShowShiftButtons(bool running);
  void ShowSummary(const std::string& text);
  void HideSummary();
  // A line saying what just happened, shown for a while.
  void Notice(const std::string& text);
  void Tone();
  void Chime();
  // The notice's and the sounds' time runs down.
  void Tick(float dt);

 private:
  void Play(const ObjectRef& source, float seconds, float& left);

  const Shift& shift_;
  float noticeLeft_ = 0, toneLeft_ = 0, chimeLeft_ = 0;
  // The figures the shift's line was last written with: it is rebuilt only when they change.
  int shownSecond_ = -1, shownCalls_ = -1, shownCash_ = -1;
};

}  // namespace ll
