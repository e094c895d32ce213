// Posing a person: the figure's parts as primitive meshes placed in its own space (origin at the
// soles, facing +z, y up), and the walk cycle that turns with the ground covered. The window
// backend draws the parts as it draws any box or sphere, batched with them; nothing is built or
// allocated per frame.
#pragma once

#include <array>

#include "platform/core/math.h"
#include "platform/core/render_parts.h"

namespace ll {

enum class FigureMesh { Box, Sphere, Capsule };
// The primitive mesh's name ("box", "sphere", "capsule").
const char* FigureMeshName(FigureMesh mesh);

struct FigurePart {
  FigureMesh mesh = FigureMesh::Box;
  Mat4 local{1};  // the unit mesh to its place in the figure's space
  const Material* material = nullptr;
};

inline constexpr int kFigureParts = 15;
using FigureParts = std::array<FigurePart, kFigureParts>;

// The figure's parts in its pose of the moment: hips, trunk, neck, head, hair, both arms in two
// segments, both legs in two, both shoes.
void PoseFigure(const Figure& figure, FigureParts& parts);

// Moves the walk on by `metres` walked in `seconds` (negative: backwards): the cycle turns with
// the ground covered, a longer step the faster the walk, and the stride's reach eases towards
// what the speed asks (standing still, the legs come together). A jump of more than a few metres
// is a placing, not a walk.
void AdvanceWalk(Figure& figure, float metres, float seconds);

}  // namespace ll
