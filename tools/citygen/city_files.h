// The scene files made from the city description, one function a file, and the street
// dimensions they share.
#pragma once

#include <string>

#include "tools/citygen/city_description.h"
#include "tools/citygen/scene_json.h"
#include "tools/citygen/street_dimensions.h"

namespace citygen {

// One direction of approach to a junction, named by where the traffic comes from.
struct Approach {
  int index;        // 0 from the south, 1 from the north, 2 from the west, 3 from the east
  double dx, dz;    // the direction of travel
  bool fromAvenue;  // travelling along an avenue (north-south)
};
constexpr Approach kApproaches[4] = {{0, 0, 1, true}, {1, 0, -1, true}, {2, 1, 0, false}, {3, -1, 0, false}};

// Whether a road leads into the junction at (avenue i, street j) from the approach's side.
bool HasApproach(const CityDescription& city, size_t i, size_t j, const Approach& a);

Json CityRoads(const CityDescription& city);      // city_roads.json
Json CityBuildings(const CityDescription& city);  // city_buildings.json
Json CityRoadGraph(const CityDescription& city);  // city_roadgraph.json
Json CityTraffic(const CityDescription& city);    // city_traffic.json
std::string ZebraTexture();                       // textures/zebra.png, the crossings' stripes

}  // namespace citygen
