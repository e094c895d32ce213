// Tags the cargo delivery relies on.
#pragma once

namespace ll::cargo {
// The unload points' trigger volumes: the arrow's target and the zone where pieces are paid.
inline constexpr const char* kUnloadTag = "Unload";
// The load-area volume at the back of the vehicle.
inline constexpr const char* kBackTruckTag = "BackTruck";
}  // namespace ll::cargo
