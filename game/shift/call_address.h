// The street address the dispatcher gives for a call's spot, in the city's street names.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace ll {

class RoadGraph;

// "24 Harbour Road": a house number and the street the spot lies on; empty off every named road.
std::string CallAddress(const RoadGraph& graph, const Vec3& where);

}  // namespace ll
