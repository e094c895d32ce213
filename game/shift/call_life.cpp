// A call's stages, and the patient's condition told of each.
#include "game/shift/call_life.h"

#include <cmath>

#include "game/missions/patient_condition.h"

namespace ll {

namespace {

// Moves one call through its stages, each step refusing to act unless the call stands in the stage
// before it. The same steps start, advance and end the patient's condition, which the caller
// passes in and which may be null. The texts are built from the stored call and its stage.
constexpr float kRoundMetres = 10;

std::string Metres(float metres) {
  // Rounds to the nearest ten metres: 347 becomes 34.7, then 35, and shows as "350 m".
  return std::to_string(int(std::lround(metres / kRoundMetres) * kRoundMetres)) + " m";
}

}  // namespace

void CallLife::Offer(Call call, float seconds) {
  call_ = std::move(call);
  ++number_;
  stage_ = Stage::Offered;
  offerLeft_ = seconds;
}

bool CallLife::OfferLapses(float dt) {
  // The stage is tested first, so time is taken off only while the offer is open.
  if (stage_ != Stage::Offered || (offerLeft_ -= dt) > 0) return false;
  stage_ = Stage::None;
  return true;
}

bool CallLife::Accept(PatientCondition* condition) {
  if (stage_ != Stage::Offered) return false;
  stage_ = Stage::ToPatient;
  if (condition) condition->BeginCall(call_.startCondition, call_.lossPerMinute);
  return true;
}

bool CallLife::Load(PatientCondition* condition) {
  if (stage_ != Stage::ToPatient) return false;
  stage_ = Stage::ToHospital;
  if (condition) condition->PatientOnBoard();
  return true;
}

int CallLife::Deliver(PatientCondition* condition) {
  if (stage_ != Stage::ToHospital) return 0;
  // The stars must be read before Drop, which ends the condition.
  const int stars = condition ? condition->Rating().stars : 1;
  Drop(condition);
  return stars;
}

void CallLife::Drop(PatientCondition* condition) {
  // An offer not yet accepted never started the condition, so dropping it leaves the condition
  // alone. The test needs the old stage and so comes before the reset.
  if (running() && condition) condition->End();
  stage_ = Stage::None;
}

std::string CallLife::OfferText(bool boardJobRuns) const {
  std::string text = call_.urgent ? "URGENT call: lights and siren" : "Routine call";
  text += "\n" + call_.complaint + "\n" + call_.address + ", " + Metres(call_.toPatientMetres);
  if (boardJobRuns) text += "\nFinish the board job to take calls";
  return text;
}

std::string CallLife::GuideLabel() const {
  if (stage_ == Stage::ToPatient)
    return std::string(call_.urgent ? "Urgent call" : "Call") + ": patient at " + call_.address;
  if (stage_ == Stage::ToHospital) return "Call: to the Hospital's shift bay";
  return "";
}

}  // namespace ll
