// The street address the dispatcher gives for a call's spot: one function, so the way the city
// names its streets can change behind it.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace ll {

class RoadGraph;

// "24 North Road": a house number and the road the spot lies on.
std::string CallAddress(const RoadGraph& graph, const Vec3& where);

}  // namespace ll
