// The cabin light's colour controls: red, blue, green, yellow, or off. Only red switches the light
// on; the other colours show once it is on.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/render_parts.h"

namespace ll {

class Registry;

class CabinLightsScript : public Component {
 public:
  static constexpr const char* kCabinLightTag = "CabinLight";

  // Found by its tag when the scene starts and again by every control, so a vehicle placed or
  // swapped later is lit too.
  ObjectRef CabinLightObject;
  // Scene settings; unset colours are all zero.
  Color red{0};
  Color blue{0};
  Color green{0};
  Color yellow{0};

  void Start() override;

  void SetRed();
  void SetBlue();
  void SetGreen();
  void SetYellow();
  void SetOff();

  static void Register(Registry& registry);

 private:
  // The cabin light's light, found afresh; null when there is none.
  Light* FindLight();
  // Sets the colour, switching the light on or off first when asked.
  void Paint(const Color& color, int switchTo);
};

}  // namespace ll
