// A call's address is the city's own: the street the spot lies on and its house number.
#include "game/shift/call_address.h"

#include "platform/navigation/street_address.h"

namespace ll {

std::string CallAddress(const RoadGraph& graph, const Vec3& where) { return StreetAddressText(graph, where); }

}  // namespace ll
