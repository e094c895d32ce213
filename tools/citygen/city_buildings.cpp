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
  double x = p.numbers[0], z = p.numbers[1], w = p.numbers[2], h = p.numbers[3], d = p.numbers[4];
  Json o = Named(p.name, Vec(x, 0, z));
  o["mesh"] = Mesh("box", Vec(w, h, d), p.material);
  MakeSolid(o, h);
  Json roof = Named("Roof", Vec(0, h + 0.3, 0));
  roof["mesh"] = Mesh("box", Vec(w * 0.9, 0.6, d * 0.9), "Roof");
  AddChild(o, roof);
  int bands = std::min(6, static_cast<int>(h / 4));
  for (int i = 0; i < bands; ++i) {
    double y = 2.5 + i * (h - 3) / bands;
    Json ns = Named("WindowsNS" + std::to_string(i), Vec(0, y, 0));
    ns["mesh"] = Mesh("box", Vec(w * 0.86, 1.1, d + 0.12), "Windows");
    Json ew = Named("WindowsEW" + std::to_string(i), Vec(0, y, 0));
    ew["mesh"] = Mesh("box", Vec(w + 0.12, 1.1, d * 0.86), "Windows");
    AddChild(o, ns);
    AddChild(o, ew);
  }
  return o;
}

// A tree: a trunk and a crown a little taller than wide, resting a third into the trunk's top.
Json Tree(const Piece& p) {
  double x = p.numbers[0], z = p.numbers[1], trunk = p.numbers[2], crown = p.numbers[3];
  Json o = Named(p.name, Vec(x, 0, z));
  o["mesh"] = Mesh("cylinder", Vec(0.35, trunk, 0.35), "TreeTrunk");
  o["mesh"]["offset"] = Vec(0, trunk / 2, 0);
  Json top = Named("Crown", Vec(0, trunk + crown * 0.35, 0));
  top["mesh"] = Mesh("sphere", Vec(crown, crown * 1.1, crown), p.material);
  top["mesh"]["shadowMode"] = 1;
  AddChild(o, top);
  return o;
}

Json Shape(const Piece& p) {
  const auto& n = p.numbers;
  Json o = Named(p.name, Vec(n[0], n[1], n[2]));
  if (p.options.count("euler")) o["euler"] = Triple(p, "euler");
  o["mesh"] = Mesh(p.shape, Vec(n[3], n[4], n[5]), p.material);
  if (p.options.count("solid")) {
    MakeSolid(o, n[4]);
    return o;
  }
  if (p.options.count("offset")) o["mesh"]["offset"] = Triple(p, "offset");
  if (p.options.count("shadow")) o["mesh"]["shadowMode"] = 1;
  if (p.options.count("collider")) o["collider"] = Json{{"shape", "box"}, {"size", o["mesh"]["size"]}};
  return o;
}

Json Build(const Piece& p) {
  Json o;
  if (p.shape == "group") {
    o = p.numbers.empty() ? Named(p.name) : Named(p.name, Vec(p.numbers[0], p.numbers[1], p.numbers[2]));
  } else if (p.shape == "tower") {
    o = Tower(p);
  } else if (p.shape == "tree") {
    o = Tree(p);
  } else {
    o = Shape(p);
  }
  for (const Piece& child : p.children) AddChild(o, Build(child));
  return o;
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
    double h = look.height;
    Json o = Named(place.name + "Look", Vec(place.x, 0, place.z));
    for (int i = 0; i < 2; ++i) {
      Json post = Named("Post" + std::to_string(i), across(i == 0 ? -5.6 : 5.6, h / 2, 0));
      post["mesh"] = Mesh("box", Vec(0.4, h, 0.4), look.material);
      AddChild(o, post);
    }
    Json beam = Named("Beam", across(0, h, 0));
    beam["mesh"] = Mesh("box", across(11.6, 0.6, 8), look.material);
    if (look.solidBeam) beam["collider"] = Json{{"shape", "box"}, {"size", beam["mesh"]["size"]}};
    AddChild(o, beam);
    if (look.stripe) {
      Json stripe = Named("Stripe", across(0, h + 0.1, 0));
      stripe["mesh"] = Mesh("box", across(12, 0.3, 8.4), look.stripe);
      AddChild(o, stripe);
    }
    objects.push_back(o);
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
