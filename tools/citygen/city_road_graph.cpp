// city_roadgraph.json: a node at every junction, linked to its neighbours east and north (the
// graph reads the links both ways), and a street object for every road: its name and its
// junctions from one end to the other (avenues south to north, streets west to east), where the
// house numbers count from.
#include "tools/citygen/city_files.h"

namespace citygen {

namespace {

std::string NodeName(double x, double z) { return "Node_" + Coord(x) + "_" + Coord(z); }

// "Harbour Road" -> "Harbour_Road": object names hold no spaces.
std::string StreetObjectName(const std::string& name) {
  std::string object = name;
  for (char& c : object)
    if (c == ' ') c = '_';
  return object;
}

Json StreetObject(const std::string& name, const Json& nodes) {
  Json street = Named(StreetObjectName(name));
  street["components"] = Json::array({Json{{"type", "Street"}, {"fields", Json{{"name", name}, {"nodes", nodes}}}}});
  return street;
}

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
  for (double x : av) {
    Json nodes = Json::array();
    for (double z : st) nodes.push_back("RoadGraph/" + NodeName(x, z));
    AddChild(graph, StreetObject(city.avenueNames.at(x), nodes));
  }
  for (double z : st) {
    Json nodes = Json::array();
    for (double x : av) nodes.push_back("RoadGraph/" + NodeName(x, z));
    AddChild(graph, StreetObject(city.streetNames.at(z), nodes));
  }
  return Json{{"objects", Json::array({graph})}};
}

}  // namespace citygen
