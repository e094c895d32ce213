// The wallet: the cash balance, its display, every payment and reward, and the rewarded videos
// that double a job's reward, grant the one-time free cash or pay for a car wash.
#pragma once

#include <array>
#include <string>

#include "game/state/job_table.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class Cash : public Component {
 public:
  static constexpr int kRefillPrice = 100;
  static constexpr int kFreeCashAmount = 400;
  static constexpr int kCargoPiecePay = 10;
  static constexpr int kCarWashPrice = 50;
  // What vehicles 2..6 cost, by slot (slot 1 is free and never bought).
  static constexpr int kFirstBoughtSlot = 2;
  static constexpr int kLastBoughtSlot = 6;
  static constexpr std::array<int, 7> kVehiclePrices = {0, 0, 1000, 1500, 2200, 3000, 3500};

  int Money = 0;
  ObjectRef MoneyText;
  std::string gameId;
  std::string mySurfacingId = "rewardedVideo";
  bool testMode = false;
  std::array<ObjectRef, kJobCount> MissionFinish;
  ObjectRef FreeCashbut;

  void OnCreate(const Config& config) override;
  void Start() override;
  void Update() override;

  // One delivered piece of cargo.
  void Add100();
  // The reward of job `job` from the jobs table (Mission1Rew .. Mission10Rew).
  void MissionRew(int job);
  // The paid refuel; the caller checks the balance first.
  void Refill();
  // Offers the video that pays job `job` once more (Mission1Double .. Mission10Double).
  void MissionDouble(int job);
  // Its result handler (mis1dbl .. mis10dbl).
  void MissionDoubleResult(int job, int result);
  // Offers the one-time free-cash video, and its result handler.
  void FreeCash();
  void freeca(int result);

  // The car wash: paid in cash, or for a watched video, and that video's result handler.
  void PayToCarWash();
  void CarWash();
  void carw(int result);

  // Buys vehicle `slot` (BuyVehicle2 .. BuyVehicle6) when the balance pays its price: the
  // showroom on this object confirms, then the price is taken.
  void BuyVehicle(int slot);

  // The general rewarded video's reward, for a video watched to the end; nothing for an amount
  // below 1.
  void PayVideoReward(int amount);

  // A delivered call of the shift: its pay, in one balance change; nothing for an amount below 1.
  void PayCall(int amount);

  // Adds `amount` (negative to pay) and stores the new balance in the same step.
  void ChangeBalance(int amount);

  static void Register(Registry& registry);
};

}  // namespace ll
