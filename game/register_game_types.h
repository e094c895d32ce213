// The one list of the game's component types that scenes may name.
#pragma once

namespace ll {

class Registry;

void RegisterGameTypes(Registry& registry);

}  // namespace ll
