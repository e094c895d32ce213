// Places the vehicle chosen in the showroom at the driving scene's start point.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class LoadCarSelected : public Component {
 public:
  static constexpr int kSlots = 6;

  // The templates of slots 1..6 (Veh1 .. Veh6), in the showroom's order.
  std::array<ObjectRef, kSlots> Veh;
  // The copy placed at start.
  ObjectRef obj;
  // The start point: the copy takes its position and rotation.
  ObjectRef SpawnPos;

  void Start() override;

  static void Register(Registry& registry);
};

}  // namespace ll
