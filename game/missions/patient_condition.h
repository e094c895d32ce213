// The patient's condition, 0 to 100, from the moment a job is taken until the delivery: it falls
// with the time the patient waits and rides (more slowly with the siren on and the way clear)
// and with every jolt felt on board, measured from the vehicle's body at each physics step. The
// delivery is rated one to five stars from it; the rating never changes what a job pays.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;
struct Job;

// What one delivery earned and what it cost.
struct DeliveryRating {
  int mission = 0;  // 0: nothing delivered yet
  int stars = 0;    // 1..5
  float seconds = 0;
  float condition = 0;
  float lostWaiting = 0, lostJolts = 0, lostCollisions = 0;
};

class PatientCondition : public Component {
 public:
  enum Phase { kNone = 0, kToPatient = 1, kToHospital = 2 };

  // Tuning shared by every job; each job's start and fall per minute are in the jobs table.
  float comfortAccel = 4.5f;         // m/s²: changes of speed the patient does not feel
  float collisionAccel = 40.0f;      // m/s²: beyond it a physics step counts as a collision
  float joltLossPerMps = 0.3f;       // condition lost per m/s of speed change beyond comfort
  float collisionLossPerMps = 2.5f;  // condition lost per m/s of speed change in a collision
  float sirenFallShare = 0.5f;       // share of the time loss left with the siren on, way clear
  float clearDistance = 30;          // metres ahead free of vehicles and loose bodies
  // The HUD's word: "stable" down to weakeningBelow, then "weakening", "serious" below
  // seriousBelow and "critical" below criticalBelow.
  float weakeningBelow = 75;
  float seriousBelow = 50;
  float criticalBelow = 25;
  float fastDropPerSecond = 0.5f;  // the warning shows while the condition falls this fast
  float fastDropWindow = 2.0f;     // seconds the fall rate is averaged over
  // Stars by the share of the starting condition kept at the hospital (below all: one star).
  float fiveStarShare = 0.92f, fourStarShare = 0.78f, threeStarShare = 0.6f, twoStarShare = 0.35f;
  ObjectRef ConditionText;     // the HUD line, at the bottom right
  ObjectRef ConditionWarning;  // shown while the condition falls fast

  void FixedUpdate() override;
  void Update() override;

  // The job's life, told by the dispatcher, the pickup and the drop-off.
  void BeginJob(int job);
  // A patient of the shift's calls, on a condition of its own: no job number, no career keys.
  void BeginCall(float startCondition, float lossPerMinute);
  // The stars the patient's condition earns now, and the ride's end without a rating kept.
  DeliveryRating Rating() const;
  void End();
  void PatientOnBoard();
  // Rates the delivery of `job`, keeps the best rating and the career's counts in the store.
  void Deliver(int job);

  int mission() const { return mission_; }
  Phase phase() const { return phase_; }
  float condition() const { return condition_; }
  float elapsed() const { return elapsed_; }
  bool fallingFast() const { return fallRate_ > fastDropPerSecond; }
  const DeliveryRating& lastDelivery() const { return last_; }

  // One to five stars for a condition kept out of the one the job started with.
  int Stars(float condition, float start) const;
  // "stable", "weakening", "serious" or "critical".
  const char* Word(float condition) const;
  // The HUD line: "Patient condition 87 %: stable".
  std::string Line() const;

  // Also adds the dump's "job", the board's patient: {"mission", "phase", "condition", "elapsed"}.
  static void Register(Registry& registry);

 private:
  GameObject* Vehicle() const;
  bool WayClear(const GameObject& vehicle) const;
  void MeasureJolt(GameObject* vehicle, float dt);
  void Recompute();

  int mission_ = 0;
  Phase phase_ = kNone;
  float start_ = 0, lossPerMinute_ = 0;
  float condition_ = 0, elapsed_ = 0;
  float lostWaiting_ = 0, lostJolts_ = 0, lostCollisions_ = 0;
  float fallRate_ = 0;  // points per second, averaged
  float sinceClearCheck_ = 1e9f;
  bool sirenClear_ = false;  // the siren on and the way ahead clear, at the last look
  // The body's last position and velocity, from one physics step to the next.
  ObjectRef tracked_;
  Vec3 lastPosition_{0};
  Vec3 lastVelocity_{0};
  Vec3 felt_{0};   // the acceleration the patient feels, smoothed
  int steps_ = 0;  // steps since tracking began
  DeliveryRating last_;
  int shownPercent_ = -1;  // what the HUD line was last written with, so it is rebuilt on change
  const char* shownWord_ = nullptr;
};

}  // namespace ll
