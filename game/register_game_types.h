// The one list of the game's component types that scenes may name.
#pragma once

namespace ll {

class Registry;

void RegisterGameTypes(Registry& registry);

// Every type a scene may name: the engine packages' and then the game's. What the game, its tests
// and its benchmarks build their engine with.
void RegisterAllTypes(Registry& registry);

}  // namespace ll
