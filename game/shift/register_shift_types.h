// The shift's component types and its calls table, registered in one place.
#pragma once

namespace ll {

class Registry;

void RegisterShiftTypes(Registry& registry);

}  // namespace ll
