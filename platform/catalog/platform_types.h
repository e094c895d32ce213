// The component types the engine's own packages bring (vehicle, character, navigation, audio).
#pragma once

namespace ll {

class Registry;

void RegisterPlatformTypes(Registry& registry);

}  // namespace ll
