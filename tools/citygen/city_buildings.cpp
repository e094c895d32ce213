// city_buildings.json: the objects of the description's "objects" section (office blocks,
// trees, the job sites' landmarks) and the look over each place that has one (canopy, dock).
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/citygen/city_files.h"

namespace citygen {

namespace {

Json Triple(const Piece& p, const std::string& key) {
  std::istringstream in(p.options.at(key));
  double v[3];
  char comma;
  if (!(in >> v[0] >> comma >> v[1] >> comma >> v[2]))
    throw std::runtime_error("line " + std::to_string(p.line) + ": " + key + " takes a,b,c");
  return Vec(v[0], v[1], v[2]);
}

// An office block standing on its lot: a flat roof and a band of windows every floor, up to six.
Json Tower(const Piece& p) {
  double x = p.numbers[0], z = p.numbers[1], width = p.numbers[2], height = p.numbers[3], depth = p.numbers[4];
  Json tower = Named(p.name, Vec(x, 0, z));
  tower["mesh"] = Mesh("box", Vec(width, height, depth), p.material);
  MakeSolid(tower, height);
  Json roof = Named("Roof", Vec(0, height + 0.3, 0));
  roof["mesh"] = Mesh("box", Vec(width * 0.9, 0.6, depth * 0.9), "Roof");
  AddChild(tower, roof);
  int bands = std::min(6, static_cast<int>(height / 4));
  for (int i = 0; i < bands; ++i) {
    double y = 2.5 + i * (height - 3) / bands;
    Json northSouth = Named("WindowsNS" + std::to_string(i), Vec(0, y, 0));
    northSouth["mesh"] = Mesh("box", Vec(width * 0.86, 1.1, depth + 0.12), "Windows");
    Json eastWest = Named("WindowsEW" + std::to_string(i), Vec(0, y, 0));
    eastWest["mesh"] = Mesh("box", Vec(width + 0.12, 1.1, depth * 0.86), "Windows");
    AddChild(tower, northSouth);
    AddChild(tower, eastWest);
  }
  return tower;
}

constexpr double kTrunkWidth = 0.35;

// A tree: a solid trunk and a crown a little taller than wide, resting a third into the trunk's top.
Json Tree(const Piece& p) {
  double x = p.numbers[0], z = p.numbers[1], trunk = p.numbers[2], crown = p.numbers[3];
  Json tree = Named(p.name, Vec(x, 0, z));
  tree["mesh"] = Mesh("cylinder", Vec(kTrunkWidth, trunk, kTrunkWidth), "TreeTrunk");
  tree["mesh"]["offset"] = Vec(0, trunk / 2, 0);
  MakePost(tree, kTrunkWidth, trunk, true);
  Json top = Named("Crown", Vec(0, trunk + crown * 0.35, 0));
  top["mesh"] = Mesh("sphere", Vec(crown, crown * 1.1, crown), p.material);
  top["mesh"]["shadowMode"] = 1;
  AddChild(tree, top);
  return tree;
}

Json Shape(const Piece& p) {
  const auto& numbers = p.numbers;
  Json object = Named(p.name, Vec(numbers[0], numbers[1], numbers[2]));
  if (p.options.count("euler")) object["euler"] = Triple(p, "euler");
  object["mesh"] = Mesh(p.shape, Vec(numbers[3], numbers[4], numbers[5]), p.material);
  if (p.options.count("solid")) {
    MakeSolid(object, numbers[4]);
    return object;
  }
  if (p.options.count("offset")) object["mesh"]["offset"] = Triple(p, "offset");
  if (p.options.count("shadow")) object["mesh"]["shadowMode"] = 1;
  if (p.options.count("collider")) {
    object["collider"] = Json{{"shape", "box"}, {"size", object["mesh"]["size"]}};
    if (p.options.count("offset")) object["collider"]["center"] = object["mesh"]["offset"];
  }
  return object;
}

Json Build(const Piece& p) {
  Json object;
  if (p.shape == "group") {
    object = p.numbers.empty() ? Named(p.name) : Named(p.name, Vec(p.numbers[0], p.numbers[1], p.numbers[2]));
  } else if (p.shape == "tower") {
    object = Tower(p);
  } else if (p.shape == "tree") {
    object = Tree(p);
  } else {
    object = Shape(p);
  }
  for (const Piece& child : p.children) AddChild(object, Build(child));
  return object;
}

// The frame over a place's bay: two posts at its sides and a beam across, in the place's colours.
struct Look {
  const char* kind;
  const char* material;
  double height;
  const char* stripe;  // a band along the beam, or none
  bool solidBeam;      // the beam is a roof the chase camera stays under; docks stay open to cargo
};
constexpr Look kLooks[] = {{"wash", "WashBay", 5, nullptr, true},
                           {"fuel", "FuelCanopy", 5.5, "FuelStripe", true},
                           {"load", "CargoDock", 4, nullptr, false},
                           {"unload", "UnloadDock", 4, nullptr, false}};

void AddLook(Json& objects, const Place& place) {
  for (const Look& look : kLooks) {
    if (place.kind != look.kind) continue;
    bool alongZ = place.heading == 0 || place.heading == 180;
    auto across = [&](double a, double y, double b) { return alongZ ? Vec(a, y, b) : Vec(b, y, a); };
    double height = look.height;
    Json frame = Named(place.name + "Look", Vec(place.x, 0, place.z));
    for (int i = 0; i < 2; ++i) {
      Json post = Named("Post" + std::to_string(i), across(i == 0 ? -5.6 : 5.6, height / 2, 0));
      post["mesh"] = Mesh("box", Vec(0.4, height, 0.4), look.material);
      AddChild(frame, post);
    }
    Json beam = Named("Beam", across(0, height, 0));
    beam["mesh"] = Mesh("box", across(11.6, 0.6, 8), look.material);
    if (look.solidBeam) beam["collider"] = Json{{"shape", "box"}, {"size", beam["mesh"]["size"]}};
    AddChild(frame, beam);
    if (look.stripe) {
      Json stripe = Named("Stripe", across(0, height + 0.1, 0));
      stripe["mesh"] = Mesh("box", across(12, 0.3, 8.4), look.stripe);
      AddChild(frame, stripe);
    }
    objects.push_back(frame);
  }
}

}  // namespace

Json CityBuildings(const CityDescription& city) {
  Json objects = Json::array();
  for (const Piece& p : city.objects) objects.push_back(Build(p));
  for (const Place& place : city.places) AddLook(objects, place);
  return Json{{"objects", objects}};
}

}  // namespace citygen
