// A flat band along a line of points, for lines drawn on the ground (a route on the road, the
// same route on a map): level at one height, mitred at the corners, its texture's u running
// along it from 0 at the first point to 1 at `length` metres, where it ends. A texture whose
// alpha falls along u fades the band with distance.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/primitive_meshes.h"

namespace ll {

struct RibbonStyle {
  float halfWidth = 0.5f;  // metres either side of the line
  float height = 0;        // world height of the band
  float length = 1e9f;     // metres along the line drawn; u reaches 1 there
};

// The band in world space (an object at the origin draws it in place); no triangles for fewer
// than two distinct points.
MeshData BuildRibbon(const std::vector<Vec3>& points, const RibbonStyle& style);

}  // namespace ll
