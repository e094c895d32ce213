// The wheel turns, applied one after another so that two set flags add up.
#include "game/garage/menu_wheels.h"

#include <array>
#include <utility>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// The flags in the order they are applied (leftwheelb before rightwheelb) and their turns.
const std::array<std::pair<bool MenuWheels::*, float>, 6> kTurns = {{
    {&MenuWheels::leftwheel, 10.0f},
    {&MenuWheels::rightwheel, 180.0f},
    {&MenuWheels::leftwheelb, 180.0f},
    {&MenuWheels::rightwheelb, 180.0f},
    {&MenuWheels::rightwheelc, -180.0f},
    {&MenuWheels::rightwheelabc, 20.0f},
}};

}  // namespace

void MenuWheels::Start() {
  if (engine().sceneIndex() != kMenuScene) return;
  GameObject& self = *gameObject();
  for (auto& [flag, turn] : kTurns) {
    if (!(this->*flag)) continue;
    Euler e = self.euler();
    e.heading += turn;
    self.SetEuler(e);
  }
}

void MenuWheels::Register(Registry& registry) {
  registry.Add<MenuWheels>("MenuWheels")
      .Field("leftwheel", &MenuWheels::leftwheel)
      .Field("rightwheel", &MenuWheels::rightwheel)
      .Field("rightwheelb", &MenuWheels::rightwheelb)
      .Field("leftwheelb", &MenuWheels::leftwheelb)
      .Field("rightwheelc", &MenuWheels::rightwheelc)
      .Field("rightwheelabc", &MenuWheels::rightwheelabc);
}

}  // namespace ll
