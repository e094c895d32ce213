// How the patient fares. Time costs condition at the job's own rate from the moment it is taken;
// on board, every physics step compares the vehicle body's change of velocity with what a patient
// bears: beyond comfort it is a jolt, beyond the collision level along the ground a crash, each
// costing condition by the metres per second of that change.
#include "game/missions/patient_condition.h"

#include <algorithm>
#include <cmath>

#include "game/state/job_table.h"
#include "game/state/keys.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/siren_lights.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

constexpr float kClearCheckSeconds = 0.25f;  // how often the way ahead is looked at
constexpr float kTeleportMetres = 10;        // a step this long was a move by hand, not a drive
constexpr float kEyeHeight = 0.8f;           // the way ahead is looked at from here
constexpr float kFeltSeconds = 0.15f;        // a jolt is the body's acceleration over this long
constexpr int kSettleSteps = 25;             // physics steps after a placement before measuring

}  // namespace

void PatientCondition::BeginJob(int job) {
  const Job* row = FindJob(scene(), job);
  BeginCall(row ? row->startCondition : 100, row ? row->lossPerMinute : 0);
  mission_ = job;
}

void PatientCondition::BeginCall(float startCondition, float lossPerMinute) {
  mission_ = 0;
  phase_ = kToPatient;
  start_ = startCondition;
  lossPerMinute_ = lossPerMinute;
  elapsed_ = lostWaiting_ = lostJolts_ = lostCollisions_ = fallRate_ = 0;
  condition_ = start_;
}

DeliveryRating PatientCondition::Rating() const {
  return {mission_, Stars(condition_, start_), elapsed_, condition_, lostWaiting_, lostJolts_, lostCollisions_};
}

void PatientCondition::End() { phase_ = kNone; }

void PatientCondition::PatientOnBoard() {
  if (phase_ != kToPatient) return;
  phase_ = kToHospital;
  tracked_ = nullptr;  // the ride is measured from the next step on
}

void PatientCondition::Deliver(int job) {
  auto& store = engine().store();
  store.SetInt(keys::kJobsDone, store.GetInt(keys::kJobsDone) + 1);
  const int car = store.GetInt(keys::kCarSel);
  if (car >= 1 && car < int(keys::kJobsByCar.size()))
    store.SetInt(keys::kJobsByCar[size_t(car)], store.GetInt(keys::kJobsByCar[size_t(car)]) + 1);
  // A job taken before this scene began was never watched: it is paid, but not rated.
  if (phase_ != kToHospital || mission_ != job || job < 1 || job > kJobCount) return;
  last_ = Rating();
  const char* best = keys::kJobStars[size_t(job)];
  if (last_.stars > store.GetInt(best)) store.SetInt(best, last_.stars);
  store.SetInt(keys::kJobsRated, store.GetInt(keys::kJobsRated) + 1);
  store.SetInt(keys::kJobStarsSum, store.GetInt(keys::kJobStarsSum) + last_.stars);
  phase_ = kNone;
}

int PatientCondition::Stars(float condition, float start) const {
  if (condition <= 0 || start <= 0) return 1;
  const float kept = condition / start;
  if (kept >= fiveStarShare) return 5;
  if (kept >= fourStarShare) return 4;
  if (kept >= threeStarShare) return 3;
  if (kept >= twoStarShare) return 2;
  return 1;
}

const char* PatientCondition::Word(float condition) const {
  if (condition < criticalBelow) return "critical";
  if (condition < seriousBelow) return "serious";
  if (condition < weakeningBelow) return "weakening";
  return "stable";
}

std::string PatientCondition::Line() const {
  return "Patient condition " + std::to_string(int(std::ceil(condition_))) + " %: " + Word(condition_);
}

GameObject* PatientCondition::Vehicle() const {
  // The player's vehicle, also while the paramedic walks beside it; else whatever carries the tag.
  GameObject* tagged = scene().FindWithTag(kPlayerTag);
  if (!tagged || tagged->GetComponent<VehicleController>()) return tagged;
  for (GameObject* o : scene().FindAllWithTag(kPlayerTag)) {
    if (o->GetComponent<VehicleController>()) return o;
    if (!tagged) tagged = o;
  }
  return tagged;
}

bool PatientCondition::WayClear(const GameObject& vehicle) const {
  const Vec3 ahead = vehicle.rotation() * Vec3(0, 0, 1);
  const Vec3 from = vehicle.position() + Vec3(0, kEyeHeight, 0);
  // The vehicle's own body is skipped by starting the look past its front.
  auto hit = engine().physics().Raycast(from + ahead * 3.0f, ahead, clearDistance);
  return !hit || !hit->object || !hit->object->rigidBody;
}

void PatientCondition::MeasureJolt(GameObject* vehicle, float dt) {
  if (!vehicle || vehicle != tracked_.get() || vehicle->teleported) {
    tracked_ = vehicle ? ObjectRef(vehicle->shared_from_this()) : nullptr;
    if (vehicle) lastPosition_ = vehicle->position();
    steps_ = 0;
    felt_ = Vec3(0);
    return;
  }
  const Vec3 position = vehicle->position();
  const Vec3 step = position - lastPosition_;
  lastPosition_ = position;
  if (glm::length(step) > kTeleportMetres) {
    steps_ = 0;
    return;
  }
  const Vec3 velocity = step / dt;
  // Just placed, the springs settle; the ride is measured once they have.
  if (steps_++ > kSettleSteps) {
    // A crash stops the vehicle along the road; a kerb or a landing shakes it up and down, which
    // is a jolt however hard.
    const Vec3 change = velocity - lastVelocity_;  // m/s within this step
    const float sideways = glm::length(Vec3(change.x, 0, change.z));
    if (sideways / dt > collisionAccel) lostCollisions_ += sideways * collisionLossPerMps;
    // What the patient feels is the push over a moment, not the springs' every shudder.
    felt_ += (change / dt - felt_) * std::min(1.0f, dt / kFeltSeconds);
    if (const float accel = glm::length(felt_); accel > comfortAccel && sideways / dt <= collisionAccel)
      lostJolts_ += (accel - comfortAccel) * dt * joltLossPerMps;
  }
  lastVelocity_ = velocity;
}

void PatientCondition::FixedUpdate() {
  if (phase_ != kToHospital) return;
  MeasureJolt(Vehicle(), engine().time().fixedDeltaTime);
}

void PatientCondition::Update() {
  const bool running = phase_ != kNone;
  if (GameObject* t = ConditionText.get()) {
    if (t->activeSelf() != running) t->SetActive(running);
    if (running && t->ui) {
      // The line changes a few times a minute: it is rebuilt only then, not every frame.
      const int percent = int(std::ceil(condition_));
      if (percent != shownPercent_ || Word(condition_) != shownWord_) {
        t->ui->text = Line();
        shownPercent_ = percent;
        shownWord_ = Word(condition_);
      }
    }
  }
  if (running) {
    const float dt = engine().deltaTime();
    elapsed_ += dt;
    sinceClearCheck_ += dt;
    float rate = lossPerMinute_ / 60.0f;
    // The siren and the way ahead are looked at a few times a second, not every frame.
    if (sinceClearCheck_ >= kClearCheckSeconds) {
      sinceClearCheck_ = 0;
      auto* siren = scene().FindFirstOfType<SirenLights>();
      GameObject* vehicle = Vehicle();
      sirenClear_ = siren && siren->mode == SirenLights::kOn && vehicle && WayClear(*vehicle);
    }
    if (sirenClear_) rate *= sirenFallShare;
    lostWaiting_ += rate * dt;
    const float before = condition_;
    Recompute();
    if (dt > 0) fallRate_ += ((before - condition_) / dt - fallRate_) * std::min(1.0f, dt / fastDropWindow);
  }
  if (GameObject* w = ConditionWarning.get()) {
    const bool warn = running && fallingFast();
    if (w->activeSelf() != warn) w->SetActive(warn);
  }
}

void PatientCondition::Recompute() {
  condition_ = std::clamp(start_ - lostWaiting_ - lostJolts_ - lostCollisions_, 0.0f, 100.0f);
}

void PatientCondition::Register(Registry& registry) {
  registry.Add<PatientCondition>("PatientCondition")
      .Field("comfortAccel", &PatientCondition::comfortAccel)
      .Field("collisionAccel", &PatientCondition::collisionAccel)
      .Field("joltLossPerMps", &PatientCondition::joltLossPerMps)
      .Field("collisionLossPerMps", &PatientCondition::collisionLossPerMps)
      .Field("sirenFallShare", &PatientCondition::sirenFallShare)
      .Field("clearDistance", &PatientCondition::clearDistance)
      .Field("weakeningBelow", &PatientCondition::weakeningBelow)
      .Field("seriousBelow", &PatientCondition::seriousBelow)
      .Field("criticalBelow", &PatientCondition::criticalBelow)
      .Field("fastDropPerSecond", &PatientCondition::fastDropPerSecond)
      .Field("fastDropWindow", &PatientCondition::fastDropWindow)
      .Field("fiveStarShare", &PatientCondition::fiveStarShare)
      .Field("fourStarShare", &PatientCondition::fourStarShare)
      .Field("threeStarShare", &PatientCondition::threeStarShare)
      .Field("twoStarShare", &PatientCondition::twoStarShare)
      .Field("ConditionText", &PatientCondition::ConditionText)
      .Field("ConditionWarning", &PatientCondition::ConditionWarning);
}

}  // namespace ll
