// Spinning markers.
#include "game/driving/rotate.h"

#include "platform/core/registry.h"

namespace ll {

// A full turn takes 180 frames, which is three seconds at 60 frames per second.
void Rotate::Update() { gameObject()->Rotate({0, 0, kDegreesPerFrame}); }

void Rotate::Register(Registry& registry) { registry.Add<Rotate>("Rotate"); }

}  // namespace ll
