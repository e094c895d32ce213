// The wallet. Every balance change is written through to "Cash" at once. The wallet is the
// ground every part of the game that pays builds on: what it calls in them (the showroom's
// confirmation, the car wash) it reaches through their registered operations, not their headers.
#include "game/state/wallet/cash.h"

#include <limits>
#include <string>

#include "game/state/keys.h"
#include "game/state/wallet/rewarded_flow.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
// The car wash, by its registered type and the operation that starts a wash.
constexpr const char* kCarWashType = "CarWash";
constexpr const char* kWashOp = "WashIT";
// The showroom's confirmation of a bought slot, confirmbuyveh2 .. confirmbuyveh6.
std::string ConfirmBuyOp(int slot) { return "confirmbuyveh" + std::to_string(slot); }
}  // namespace

void Cash::OnCreate(const Config& config) { gameId = config.gameId1; }

void Cash::Start() {
  Money = engine().store().GetInt(keys::kCash);
  engine().ads().Initialize(gameId, testMode);
  // A scene always begins at normal speed, even when the last one was left paused.
  engine().SetTimeScale(1.0f);
}

void Cash::Update() {
  if (GameObject* text = MoneyText.get(); text && text->ui) text->ui->text = std::to_string(Money) + "$";
}

void Cash::ChangeBalance(int amount) {
  // A 32-bit balance saturates instead of wrapping round to a negative amount.
  long long next = static_cast<long long>(Money) + amount;
  next =
      std::min<long long>(std::max<long long>(next, std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
  Money = static_cast<int>(next);
  engine().store().SetInt(keys::kCash, Money);
}

void Cash::Add100() { ChangeBalance(kCargoPiecePay); }

void Cash::MissionRew(int job) {
  if (const Job* row = FindJob(scene(), job)) ChangeBalance(row->reward);
}

void Cash::Refill() { ChangeBalance(-kRefillPrice); }

void Cash::PayVideoReward(int amount) {
  if (amount > 0) ChangeBalance(amount);
}

void Cash::PayCall(int amount) {
  if (amount > 0) ChangeBalance(amount);
}

void Cash::BuyVehicle(int slot) {
  const int price = kVehiclePrices[slot];
  if (Money < price) return;
  // Without the showroom beside it nothing would record the purchase, so nothing is taken.
  const OpInfo* confirm = nullptr;
  Component* showroom = FindComponentWithOp(*gameObject(), ConfirmBuyOp(slot), &confirm);
  if (!showroom) return;
  // The vehicle and the money paid for it reach the file together or not at all.
  KeyValueStore::WriteTogether purchase(engine().store());
  confirm->call(*showroom, 0);
  ChangeBalance(-price);
}

void Cash::MissionDouble(int job) {
  OfferRewardedVideo(*this, [this, job](int result) { MissionDoubleResult(job, result); });
}

void Cash::MissionDoubleResult(int job, int result) {
  if (!LogRewardedResult(*this, result)) return;
  if (const Job* row = FindJob(scene(), job)) ChangeBalance(row->reward);
  if (GameObject* panel = MissionFinish[job - 1].get()) panel->SetActive(false);
}

void Cash::FreeCash() {
  OfferRewardedVideo(*this, [this](int result) { freeca(result); });
}

void Cash::freeca(int result) {
  if (!LogRewardedResult(*this, result)) return;
  ChangeBalance(kFreeCashAmount);
  if (GameObject* button = FreeCashbut.get()) button->SetActive(false);
  engine().store().SetInt(keys::kFreeCash, 1);
}

// --- The car wash

void Cash::PayToCarWash() {
  if (Money < kCarWashPrice) return;
  // With no wash in the scene the player would pay for nothing: keep the money.
  Component* wash = scene().FindFirstOfTypeName(kCarWashType);
  if (!wash) return;
  ChangeBalance(-kCarWashPrice);
  engine().CallOperation(*wash->gameObject(), kWashOp);
}

void Cash::CarWash() {
  OfferRewardedVideo(*this, [this](int result) { carw(result); });
}

void Cash::carw(int result) {
  if (!LogRewardedResult(*this, result)) return;
  if (Component* wash = scene().FindFirstOfTypeName(kCarWashType)) engine().CallOperation(*wash->gameObject(), kWashOp);
}

void Cash::Register(Registry& registry) {
  registry.Add<Cash>("Cash")
      .Field("Money", &Cash::Money)
      .Field("MoneyText", &Cash::MoneyText)
      .Field("gameId", &Cash::gameId)
      .Field("mySurfacingId", &Cash::mySurfacingId)
      .Field("testMode", &Cash::testMode)
      .FieldFamily("MissionFinish{}", 1, &Cash::MissionFinish)
      .Field("FreeCashbut", &Cash::FreeCashbut)
      .Op("Add100", &Cash::Add100)
      .OpFamily("Mission{}Rew", 1, kJobCount, &Cash::MissionRew)
      .Op("Refill", &Cash::Refill)
      .Op("PayVideoReward", &Cash::PayVideoReward)
      .Op("PayCall", &Cash::PayCall)
      .OpFamily("BuyVehicle{}", kFirstBoughtSlot, kLastBoughtSlot, &Cash::BuyVehicle)
      .OpFamily("Mission{}Double", 1, kJobCount, &Cash::MissionDouble)
      .OpFamily("mis{}dbl", 1, kJobCount, &Cash::MissionDoubleResult)
      .Op("FreeCash", &Cash::FreeCash)
      .Op("freeca", &Cash::freeca)
      .Op("PayToCarWash", &Cash::PayToCarWash)
      .Op("CarWash", &Cash::CarWash)
      .Op("carw", &Cash::carw);
}

}  // namespace ll
