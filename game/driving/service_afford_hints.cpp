// Muted paid services and the lines under them, following the balance every frame.
#include "game/driving/service_afford_hints.h"

#include "game/driving/fuel_dashboard.h"
#include "game/state/keys.h"
#include "game/state/short_of_cash.h"
#include "game/state/wallet/cash.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace ll {

// A balance equal to the price is enough: at a price of 50, 50 leaves the button plain and 49
// mutes it. Each line needs its own which, since shownFor_ remembers one balance per line.
void ServiceAffordHints::Show(size_t which, GameObject* button, GameObject* line, int price, int balance) {
  const bool short_ = balance < price;
  if (button && button->ui) button->ui->muted = short_;
  // The button is already set by now, so it works without a line.
  if (!line) return;
  if (line->activeSelf() != short_) line->SetActive(short_);
  // An empty shownFor_ differs from every balance, so the first shortfall writes the text. The
  // entry outlasts hiding, and the old text still fits if the same balance returns, as each line's
  // price is constant.
  if (short_ && line->ui && shownFor_[which] != balance) {
    line->ui->text = ShortOfCashLine(price, balance);
    shownFor_[which] = balance;
  }
}

void ServiceAffordHints::Update() {
  // The paid wash tests the wallet's balance, the paid refuel the stored one; they agree.
  const int stored = engine().store().GetInt(keys::kCash);
  // Without a Cash component in the scene the wash falls back to the stored balance.
  const auto* wallet = scene().FindFirstOfType<Cash>();
  Show(0, washButton.get(), washLine.get(), Cash::kCarWashPrice, wallet ? wallet->Money : stored);
  Show(1, refillButton.get(), refillLine.get(), FuelDashboard::kRefuelPrice, stored);
  Show(2, noFuelRefillButton.get(), noFuelRefillLine.get(), FuelDashboard::kRefuelPrice, stored);
}

void ServiceAffordHints::Register(Registry& registry) {
  registry.Add<ServiceAffordHints>("ServiceAffordHints")
      .Field("washButton", &ServiceAffordHints::washButton)
      .Field("washLine", &ServiceAffordHints::washLine)
      .Field("refillButton", &ServiceAffordHints::refillButton)
      .Field("refillLine", &ServiceAffordHints::refillLine)
      .Field("noFuelRefillButton", &ServiceAffordHints::noFuelRefillButton)
      .Field("noFuelRefillLine", &ServiceAffordHints::noFuelRefillLine);
}

}  // namespace ll
