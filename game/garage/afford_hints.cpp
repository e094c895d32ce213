// Muted buttons and the lines beside them, following the balance every frame.
#include "game/garage/afford_hints.h"

#include <string>

#include "game/garage/color_changer.h"
#include "game/state/keys.h"
#include "game/state/short_of_cash.h"
#include "game/state/wallet/cash.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Compares the balance with the prices every frame and shows the result on the showroom's panels.
// Update reads the balance, then ShowVehicle handles each bought slot and ShowPaint each paintable
// one, reaching the panels through the CarSelectMenu on the same object and their buttons and
// lines by child name. Muting is applied again each frame, while a text is written only when the
// remembered balance or state differs. Both states here are nonzero because paintShown_ starts at
// 0, so the first pass always counts as a change.
constexpr int kPaintShortState = 1, kPaintEnoughState = 2;

// Child names, made once: the lookups run every frame.
template <int First, int Last>
std::array<std::string, Last + 1> Numbered(const char* stem) {
  // Indexed by the slot itself, so entries below First stay empty: for slots 2 to 6, index 2 holds
  // "BuyVehicle2" while 0 and 1 go unused.
  std::array<std::string, Last + 1> names;
  for (int i = First; i <= Last; ++i) names[size_t(i)] = stem + std::to_string(i);
  return names;
}

const std::array<std::string, CarSelectMenu::kSlots + 1>& BuyButtonNames() {
  static const auto names = Numbered<CarSelectMenu::kFirstBoughtSlot, CarSelectMenu::kSlots>("BuyVehicle");
  return names;
}
const std::array<std::string, CarSelectMenu::kSlots + 1>& ShortLineNames() {
  static const auto names = Numbered<CarSelectMenu::kFirstBoughtSlot, CarSelectMenu::kSlots>("ShortOfCash");
  return names;
}
const std::array<std::string, CarSelectMenu::kPaintableSlots + 1>& PaintTitleNames() {
  static const auto names = Numbered<1, CarSelectMenu::kPaintableSlots>("PaintTitle");
  return names;
}
constexpr std::array<const char*, ColorChanger::kColours> kColourButtons = {"RedColor",    "BlueColor",  "GreenColor",
                                                                            "YellowColor", "BrownColor", "PinkColor",
                                                                            "WhiteColor",  "BlackColor", "GreyColor"};

void SetMuted(GameObject* button, bool muted) {
  if (button && button->ui) button->ui->muted = muted;
}

}  // namespace

std::string AffordHints::ShortLine(int price, int balance) { return ShortOfCashLine(price, balance); }

void AffordHints::ShowVehicle(CarSelectMenu& menu, int slot, int balance) {
  // Shown or not, so a panel is right the moment it appears.
  GameObject* panel = menu.BuyPanel(slot);
  if (!panel) return;
  const int price = Cash::kVehiclePrices[size_t(slot)];
  // A balance equal to the price is enough.
  const bool short_ = balance < price;
  SetMuted(panel->FindChild(BuyButtonNames()[size_t(slot)]), short_);
  GameObject* line = panel->FindChild(ShortLineNames()[size_t(slot)]);
  if (!line) return;
  if (line->activeSelf() != short_) line->SetActive(short_);
  // shownFor_ starts without a value, so the first short frame writes the line even at a balance
  // of 0.
  if (short_ && line->ui && shownFor_[size_t(slot)] != balance) {
    line->ui->text = ShortLine(price, balance);
    shownFor_[size_t(slot)] = balance;
  }
}

void AffordHints::ShowPaint(CarSelectMenu& menu, int slot, bool canPaint) {
  GameObject* panel = menu.PaintPanel(slot);
  if (!panel) return;
  // Comes before the early return below, so the buttons are set each frame even when the title is
  // already right.
  for (const char* name : kColourButtons) SetMuted(panel->FindChild(name), !canPaint);
  const int state = canPaint ? kPaintEnoughState : kPaintShortState;
  if (paintShown_[size_t(slot)] == state) return;
  if (GameObject* title = panel->FindChild(PaintTitleNames()[size_t(slot)]); title && title->ui)
    title->ui->text = canPaint ? kPaintFree : kPaintShort;
  paintShown_[size_t(slot)] = state;
}

void AffordHints::Update() {
  auto* menu = gameObject()->GetComponent<CarSelectMenu>();
  if (!menu) return;
  // The buy operations test the wallet's balance, painting the stored one; they agree.
  const auto* wallet = gameObject()->GetComponent<Cash>();
  // With no wallet on this object, the stored balance is used instead.
  const int balance = wallet ? wallet->Money : engine().store().GetInt(keys::kCash);
  for (int slot = CarSelectMenu::kFirstBoughtSlot; slot <= CarSelectMenu::kSlots; ++slot)
    ShowVehicle(*menu, slot, balance);
  // One threshold serves all paint panels: a stored 99 mutes the colours, 100 does not.
  const bool canPaint = engine().store().GetInt(keys::kCash) >= ColorChanger::kMinBalance;
  for (int slot = 1; slot <= CarSelectMenu::kPaintableSlots; ++slot) ShowPaint(*menu, slot, canPaint);
}

void AffordHints::Register(Registry& registry) { registry.Add<AffordHints>("AffordHints"); }

}  // namespace ll
