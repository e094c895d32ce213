// city_traffic.json and the zebra texture: a zebra crossing on every road into every junction,
// between the junction and the stop line, and at the signalled junctions a post on the kerb
// beside each stop line with its head of red, amber and green lamps facing the traffic it stops,
// the junction's light cycle (a TrafficLight) running them.
#include <stb_image_write.h>

#include <string>

#include "tools/citygen/city_files.h"

namespace citygen {

namespace {

// A crossing spans the road and runs from the junction's edge to just short of the stop line.
constexpr double kCrossingNear = kRoadHalfWidth, kCrossingFar = 7.2;
constexpr double kStripe = 0.5;  // white stripes and the gaps between them
constexpr int kTexelsPerMetre = 16;
constexpr double kSignalKerbIn = 0.7;  // a post stands this far in from the kerb, level with the stop line
constexpr double kSignalHeight = 3.0;  // the centre of the head
constexpr double kLampSpacing = 0.32;  // red above amber above green
constexpr double kSignalPostWidth = 0.15;

// Seen by traffic arriving from the south, north, west and east (the stop lines' order).
const char* const kHeadNames[4] = {"South", "North", "West", "East"};

Json Colour(double r, double g, double b) { return Json::array({r, g, b, 1}); }

// The posts and housings are painted like the lamp posts: every material more is another draw.
Json Materials() {
  Json m;
  m["Zebra"] = Json{{"color", Colour(1, 1, 1)}, {"texture", "Zebra"}};
  // A lamp shows its colour lit, or the one dark glass when it is off.
  m["SignalUnlit"] = Json{{"color", Colour(0.12, 0.12, 0.11)}};
  m["SignalRedLit"] = Json{{"color", Colour(0.95, 0.08, 0.05)}, {"emission", Colour(0.95, 0.08, 0.05)}};
  m["SignalAmberLit"] = Json{{"color", Colour(1.0, 0.6, 0.05)}, {"emission", Colour(1.0, 0.6, 0.05)}};
  m["SignalGreenLit"] = Json{{"color", Colour(0.1, 0.9, 0.35)}, {"emission", Colour(0.1, 0.9, 0.35)}};
  return m;
}

Json Crossing(double x, double z, const Approach& a) {
  double back = (kCrossingNear + kCrossingFar) / 2;
  Json crossing = Named("Crossing_" + Coord(x) + "_" + Coord(z) + "_" + std::to_string(a.index),
                        Vec(x - a.dx * back, kPaintY, z - a.dz * back));
  // The texture's stripes run across its width; a crossing of a street is turned to lie along z.
  if (!a.fromAvenue) crossing["euler"] = Vec(0, 90, 0);
  // Seen only from above, like the other paint: a plane.
  crossing["mesh"] = Mesh("plane", Vec(2 * kRoadHalfWidth, 0.02, kCrossingFar - kCrossingNear), "Zebra");
  return crossing;
}

// The post and head for one approach, placed relative to the junction's centre.
Json SignalHead(const Approach& a, bool lit) {
  double rx = a.dz, rz = -a.dx;  // the right of the direction of travel
  double side = kRoadHalfWidth + kSignalKerbIn;
  Json post = Named(kHeadNames[a.index], Vec(-a.dx * kStopLineBack + rx * side, 0, -a.dz * kStopLineBack + rz * side));
  post["mesh"] = Mesh("box", Vec(kSignalPostWidth, kSignalHeight + 0.5, kSignalPostWidth), "LampPost");
  post["mesh"]["offset"] = Vec(0, (kSignalHeight + 0.5) / 2, 0);
  MakePost(post, kSignalPostWidth, kSignalHeight + 0.5, false);
  auto facing = [&](double across, double y, double depth) {  // across the road, up, along it
    return a.fromAvenue ? Vec(across, y, depth) : Vec(depth, y, across);
  };
  Json housing = Named("Housing", Vec(0, kSignalHeight, 0));
  housing["mesh"] = Mesh("box", facing(0.4, 1.05, 0.25), "LampPost");
  AddChild(post, housing);
  // Avenues show green and streets red until a signal runs the junction.
  const char* lamps[3] = {"Red", "Amber", "Green"};
  const char* shown = lit ? "Green" : "Red";
  for (int k = 0; k < 3; ++k) {
    double y = kSignalHeight + kLampSpacing * (1 - k);
    // A lamp is a plane on the housing's face, turned up from the ground to face the traffic.
    Json lamp = Named(lamps[k], Vec(-a.dx * 0.13, y, -a.dz * 0.13));
    lamp["euler"] = Vec(-90 * a.dz, 0, 90 * a.dx);
    bool on = std::string(lamps[k]) == shown;
    lamp["mesh"] = Mesh("plane", Vec(0.24, 1, 0.24), on ? std::string("Signal") + lamps[k] + "Lit" : "SignalUnlit");
    AddChild(post, lamp);
  }
  return post;
}

}  // namespace

Json CityTraffic(const CityDescription& city) {
  Json crossings = Named("Crossings"), signals = Named("TrafficLights");
  for (size_t i = 0; i < city.avenues.size(); ++i)
    for (size_t j = 0; j < city.streets.size(); ++j)
      for (const Approach& a : kApproaches)
        if (HasApproach(city, i, j, a)) AddChild(crossings, Crossing(city.avenues[i], city.streets[j], a));
  for (const Signal& signal : city.signals) {
    double x = signal.x, z = signal.z;
    size_t i = 0, j = 0;  // the description only has signals at junctions
    while (city.avenues[i] != x) ++i;
    while (city.streets[j] != z) ++j;
    const std::string name = "TrafficLight_" + Coord(x) + "_" + Coord(z);
    Json light = Named(name, Vec(x, 0, z));
    Json northSouth = Json::array(), eastWest = Json::array();
    for (const Approach& a : kApproaches) {
      if (!HasApproach(city, i, j, a)) continue;
      AddChild(light, SignalHead(a, a.fromAvenue));
      (a.fromAvenue ? northSouth : eastWest).push_back("TrafficLights/" + name + "/" + kHeadNames[a.index]);
    }
    // The junction's cycle, which the traffic obeys and these heads show.
    light["components"] = Json::array({Json{{"type", "TrafficLight"},
                                            {"fields", Json{{"offsetSeconds", signal.offsetSeconds},
                                                            {"northSouthHeads", northSouth},
                                                            {"eastWestHeads", eastWest},
                                                            {"litRed", "SignalRedLit"},
                                                            {"litAmber", "SignalAmberLit"},
                                                            {"litGreen", "SignalGreenLit"},
                                                            {"unlit", "SignalUnlit"}}}}});
    AddChild(signals, light);
  }
  return Json{{"textures", Json{{"Zebra", Json{{"file", "textures/zebra.png"}}}}},
              {"materials", Materials()},
              {"objects", Json::array({crossings, signals})}};
}

std::string ZebraTexture() {
  // One texel row: white stripes across the crossing's width with asphalt between, half a
  // gap at each kerb.
  int width = static_cast<int>(2 * kRoadHalfWidth * kTexelsPerMetre), height = 4;
  std::string pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double metres = (x + 0.5) / kTexelsPerMetre + kStripe / 2;
      bool white = static_cast<int>(metres / kStripe) % 2 == 1;
      const unsigned char asphalt[4] = {41, 41, 46, 255}, paint[4] = {235, 235, 228, 255};
      pixels.append(reinterpret_cast<const char*>(white ? paint : asphalt), 4);
    }
  }
  std::string png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
      &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

}  // namespace citygen
