// The shift's component types, its calls table and its console verbs, registered in one place.
#pragma once

namespace ll {

class Registry;

void RegisterShiftTypes(Registry& registry);

}  // namespace ll
