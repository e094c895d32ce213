// What the player can afford, shown before any press: a buy button the balance cannot pay, and
// the colour buttons of a paint panel while too little cash is held, are drawn muted, with a
// standing line beside them saying what is missing. Style and text only: the buttons keep their
// operations, which still do nothing (and say nothing) on too little cash.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/garage/car_select_menu.h"
#include "platform/core/component.h"

namespace ll {

class Registry;

class AffordHints : public Component {
 public:
  static constexpr const char* kPaintShort = "Painting needs 100$ held";
  static constexpr const char* kPaintFree = "Paint: free, pick a colour";

  void Update() override;

  // "1000$: 600$ more to go".
  static std::string ShortLine(int price, int balance);

  static void Register(Registry& registry);

 private:
  void ShowVehicle(CarSelectMenu& menu, int slot, int balance);
  void ShowPaint(CarSelectMenu& menu, int slot, bool canPaint);

  // The balance each line was last written for: text is rebuilt only when it changes.
  std::array<std::optional<int>, CarSelectMenu::kSlots + 1> shownFor_{};
  std::array<int, CarSelectMenu::kPaintableSlots + 1> paintShown_{};  // 0 unknown, 1 short, 2 enough
};

}  // namespace ll
