// The shift: its clock, the dispatcher's offers, the call's way from the offer to the bay, the
// pay and the summary. Only its own objects, volumes and keys change; the board's jobs, their
// keys and their rewards are the dispatcher's and the drop-off's alone.
#include "game/shift/shift.h"

#include <algorithm>
#include <cmath>

#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "game/shift/call_address.h"
#include "game/shift/call_table.h"
#include "game/shift/shift_request.h"
#include "game/state/keys.h"
#include "game/state/wallet/cash.h"
#include "platform/audio/sound_source.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

constexpr unsigned kOwnRandom = 0x5a1f7u;  // the shift draws from a source of its own
constexpr float kMetresPerKm = 1000;
constexpr float kRoundMetres = 10;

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
  if (!mine || !mine->ui || !mine->parent()) return false;
  for (const GameObject* other : mine->parent()->children())
    if (other != mine && other->activeSelf() && other->ui && other->ui->anchor == mine->ui->anchor &&
        other->ui->offset == mine->ui->offset && other->ui->size == mine->ui->size)
      return true;
  return false;
}

std::string Clock(float seconds) {
  const int s = std::max(0, int(std::ceil(seconds)));
  const std::string ss = std::to_string(s % 60);
  return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

std::string Metres(float metres) {
  return std::to_string(int(std::lround(metres / kRoundMetres) * kRoundMetres)) + " m";
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

Json ShiftDump(Engine& engine) {
  const Shift* s = engine.scene() ? engine.scene()->FindFirstOfType<Shift>() : nullptr;
  if (!s)
    return {{"state", "off"}, {"call", 0},       {"address", ""}, {"priority", ""}, {"elapsed", 0},
            {"left", 0},      {"callsTaken", 0}, {"stars", 0},    {"cash", 0}};
  const bool offered = s->state() == Shift::State::Offered || s->callRunning();
  return {{"state", ShiftStateName(s->state())},
          {"call", offered ? s->callNumber() : 0},
          {"address", offered ? s->address() : ""},
          {"priority", offered ? (s->urgent() ? "urgent" : "routine") : ""},
          {"elapsed", s->elapsed()},
          {"left", s->secondsLeft()},
          {"callsTaken", s->callsTaken()},
          {"stars", s->stars()},
          {"cash", s->cashEarned()}};
}

}  // namespace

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
  graph_ = BuildRoadGraph(scene());
  random_.seed(engine().seed() ^ kOwnRandom);
  for (const ObjectRef* r :
       {&CallPatient, &CallStop, &Bay, &CallPanel, &LoadButton, &ShiftLine, &Notice, &SummaryPanel})
    Show(*r, false);
  ShiftRequest& request = engine().RunState<ShiftRequest>();
  if (request.minutes > 0) {
    StartShift(request.minutes);
    if (!request.everyDrive) request.minutes = 0;
  }
}

float Shift::Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

float Shift::secondsLeft() const { return running() ? std::max(0.0f, length_ - elapsed_) : 0.0f; }

int Shift::Pay(float metres, int stars) const {
  return payBase + int(std::lround(std::max(0.0f, metres) / kMetresPerKm * payPerKm)) + payPerStar * std::max(0, stars);
}

GameObject* Shift::Vehicle() const {
  GameObject* first = nullptr;
  for (GameObject* o : scene().FindAllWithTag(kPlayerTag)) {
    if (o->GetComponent<VehicleController>()) return o;
    if (!first) first = o;
  }
  return first;
}

PatientCondition* Shift::Condition() const { return gameObject()->GetComponent<PatientCondition>(); }

bool Shift::BoardJobRuns() const {
  const auto* board = scene().FindFirstOfType<Pickjob>();
  return board && board->JobInProgress();
}

float Shift::RoadMetres(const Vec3& from, const Vec3& forward, const Vec3& to) const {
  float metres = 0;
  Vec3 at = from;
  for (const RoutePoint& p : graph_.RouteForVehicle(from, forward, to)) {
    metres += FlatDistance(at, p.position);
    at = p.position;
  }
  return metres;
}

// --- The shift's life

void Shift::StartShift(int minutes) {
  if (running() || minutes < kShortestShift || minutes > kLongestShift) return;
  Show(SummaryPanel, false);
  length_ = float(minutes) * 60;
  elapsed_ = 0;
  callNumber_ = callsTaken_ = stars_ = cash_ = 0;
  shownSecond_ = -1;
  state_ = State::Waiting;
  nextCallIn_ = firstCallSeconds;
  Show(ShiftLine, true);
  ShowShiftButtons();
  ShowNotice("Shift started: " + std::to_string(minutes) + " minutes. Calls come in from the dispatcher.");
}

void Shift::EndShift() {
  if (!running()) return;
  if (callRunning()) ClearCall();
  Finish();
}

void Shift::Finish() {
  ClearCall();
  state_ = State::Summary;
  KeyValueStore& store = engine().store();
  store.SetInt(keys::kShiftsDone, store.GetInt(keys::kShiftsDone) + 1);
  const bool best = cash_ > store.GetInt(keys::kShiftBest);
  if (best) store.SetInt(keys::kShiftBest, cash_);
  std::string text = "Shift over\n\nCalls taken: " + std::to_string(callsTaken_) + "\nStars: " + std::to_string(stars_);
  if (callsTaken_ > 0) {
    const int tenths = int(std::lround(10.0 * stars_ / callsTaken_));
    text += " (" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " a call)";
  }
  text += "\nCash earned: " + std::to_string(cash_) +
          "$\nBest shift: " + std::to_string(store.GetInt(keys::kShiftBest)) + "$" + (best ? ", a new best!" : "");
  SetText(SummaryText, text);
  Show(ShiftLine, false);
  Show(SummaryPanel, true);
  ShowShiftButtons();
}

void Shift::CloseSummary() {
  if (state_ != State::Summary) return;
  state_ = State::Off;
  Show(SummaryPanel, false);
}

void Shift::NextCallAfterGap() {
  state_ = State::Waiting;
  nextCallIn_ = gapMinSeconds + Uniform() * std::max(0.0f, gapMaxSeconds - gapMinSeconds);
}

// --- Calls

void Shift::Offer() {
  const auto& kinds = CallTable(scene());
  GameObject* vehicle = Vehicle();
  GameObject* stop = CallStop.get();
  GameObject* patient = CallPatient.get();
  GameObject* bay = Bay.get();
  if (kinds.empty() || !stop || !patient || !bay) return NextCallAfterGap();
  std::vector<Vec3> away = {bay->position()};
  if (vehicle) away.push_back(vehicle->position());
  const auto spot =
      PickCallSpot(graph_, TriggerVolumes(scene(), {bay}), FixedSolids(scene()), away, [this] { return Uniform(); });
  if (!spot) return NextCallAfterGap();
  const CallKind& kind = kinds[std::min(kinds.size() - 1, size_t(Uniform() * float(kinds.size())))];
  patient->SetPosition(spot->patient);
  stop->SetPosition(spot->stop);
  complaint_ = kind.complaint;
  urgent_ = kind.urgent;
  startCondition_ = kind.startCondition;
  lossPerMinute_ = kind.lossPerMinute;
  address_ = CallAddress(graph_, spot->patient);
  toPatientMetres_ = vehicle ? RoadMetres(vehicle->position(), vehicle->forward(), spot->stop) : 0;
  toHospitalMetres_ = RoadMetres(spot->stop, Vec3(0), bay->position());
  ++callNumber_;
  state_ = State::Offered;
  offerLeft_ = offerSeconds;
  SetText(CallText, OfferText());
  Show(CallPanel, !PlaceTaken(CallPanel));
  Sound(DispatchTone, toneSeconds, toneLeft_);
}

std::string Shift::OfferText() const {
  std::string text = urgent_ ? "URGENT call: lights and siren" : "Routine call";
  text += "\n" + complaint_ + "\n" + address_ + ", " + Metres(toPatientMetres_);
  if (BoardJobRuns()) text += "\nFinish the board job to take calls";
  return text;
}

void Shift::UpdateOffer() {
  const bool board = BoardJobRuns();
  // The job board's panels, the wash's and the fuel station's stand where the offer does.
  Show(CallPanel, !PlaceTaken(CallPanel));
  SetText(CallText, OfferText());
  if (GameObject* b = AcceptButton.get(); b && b->ui) b->ui->muted = board;
  if (engine().input().Pressed(kAcceptKey)) AcceptCall();
}

void Shift::AcceptCall() {
  if (state_ != State::Offered || BoardJobRuns()) return;
  state_ = State::ToPatient;
  Show(CallPanel, false);
  Show(CallPatient, true);
  Show(CallStop, true);
  if (PatientCondition* c = Condition()) c->BeginCall(startCondition_, lossPerMinute_);
  guideLabel = std::string(urgent_ ? "Urgent call" : "Call") + ": patient at " + address_;
}

void Shift::Lapse() {
  Show(CallPanel, false);
  ShowNotice("The call went to another crew.");
  NextCallAfterGap();
}

bool Shift::BesidePatient() const {
  const GameObject* vehicle = Vehicle();
  const GameObject* patient = CallPatient.get();
  if (state_ != State::ToPatient || !vehicle || !patient) return false;
  const auto* controller = vehicle->GetComponent<VehicleController>();
  const float kmh = controller && controller->dynamics() ? std::fabs(controller->dynamics()->forwardSpeedKmh()) : 0.0f;
  return FlatDistance(vehicle->position(), patient->position()) <= loadReach && kmh <= loadSpeedKmh;
}

void Shift::UpdateLoad() {
  const bool beside = BesidePatient();
  Show(LoadButton, beside);
  if (beside && engine().input().Pressed(kLoadKey)) LoadPatient();
}

void Shift::LoadPatient() {
  if (!BesidePatient()) return;
  state_ = State::ToHospital;
  Show(LoadButton, false);
  Show(CallPatient, false);
  Show(CallStop, false);
  Show(Bay, true);
  if (PatientCondition* c = Condition()) c->PatientOnBoard();
  guideLabel = "Call: to the Hospital's shift bay";
  ShowNotice("Patient on board: to the hospital's shift bay.");
}

void Shift::ArriveAtBay() {
  if (state_ != State::ToHospital) return;
  PatientCondition* condition = Condition();
  const int rating = condition ? condition->Rating().stars : 1;
  if (condition) condition->End();
  const int pay = Pay(toHospitalMetres_, rating);
  if (auto* wallet = scene().FindFirstOfType<Cash>()) wallet->PayCall(pay);
  KeyValueStore& store = engine().store();
  store.SetInt(keys::kCallsDone, store.GetInt(keys::kCallsDone) + 1);
  ++callsTaken_;
  stars_ += rating;
  cash_ += pay;
  lastStars_ = rating;
  lastPay_ = pay;
  shownSecond_ = -1;
  Show(Bay, false);
  Sound(ArrivalChime, chimeSeconds, chimeLeft_);
  ShowNotice("Call " + std::to_string(callNumber_) + " delivered: " + Plural(rating, "star", "stars") + ", " +
             std::to_string(pay) + "$");
  NextCallAfterGap();
}

void Shift::HandBack(const std::string& why) {
  ClearCall();
  ShowNotice(why);
  NextCallAfterGap();
}

void Shift::ClearCall() {
  guideLabel.clear();
  if (callRunning())
    if (PatientCondition* c = Condition()) c->End();
  for (const ObjectRef* r : {&CallPatient, &CallStop, &Bay, &CallPanel, &LoadButton}) Show(*r, false);
}

// --- Every frame

void Shift::ShowNotice(const std::string& text) {
  SetText(Notice, text);
  Show(Notice, true);
  noticeLeft_ = noticeSeconds;
}

void Shift::Sound(const ObjectRef& source, float seconds, float& left) {
  GameObject* o = source.get();
  auto* sound = o ? o->GetComponent<SoundSource>() : nullptr;
  if (!sound) return;
  sound->playing = true;
  left = seconds;
}

void Shift::UpdateTimers(float dt) {
  if (noticeLeft_ > 0 && ((noticeLeft_ -= dt) <= 0 || PlaceTaken(Notice))) {
    noticeLeft_ = 0;
    Show(Notice, false);
  }
  for (auto [ref, left] : {std::pair{&DispatchTone, &toneLeft_}, {&ArrivalChime, &chimeLeft_}}) {
    if (*left <= 0 || (*left -= dt) > 0) continue;
    if (GameObject* o = ref->get())
      if (auto* sound = o->GetComponent<SoundSource>()) sound->playing = false;
  }
}

void Shift::UpdateHud() {
  const int second = int(std::ceil(secondsLeft()));
  if (second == shownSecond_) return;
  shownSecond_ = second;
  const std::string line =
      secondsLeft() > 0 ? "Shift " + Clock(secondsLeft()) + " left" : "Shift over:\nfinish this call";
  SetText(ShiftLine, line + "\n" + Plural(callsTaken_, "call", "calls") + " \u00b7 " + std::to_string(cash_) + "$");
}

void Shift::ShowShiftButtons() {
  Show(StartTenButton, !running());
  Show(StartTwentyButton, !running());
  Show(EndButton, running());
}

void Shift::Update() {
  const float dt = engine().deltaTime();
  UpdateTimers(dt);
  ShowShiftButtons();
  if (!running()) return;
  elapsed_ += dt;
  if (callRunning() && BoardJobRuns()) HandBack("Call handed back to dispatch: you took a board job. It is not paid.");
  const bool timeUp = elapsed_ >= length_;
  switch (state_) {
    case State::Waiting:
      if (timeUp) return Finish();
      if ((nextCallIn_ -= dt) <= 0) Offer();
      break;
    case State::Offered:
      if (timeUp) return Finish();
      if ((offerLeft_ -= dt) <= 0)
        Lapse();
      else
        UpdateOffer();
      break;
    case State::ToPatient: UpdateLoad(); break;
    default: break;
  }
  UpdateHud();
}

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
  registry.AddDumpSection("shift", ShiftDump);
}

}  // namespace ll
