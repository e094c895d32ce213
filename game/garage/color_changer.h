// The paint shop: one paint component per paintable vehicle (ColorChanger1 .. ColorChanger4),
// each with nine colour buttons. A pick paints the vehicle's body material, which every copy of
// that vehicle shares, and is stored so that the next start paints it again.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/render_parts.h"

namespace ll {

class Registry;

class ColorChanger : public Component {
 public:
  static constexpr int kColours = 9;
  // Painting is free, but only while the saved balance is at least this.
  static constexpr int kMinBalance = 100;

  // The colour code read at start (Car1Color .. Car4Color); nothing reads it afterwards.
  int CarColor = 0;
  // The nine paint colours, codes 1..9 in this order; the scene sets them.
  Color Red{0}, Blue{0}, Green{0}, Yellow{0}, Brown{0}, Pink{0}, White{0}, Black{0}, Grey{0};
  // The vehicle's body material (Car1ColorMat .. Car4ColorMat).
  Material* CarColorMat = nullptr;

  void Start() override;
  // Marks the colour button of the stored paint (the panel's buttons RedColor .. GreyColor).
  void Update() override;

  // Paints colour `code` (1..9) when the saved balance allows, and stores it.
  void Paint(int code);
  // RedColor .. GreyColor: one body, the code as a template argument.
  template <int Code>
  void PaintCode() {
    Paint(Code);
  }
  // Bound to nothing in particular: does nothing.
  void NotEnoughMoney() {}

  // Registers ColorChanger1 .. ColorChanger4.
  static void Register(Registry& registry);

 protected:
  explicit ColorChanger(int slot) : slot_(slot) {}

 private:
  const Color& ColourOf(int code) const;
  int slot_;
};

// The paint component of vehicle `Slot`.
template <int Slot>
class ColorChangerOf : public ColorChanger {
 public:
  ColorChangerOf() : ColorChanger(Slot) {}
};

using ColorChanger1 = ColorChangerOf<1>;
using ColorChanger2 = ColorChangerOf<2>;
using ColorChanger3 = ColorChangerOf<3>;
using ColorChanger4 = ColorChangerOf<4>;

}  // namespace ll
