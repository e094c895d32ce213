// city_roads.json: the asphalt, the painted lines, the sidewalks and lawns of the blocks, the
// outer strips up to the walls, the bays of the places and a street lamp at every junction.
#include <string>

#include "tools/citygen/city_files.h"

namespace citygen {

namespace {

Json Box(const std::string& name, const Json& position, const Json& size, const std::string& material) {
  Json box = Named(name, position);
  box["mesh"] = Mesh("box", size, material);
  return box;
}

// Asphalt and paint are seen only from above: a plane at the position (two triangles where a
// box has twelve, for the hundreds of them in view).
Json Flat(const std::string& name, const Json& position, const Json& size, const std::string& material) {
  Json plane = Named(name, position);
  plane["mesh"] = Mesh("plane", size, material);
  return plane;
}

// A road laid along one axis in pieces; `alongZ` for an avenue.
Json Road(const std::string& name, double at, double from, double to, bool alongZ, double y) {
  double mid = (from + to) / 2;
  Json road = Named(name, alongZ ? Vec(at, y, mid) : Vec(mid, y, at));
  int pieces = static_cast<int>((to - from) / kPieceLength);
  for (int k = 0; k < pieces; ++k) {
    double along = from + kPieceLength * (k + 0.5) - mid;
    double width = 2 * kRoadHalfWidth;
    AddChild(road, Flat("Segment" + std::to_string(k + 1), alongZ ? Vec(0, 0, along) : Vec(along, 0, 0),
                        alongZ ? Vec(width, 0.02, kPieceLength) : Vec(kPieceLength, 0.02, width), "Asphalt"));
  }
  return road;
}

Json Roads(const CityDescription& city) {
  const auto& av = city.avenues;
  const auto& st = city.streets;
  Json roads = Named("Roads");
  for (size_t i = 0; i < av.size() || i < st.size(); ++i) {
    if (i < av.size())
      AddChild(roads, Road("Avenue_x" + Coord(av[i]), av[i], st.front() - kRoadHalfWidth, st.back() + kRoadHalfWidth,
                           true, 0.01));
    if (i < st.size())
      AddChild(roads, Road("Street_z" + Coord(st[i]), st[i], av.front() - kRoadHalfWidth, av.back() + kRoadHalfWidth,
                           false, 0.012));
  }
  return roads;
}

// The centre dashes and the two edge lines of each stretch of one road between junctions.
void PaintRoad(Json& marks, const std::string& id, double at, const std::vector<double>& cross, bool alongZ) {
  auto place = [&](double across, double along) {
    return alongZ ? Vec(at + across, kPaintY, along) : Vec(along, kPaintY, at + across);
  };
  auto size = [&](double across, double along) { return alongZ ? Vec(across, 0.02, along) : Vec(along, 0.02, across); };
  for (size_t i = 0; i + 1 < cross.size(); ++i) {
    std::string stretch = id + "_" + std::to_string(i);
    // Dashes 3 m long every 7 m, the first starting 10 m past the junction's centre.
    double firstDash = cross[i] + 11.5, lastDash = cross[i + 1] - 11.5;
    int k = 0;
    for (double c = firstDash; c <= lastDash + 1e-9; c += 7, ++k)
      AddChild(marks, Flat("Dash_" + stretch + "_" + std::to_string(k), place(0, c), size(0.25, 3), "LaneYellow"));
    double mid = (cross[i] + cross[i + 1]) / 2, length = cross[i + 1] - cross[i] - 2 * kCorner;
    double edge = kRoadHalfWidth - 0.4;
    AddChild(marks, Flat("Edge_" + stretch + "_a", place(-edge, mid), size(0.2, length), "LaneWhite"));
    AddChild(marks, Flat("Edge_" + stretch + "_b", place(edge, mid), size(0.2, length), "LaneWhite"));
  }
}

Json LaneMarkings(const CityDescription& city) {
  Json marks = Named("LaneMarkings");
  for (double x : city.avenues) PaintRoad(marks, "x" + Coord(x), x, city.streets, true);
  for (double z : city.streets) PaintRoad(marks, "z" + Coord(z), z, city.avenues, false);
  // A stop line across the right-hand lane of every road into a junction.
  for (size_t i = 0; i < city.avenues.size(); ++i) {
    for (size_t j = 0; j < city.streets.size(); ++j) {
      double x = city.avenues[i], z = city.streets[j];
      for (const Approach& a : kApproaches) {
        if (!HasApproach(city, i, j, a)) continue;
        // The right-hand lane of traffic heading (dx, dz) lies at (dz, -dx) off the centre line.
        double px = x - a.dx * kStopLineBack + a.dz * kLaneCentre;
        double pz = z - a.dz * kStopLineBack - a.dx * kLaneCentre;
        Json size = a.fromAvenue ? Vec(kRoadHalfWidth - 0.4, 0.02, 0.45) : Vec(0.45, 0.02, kRoadHalfWidth - 0.4);
        AddChild(marks, Flat("Stop_" + Coord(x) + "_" + Coord(z) + "_" + std::to_string(a.index), Vec(px, kPaintY, pz),
                             size, "LaneWhite"));
      }
    }
  }
  return marks;
}

// The sidewalk ring and the lot inside each block.
Json Block(const CityDescription& city, double x0, double x1, double z0, double z1) {
  double cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
  double wx = x1 - x0 - 2 * kCorner, wz = z1 - z0 - 2 * kCorner;
  Json block = Named("Block_" + Coord(cx) + "_" + Coord(cz), Vec(cx, 0.05, cz));
  double ns = wz / 2 + kSidewalkWidth / 2, ew = wx / 2 + kSidewalkWidth / 2;
  Json along = Vec(wx + 2 * kSidewalkWidth, 0.1, kSidewalkWidth), across = Vec(kSidewalkWidth, 0.1, wz);
  AddChild(block, Box("SidewalkNorth", Vec(0, 0, ns), along, "Sidewalk"));
  AddChild(block, Box("SidewalkSouth", Vec(0, 0, -ns), along, "Sidewalk"));
  AddChild(block, Box("SidewalkEast", Vec(ew, 0, 0), across, "Sidewalk"));
  AddChild(block, Box("SidewalkWest", Vec(-ew, 0, 0), across, "Sidewalk"));
  auto lot = city.lots.find({cx, cz});
  AddChild(block, Box("Lot", Vec(0, 0.055, 0), Vec(wx, 0.02, wz), lot == city.lots.end() ? city.lot : lot->second));
  return block;
}

// The sidewalk and lawn between the outermost road and the wall; `side` is +1 or -1.
Json Strip(const std::string& name, double inner, double outer, double span, bool alongZ, int side, double y) {
  double width = outer - inner, centre = side * (inner + outer) / 2;
  Json strip = Named(name, alongZ ? Vec(centre, y, 0) : Vec(0, y, centre));
  int pieces = static_cast<int>(2 * span / kPieceLength);
  for (int k = 0; k < pieces; ++k) {
    double along = -span + kPieceLength * (k + 0.5);
    AddChild(strip, Box("Segment" + std::to_string(k + 1), alongZ ? Vec(0, 0, along) : Vec(along, 0, 0),
                        alongZ ? Vec(width, 0.1, kPieceLength) : Vec(kPieceLength, 0.1, width), "Sidewalk"));
  }
  double lawn = width - kSidewalkWidth, shift = side * kSidewalkWidth / 2;
  double length = alongZ ? 2 * span - 2 * kSidewalkWidth : 2 * span;
  AddChild(strip, Box("Lot", alongZ ? Vec(shift, 0.055, 0) : Vec(0, 0.055, shift),
                      alongZ ? Vec(lawn, 0.02, length) : Vec(length, 0.02, lawn), "Lawn"));
  return strip;
}

Json Sidewalks(const CityDescription& city) {
  const auto& av = city.avenues;
  const auto& st = city.streets;
  Json walks = Named("Sidewalks");
  for (size_t i = 0; i + 1 < av.size(); ++i)
    for (size_t j = 0; j + 1 < st.size(); ++j) AddChild(walks, Block(city, av[i], av[i + 1], st[j], st[j + 1]));
  double east = av.back() + kRoadHalfWidth, north = st.back() + kRoadHalfWidth;
  AddChild(walks, Strip("Strip_East", east, city.edge, city.edge, true, 1, 0.05));
  AddChild(walks, Strip("Strip_West", east, city.edge, city.edge, true, -1, 0.05));
  AddChild(walks, Strip("Strip_North", north, city.edge, east, false, 1, 0.051));
  AddChild(walks, Strip("Strip_South", north, city.edge, east, false, -1, 0.051));
  return walks;
}

// The paved bay of each place: it runs 12 m from the road edge into the block, 11 m wide, with
// a painted line along each side.
Json Bays(const CityDescription& city) {
  Json bays = Named("Bays");
  for (const Place& p : city.places) {
    bool alongZ = p.heading == 0 || p.heading == 180;
    double fx = p.heading == 90 ? 1 : p.heading == 270 ? -1 : 0;
    double fz = p.heading == 0 ? 1 : p.heading == 180 ? -1 : 0;
    Json bay = Box("Bay_" + p.name, Vec(p.x - 2 * fx, 0.115, p.z - 2 * fz),
                   alongZ ? Vec(11, 0.02, 12) : Vec(12, 0.02, 11), "BayPaving");
    for (int side : {1, -1}) {
      std::string name = side > 0 ? "FrameA" : "FrameB";
      AddChild(bay, Flat(name, alongZ ? Vec(side * 5.3, 0.015, 0) : Vec(0, 0.015, side * 5.3),
                         alongZ ? Vec(0.3, 0.02, 12) : Vec(12, 0.02, 0.3), "BayPaint"));
    }
    AddChild(bays, bay);
  }
  return bays;
}

constexpr double kLampPostWidth = 0.25, kLampPostHeight = 6;

// A lamp on the north-east corner of every junction, its solid post on the sidewalk and its arm
// reaching over the road.
Json StreetLamps(const CityDescription& city) {
  Json lamps = Named("StreetLamps");
  for (double x : city.avenues) {
    for (double z : city.streets) {
      Json lamp = Named("Lamp_" + Coord(x) + "_" + Coord(z), Vec(x + 7, 0, z + 7));
      lamp["mesh"] = Mesh("cylinder", Vec(kLampPostWidth, kLampPostHeight, kLampPostWidth), "LampPost");
      lamp["mesh"]["offset"] = Vec(0, kLampPostHeight / 2, 0);
      MakePost(lamp, kLampPostWidth, kLampPostHeight, true);
      Json arm = Named("Arm", Vec(-1, 5.9, -1));
      arm["euler"] = Vec(0, 45, 0);
      arm["mesh"] = Mesh("box", Vec(0.15, 0.15, 2.8), "LampPost");
      AddChild(lamp, arm);
      Json head = Box("Head", Vec(-1.9, 5.8, -1.9), Vec(0.7, 0.5, 0.7), "LampGlow");
      head["mesh"]["mesh"] = "sphere";
      head["light"] =
          Json{{"type", "point"}, {"color", Json::array({1.0, 0.88, 0.65, 1})}, {"intensity", 1.6}, {"range", 22}};
      AddChild(lamp, head);
      AddChild(lamps, lamp);
    }
  }
  return lamps;
}

}  // namespace

bool HasApproach(const CityDescription& city, size_t i, size_t j, const Approach& a) {
  switch (a.index) {
    case 0: return j > 0;
    case 1: return j + 1 < city.streets.size();
    case 2: return i > 0;
    default: return i + 1 < city.avenues.size();
  }
}

Json CityRoads(const CityDescription& city) {
  return Json{
      {"objects", Json::array({Roads(city), LaneMarkings(city), Sidewalks(city), Bays(city), StreetLamps(city)})}};
}

}  // namespace citygen
