// What the player can afford at the wash and the pumps, shown before any press: the paid wash and
// the paid refuels are drawn muted while the balance cannot pay them, with a standing line under
// each saying what is still to go. Style and text only: the buttons keep their operations, which
// still do nothing (and say nothing) on too little cash.
#pragma once

#include <array>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ServiceAffordHints : public Component {
 public:
  // The paid wash's button and the line under it; the same for the fuel station's and the no-fuel
  // panel's paid refuel.
  ObjectRef washButton, washLine;
  ObjectRef refillButton, refillLine;
  ObjectRef noFuelRefillButton, noFuelRefillLine;

  void Update() override;

  static void Register(Registry& registry);

 private:
  // The balance each line was last written for: its text is rebuilt only when that changes.
  std::array<std::optional<int>, 3> shownFor_{};
  void Show(size_t which, GameObject* button, GameObject* line, int price, int balance);
};

}  // namespace ll
