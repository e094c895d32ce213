// One call of a shift from the dispatcher's offer to the hospital's bay: the offer open for a
// while, accepted, the patient loaded beside the vehicle and delivered, or dropped on the way
// (handed back, or the shift ended). The patient's condition of the shift's own follows it; the
// words the offer and the guidance show are the call's too.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace ll {

class PatientCondition;

// What the dispatcher offers: the complaint and its priority, where the patient waits and where
// the vehicle stops beside them, the road's lengths there and on to the hospital, and how the
// patient fares.
struct Call {
  std::string complaint, address;
  bool urgent = false;
  float startCondition = 100, lossPerMinute = 0;
  Vec3 patient{0}, stop{0};
  float toPatientMetres = 0, toHospitalMetres = 0;
};

class CallLife {
 public:
  enum class Stage { None, Offered, ToPatient, ToHospital };

  // A new offer, open for `seconds`; the shift's calls are numbered from 1 as they are offered.
  void Offer(Call call, float seconds);
  // The offer's time runs down by `dt`; true when it ran out, and the offer is gone.
  bool OfferLapses(float dt);
  // The offer taken: the patient's condition starts. False when no offer is open.
  bool Accept(PatientCondition* condition);
  // The patient on board. False when no accepted call waits for its patient.
  bool Load(PatientCondition* condition);
  // The patient delivered: the stars their condition earned (one without a condition), the call
  // over. Zero, and nothing changes, when no patient is on board.
  int Deliver(PatientCondition* condition);
  // The call ends where it stands, unpaid.
  void Drop(PatientCondition* condition);

  Stage stage() const { return stage_; }
  // Accepted and not yet delivered.
  bool running() const { return stage_ == Stage::ToPatient || stage_ == Stage::ToHospital; }
  const Call& call() const { return call_; }
  int number() const { return number_; }

  // The offer: priority, complaint, address and way there; a line more while a board job runs.
  std::string OfferText(bool boardJobRuns) const;
  // What the guidance line names while the call runs ("Urgent call: patient at 24 North Street"),
  // empty otherwise.
  std::string GuideLabel() const;

 private:
  Stage stage_ = Stage::None;
  Call call_;
  int number_ = 0;
  float offerLeft_ = 0;
};

}  // namespace ll
