// The shift: its clock, and each call's way from the dispatcher's offer to the bay, paid by the
// wallet. Only its own objects, volumes and keys change; the board's jobs, their keys and their
// rewards are the dispatcher's and the drop-off's alone.
#include "game/shift/shift.h"

#include <algorithm>
#include <cmath>

#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "game/shift/shift_request.h"
#include "game/state/wallet/cash.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

// Two states are nested here: phase_ says whether a shift is off, running or summed up, and the
// stage of call_ says how far the current call has come. Update advances the clock, then
// UpdateCall draws offers, lets them lapse and reads the keys. AcceptCall, LoadPatient and
// ArriveAtBay can also be called from outside, so each checks for itself that its step is allowed.
// A delivered, lapsed or handed-back call books the next one with the dispatcher. Once time is up
// no new call is offered, but an accepted one may still be finished and paid.
constexpr float kMetresPerKm = 1000;

// The player's vehicle, or else whatever carries the player's tag (a stand-in in tests).
GameObject* PlayersVehicle(const Scene& scene) {
  GameObject* first = nullptr;
  for (GameObject* o : scene.FindAllWithTag(kPlayerTag)) {
    if (o->GetComponent<VehicleController>()) return o;
    if (!first) first = o;
  }
  return first;
}

// A scene without a Pickjob counts as having no job, so calls can still be accepted there.
bool BoardJobRuns(const Scene& scene) {
  const auto* board = scene.FindFirstOfType<Pickjob>();
  return board && board->JobInProgress();
}

// Whether the vehicle stands within `reach` of the patient, at most `kmh` fast.
bool StandsBeside(const GameObject* vehicle, const GameObject* patient, float reach, float kmh) {
  if (!vehicle || !patient) return false;
  const auto* controller = vehicle->GetComponent<VehicleController>();
  // The absolute value makes reversing count: -8 km/h is too fast for a limit of 5. A vehicle with
  // no controller or no dynamics counts as standing still.
  const float speed =
      controller && controller->dynamics() ? std::fabs(controller->dynamics()->chassis().forwardSpeedKmh()) : 0.0f;
  return FlatDistance(vehicle->position(), patient->position()) <= reach && speed <= kmh;
}

}  // namespace

// These words go into the state dump, so scripts that read it depend on them.
const char* ShiftStateName(Shift::State state) {
  switch (state) {
    case Shift::State::Waiting: return "waiting";
    case Shift::State::Offered: return "offered";
    case Shift::State::ToPatient: return "to-patient";
    case Shift::State::ToHospital: return "to-hospital";
    case Shift::State::Summary: return "summary";
    case Shift::State::Off: break;
  }
  return "off";
}

void Shift::Start() {
  // The dispatcher is set up and the screen cleared before StartShift, which books the first call
  // and shows the shift's line and notice.
  dispatcher_.Begin(scene(), engine().seed());
  screen_.HideAll();
  ShiftRequest& request = engine().RunState<ShiftRequest>();
  if (request.minutes > 0) {
    StartShift(request.minutes);
    // A single request is used up here, or the next driving scene would start a shift again.
    if (!request.everyDrive) request.minutes = 0;
  }
}

// The phase is asked first: the call's stage matters only while a shift runs, where no call means
// waiting.
Shift::State Shift::state() const {
  if (phase_ == Phase::Off) return State::Off;
  if (phase_ == Phase::Summary) return State::Summary;
  switch (call_.stage()) {
    case CallLife::Stage::Offered: return State::Offered;
    case CallLife::Stage::ToPatient: return State::ToPatient;
    case CallLife::Stage::ToHospital: return State::ToHospital;
    case CallLife::Stage::None: break;
  }
  return State::Waiting;
}

// Stays at 0 while a call is finished in overtime; the shift line words itself by that.
float Shift::secondsLeft() const { return running() ? std::max(0.0f, length_ - elapsed_) : 0.0f; }

int Shift::Pay(float metres, int stars) const {
  // Only the distance part is rounded, and negative metres or stars count as 0. With the default
  // rates, 1240 m and 3 stars give 40 + 186 + 60 = 286.
  return payBase + int(std::lround(std::max(0.0f, metres) / kMetresPerKm * payPerKm)) + payPerStar * std::max(0, stars);
}

// --- The shift's life

void Shift::StartShift(int minutes) {
  // A shift may start from the summary as well as from off; one already running is never
  // restarted.
  if (running() || minutes < kShortestShift || minutes > kLongestShift) return;
  screen_.HideSummary();
  phase_ = Phase::Running;
  length_ = float(minutes) * 60;
  elapsed_ = 0;
  // A fresh call and tally keep the last shift's numbering, stars and cash out of this one.
  call_ = {};
  tally_ = {};
  dispatcher_.CallIn(firstCallSeconds);
  screen_.ShowShiftLine(true, secondsLeft(), tally_);
  screen_.ShowShiftButtons(true);
  screen_.Notice("Shift started: " + std::to_string(minutes) + " minutes. Calls come in from the dispatcher.");
}

void Shift::EndShift() {
  // Without this test, ending twice would count the shift twice in the store.
  if (running()) Finish();
}

void Shift::Finish() {
  // An accepted call can be cut off here only through EndShift, because running out of time waits
  // for it. The record is counted before the summary is written, since the text includes it.
  call_.Drop(gameObject()->GetComponent<PatientCondition>());
  guideLabel.clear();
  phase_ = Phase::Summary;
  const ShiftRecord record = CountEndedShift(engine().store(), tally_.cash);
  screen_.ShowCall(call_, false, false);
  screen_.ShowShiftLine(false, 0, tally_);
  screen_.ShowSummary(ShiftSummaryText(tally_, record));
  screen_.ShowShiftButtons(false);
}

void Shift::CloseSummary() {
  if (phase_ != Phase::Summary) return;
  phase_ = Phase::Off;
  screen_.HideSummary();
}

// --- Calls

void Shift::Offer() {
  GameObject* bay = Bay.get();
  auto drawn = bay && CallStop.get() && CallPatient.get() ? dispatcher_.Draw(scene(), PlayersVehicle(scene()), *bay)
                                                          : std::nullopt;
  // With an object missing or no spot found, nothing is offered and another gap is waited before
  // the next try.
  if (!drawn) return dispatcher_.CallAfterGap(gapMinSeconds, gapMaxSeconds);
  // The positions are read before the draw is moved into the call. Both objects stay hidden until
  // the call is accepted.
  CallPatient.get()->SetPosition(drawn->patient);
  CallStop.get()->SetPosition(drawn->stop);
  call_.Offer(std::move(*drawn), offerSeconds);
  screen_.Tone();
}

void Shift::AcceptCall() {
  // Accept comes last because it changes the call: it must not run while a board job does.
  if (!running() || BoardJobRuns(scene()) || !call_.Accept(gameObject()->GetComponent<PatientCondition>())) return;
  guideLabel = call_.GuideLabel();
  screen_.ShowCall(call_, false, false);
}

void Shift::LoadPatient() {
  // Load is tried only once the vehicle is near and slow enough, so a refused attempt leaves the
  // call as it was.
  if (!StandsBeside(PlayersVehicle(scene()), CallPatient.get(), loadReach, loadSpeedKmh) ||
      !call_.Load(gameObject()->GetComponent<PatientCondition>()))
    return;
  guideLabel = call_.GuideLabel();
  screen_.ShowCall(call_, false, false);
  screen_.Notice("Patient on board: to the hospital's shift bay.");
}

void Shift::ArriveAtBay() {
  // The vehicle may enter the bay's volume at other times, and those entries must pay nothing.
  if (call_.stage() != CallLife::Stage::ToHospital) return;
  // The stars come first because the pay depends on them. A scene without a wallet still counts
  // and tallies the call.
  const int stars = call_.Deliver(gameObject()->GetComponent<PatientCondition>());
  const int pay = Pay(call_.call().toHospitalMetres, stars);
  if (auto* wallet = scene().FindFirstOfType<Cash>()) wallet->PayCall(pay);
  CountDeliveredCall(engine().store());
  tally_.Count(stars, pay);
  guideLabel.clear();
  screen_.ShowCall(call_, false, false);
  screen_.Chime();
  screen_.Notice("Call " + std::to_string(call_.number()) + " delivered: " + std::to_string(stars) +
                 (stars == 1 ? " star, " : " stars, ") + std::to_string(pay) + "$");
  dispatcher_.CallAfterGap(gapMinSeconds, gapMaxSeconds);
}

// --- Every frame

void Shift::UpdateCall(float dt) {
  const bool board = BoardJobRuns(scene());
  const bool timeUp = elapsed_ >= length_;
  // Done before the switch, so that the switch acts on the stage the drop leaves behind.
  if (call_.running() && board) {
    call_.Drop(gameObject()->GetComponent<PatientCondition>());
    guideLabel.clear();
    screen_.Notice("Call handed back to dispatch: you took a board job. It is not paid.");
    dispatcher_.CallAfterGap(gapMinSeconds, gapMaxSeconds);
  }
  switch (call_.stage()) {
    case CallLife::Stage::None:
      // Time is tested before the dispatcher, so no call comes in after the end. The two stages
      // after acceptance have no such test, which is what allows overtime.
      if (timeUp) return Finish();
      if (dispatcher_.Due(dt)) Offer();
      break;
    case CallLife::Stage::Offered:
      if (timeUp) return Finish();
      // The lapse is tested before the key: pressing accept in the frame the offer runs out is too
      // late.
      if (call_.OfferLapses(dt)) {
        screen_.Notice("The call went to another crew.");
        dispatcher_.CallAfterGap(gapMinSeconds, gapMaxSeconds);
      } else if (engine().input().Pressed(kAcceptKey)) {
        AcceptCall();
      }
      break;
    case CallLife::Stage::ToPatient:
      if (engine().input().Pressed(kLoadKey)) LoadPatient();
      break;
    case CallLife::Stage::ToHospital: break;
  }
  // The stage is read again because the switch may have just accepted or loaded the call.
  const bool beside = call_.stage() == CallLife::Stage::ToPatient &&
                      StandsBeside(PlayersVehicle(scene()), CallPatient.get(), loadReach, loadSpeedKmh);
  screen_.ShowCall(call_, board, beside);
}

void Shift::Update() {
  const float dt = engine().deltaTime();
  // Runs with no shift too, so the last notice and sounds still end after the summary appears.
  screen_.Tick(dt);
  screen_.ShowShiftButtons(running());
  if (!running()) return;
  elapsed_ += dt;
  UpdateCall(dt);
  // UpdateCall may have ended the shift, so running() is asked again; otherwise the line would
  // reappear over the summary.
  screen_.ShowShiftLine(running(), secondsLeft(), tally_);
}

// The quoted names are the link to whatever sets fields or calls operations by name, so renaming a
// member here must leave them alone. guideLabel is listed because the guidance reads it that way.
void Shift::Register(Registry& registry) {
  registry.Add<Shift>("Shift")
      .Field("firstCallSeconds", &Shift::firstCallSeconds)
      .Field("gapMinSeconds", &Shift::gapMinSeconds)
      .Field("gapMaxSeconds", &Shift::gapMaxSeconds)
      .Field("offerSeconds", &Shift::offerSeconds)
      .Field("loadReach", &Shift::loadReach)
      .Field("loadSpeedKmh", &Shift::loadSpeedKmh)
      .Field("payBase", &Shift::payBase)
      .Field("payPerKm", &Shift::payPerKm)
      .Field("payPerStar", &Shift::payPerStar)
      .Field("noticeSeconds", &Shift::noticeSeconds)
      .Field("toneSeconds", &Shift::toneSeconds)
      .Field("chimeSeconds", &Shift::chimeSeconds)
      .Field("CallPatient", &Shift::CallPatient)
      .Field("CallStop", &Shift::CallStop)
      .Field("Bay", &Shift::Bay)
      .Field("CallPanel", &Shift::CallPanel)
      .Field("CallText", &Shift::CallText)
      .Field("AcceptButton", &Shift::AcceptButton)
      .Field("LoadButton", &Shift::LoadButton)
      .Field("ShiftLine", &Shift::ShiftLine)
      .Field("Notice", &Shift::Notice)
      .Field("SummaryPanel", &Shift::SummaryPanel)
      .Field("SummaryText", &Shift::SummaryText)
      .Field("StartTenButton", &Shift::StartTenButton)
      .Field("StartTwentyButton", &Shift::StartTwentyButton)
      .Field("EndButton", &Shift::EndButton)
      .Field("DispatchTone", &Shift::DispatchTone)
      .Field("ArrivalChime", &Shift::ArrivalChime)
      .Field("guideLabel", &Shift::guideLabel)
      .Op("StartShift", &Shift::StartShift)
      .Op("EndShift", &Shift::EndShift)
      .Op("AcceptCall", &Shift::AcceptCall)
      .Op("LoadPatient", &Shift::LoadPatient)
      .Op("CloseSummary", &Shift::CloseSummary)
      .Op("ArriveAtBay", &Shift::ArriveAtBay);
}

}  // namespace ll
