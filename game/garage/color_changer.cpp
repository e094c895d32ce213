// Paint picks and their replay at start, for the four paintable vehicles.
#include "game/garage/color_changer.h"

#include <string>
#include <utility>

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Colour fields and their operations, by code 1..9.
constexpr std::array<Color ColorChanger::*, ColorChanger::kColours> kColourFields = {
    &ColorChanger::Red,  &ColorChanger::Blue,  &ColorChanger::Green, &ColorChanger::Yellow, &ColorChanger::Brown,
    &ColorChanger::Pink, &ColorChanger::White, &ColorChanger::Black, &ColorChanger::Grey};
// Must stay in the order of kColourFields, as code - 1 indexes both. The names also form the
// operation names and the button names Update() looks for, such as "RedColor".
constexpr std::array<const char*, ColorChanger::kColours> kColourNames = {"Red",  "Blue",  "Green", "Yellow", "Brown",
                                                                          "Pink", "White", "Black", "Grey"};

// The slot number only changes the registered names: slot 2 gives ColorChanger2 with Car2Color and
// Car2ColorMat, bound to the same base class members as the other slots.
template <int Slot>
void RegisterSlot(Registry& registry) {
  using T = ColorChangerOf<Slot>;
  const std::string car = "Car" + std::to_string(Slot);
  auto type = registry.Add<T>("ColorChanger" + std::to_string(Slot));
  type.template Field<int>(car + "Color", &ColorChanger::CarColor);
  for (int i = 0; i < ColorChanger::kColours; ++i) type.template Field<Color>(kColourNames[i], kColourFields[i]);
  type.template Field<Material*>(car + "ColorMat", &ColorChanger::CarColorMat);
  // PaintCode needs its code at compile time, which the loop variable above cannot give, so a pack
  // of 0 to 8 is expanded instead: I = 0 binds RedColor to PaintCode<1>.
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (type.Op(std::string(kColourNames[I]) + "Color", &ColorChanger::template PaintCode<I + 1>), ...);
  }
  (std::make_integer_sequence<int, ColorChanger::kColours>{});
  type.Op("NotEnoughMoney", &ColorChanger::NotEnoughMoney);
}

}  // namespace

// Codes start at 1 and the table at 0. There is no range check here, so callers must pass 1 to 9.
const Color& ColorChanger::ColourOf(int code) const { return this->*kColourFields[code - 1]; }

void ColorChanger::Start() {
  KeyValueStore& store = engine().store();
  const char* key = keys::kCarColor[slot_];
  CarColor = store.GetInt(key);
  // Read afresh for every code; a code outside 1..9 leaves the material's own colour.
  for (int code = 1; code <= kColours; ++code)
    if (store.GetInt(key) == code && CarColorMat) CarColorMat->color = ColourOf(code);
}

// Reading the store on each update lets the mark follow a new pick without Paint() touching the
// buttons. A stored 0 matches no code and leaves all of them unmarked.
void ColorChanger::Update() {
  const int stored = engine().store().GetInt(keys::kCarColor[slot_]);
  for (int code = 1; code <= kColours; ++code)
    if (GameObject* button = gameObject()->FindChild(std::string(kColourNames[code - 1]) + "Color"); button && button->ui)
      button->ui->selected = stored == code;
}

void ColorChanger::Paint(int code) {
  KeyValueStore& store = engine().store();
  // A balance of 99 is refused before anything changes, so material and store stay in step;
  // exactly 100 passes, and nothing is deducted.
  if (store.GetInt(keys::kCash) < kMinBalance) return;
  if (CarColorMat) CarColorMat->color = ColourOf(code);
  store.SetInt(keys::kCarColor[slot_], code);
}

void ColorChanger::Register(Registry& registry) {
  RegisterSlot<1>(registry);
  RegisterSlot<2>(registry);
  RegisterSlot<3>(registry);
  RegisterSlot<4>(registry);
}

}  // namespace ll
