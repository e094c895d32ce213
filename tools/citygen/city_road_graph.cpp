// city_roadgraph.json: a node at every junction, linked to its neighbours east and north (the
// graph reads the links both ways).
#include "tools/citygen/city_files.h"

namespace citygen {

namespace {

std::string NodeName(double x, double z) { return "Node_" + Coord(x) + "_" + Coord(z); }

}  // namespace

Json CityRoadGraph(const CityDescription& city) {
  const auto& av = city.avenues;
  const auto& st = city.streets;
  Json graph = Named("RoadGraph");
  for (size_t i = 0; i < av.size(); ++i) {
    for (size_t j = 0; j < st.size(); ++j) {
      Json node = Named(NodeName(av[i], st[j]), Vec(av[i], 0, st[j]));
      Json links = Json::array();
      if (i + 1 < av.size()) links.push_back("RoadGraph/" + NodeName(av[i + 1], st[j]));
      if (j + 1 < st.size()) links.push_back("RoadGraph/" + NodeName(av[i], st[j + 1]));
      Json component{{"type", "RoadNode"}};
      if (!links.empty()) component["fields"] = Json{{"links", links}};
      node["components"] = Json::array({component});
      AddChild(graph, node);
    }
  }
  return Json{{"objects", Json::array({graph})}};
}

}  // namespace citygen
