// A shift of calls: from "Start a shift" until its time is up, a dispatcher offers one call after
// another, each at a new spot on a sidewalk of the city, urgent or routine. An accepted call is
// driven like a job: to the patient, "Load the patient" beside them, then into the shift's own bay
// at the hospital, where it is rated by the patient's condition and paid by the wallet's PayCall.
// A call is never taken while a board job runs, and taking a board job hands a running call back
// unpaid. The shift ends with a summary; its counts go to "shiftBest", "shiftsDone", "callsDone".
//
// The Shift keeps the shift's clock and composes the rest: the dispatcher (call_dispatcher.h),
// the call's life (call_life.h), what it shows and sounds (shift_screen.h), its tally and summary
// (shift_summary.h) and its keys (shift_keys.h).
#pragma once

#include <string>

#include "game/driving/call_keys.h"
#include "game/shift/call_dispatcher.h"
#include "game/shift/call_life.h"
#include "game/shift/shift_screen.h"
#include "game/shift/shift_summary.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class Shift : public Component {
 public:
  enum class State { Off, Waiting, Offered, ToPatient, ToHospital, Summary };
  static constexpr const char* kAcceptKey = call_keys::kAccept;
  static constexpr const char* kLoadKey = call_keys::kLoad;
  static constexpr int kShortestShift = 1, kLongestShift = 60;  // minutes a shift may be asked for

  // Tuning, in game seconds, metres and dollars.
  float firstCallSeconds = 6;                    // from the start to the first call
  float gapMinSeconds = 12, gapMaxSeconds = 30;  // from one call's end to the next call
  float offerSeconds = 45;                       // an offer not taken by then goes to another crew
  float loadReach = 7;                           // the vehicle stands this near the patient to load them
  float loadSpeedKmh = 5;                        // and at most this fast
  int payBase = 40;                              // every delivered call
  float payPerKm = 150;                          // by the road from the patient to the hospital
  int payPerStar = 20;                           // by the rating
  float noticeSeconds = 5;                       // a notice line stays this long
  float toneSeconds = 2.0f;                      // the dispatcher's tone and blips
  float chimeSeconds = 1.2f;                     // the arrival chime

  ObjectRef CallPatient;  // the waiting patient, shown from the accept until the load
  ObjectRef CallStop;     // where the vehicle stops beside them: the way there ends here
  ObjectRef Bay;          // the shift's hospital bay, its volume with a ShiftBay
  ObjectRef CallPanel;    // the offer: CallText and AcceptButton
  ObjectRef CallText;
  ObjectRef AcceptButton;
  ObjectRef LoadButton;    // "Load the patient", shown beside the patient
  ObjectRef ShiftLine;     // time left, calls and cash of the shift
  ObjectRef Notice;        // a line that says what just happened
  ObjectRef SummaryPanel;  // the end: SummaryText and its close button
  ObjectRef SummaryText;
  ObjectRef StartTenButton;  // the pause overlay's "Start a shift" buttons, shown with no shift
  ObjectRef StartTwentyButton;
  ObjectRef EndButton;     // and its "End the shift", shown while one runs
  ObjectRef DispatchTone;  // sound sources: the dispatcher's tone, the arrival chime
  ObjectRef ArrivalChime;
  // Readout: what the guidance line names while a call runs ("Urgent call: patient at 24 North
  // Street"); the guidance reads it by name, as it finds the call's target by its tag.
  std::string guideLabel;

  void Start() override;
  void Update() override;

  // "Start a shift" of that many minutes of play (10 or 20 from the buttons); nothing while a
  // shift runs or for a length outside kShortestShift..kLongestShift.
  void StartShift(int minutes);
  // Ends the shift now: a running call goes back unpaid, the summary shows.
  void EndShift();
  void AcceptCall();
  void LoadPatient();
  void CloseSummary();
  // The bay's volume: the player's vehicle came in.
  void ArriveAtBay();

  // Off, waiting for a call, a call offered or under way, or the summary at the end.
  State state() const;
  bool running() const { return phase_ == Phase::Running; }
  float elapsed() const { return elapsed_; }
  float secondsLeft() const;
  // The call offered or under way (or the last one), numbered in the shift.
  const CallLife& call() const { return call_; }
  // The calls delivered in this shift, their stars and their pay.
  const ShiftTally& tally() const { return tally_; }
  // What a delivered call pays: the base, the road's kilometres, the stars.
  int Pay(float metres, int stars) const;

  // Also adds the dump's "shift": {"state", "call", "address", "priority", "elapsed", ...}.
  static void Register(Registry& registry);

 private:
  enum class Phase { Off, Running, Summary };

  void Offer();
  void Finish();
  void UpdateCall(float dt);

  Phase phase_ = Phase::Off;
  float length_ = 0, elapsed_ = 0;
  CallDispatcher dispatcher_;
  CallLife call_;
  ShiftTally tally_;
  ShiftScreen screen_{*this};
};

const char* ShiftStateName(Shift::State state);

}  // namespace ll
