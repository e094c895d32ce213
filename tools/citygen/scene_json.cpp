// Number rounding and object shapes shared by every generated city file.
#include "tools/citygen/scene_json.h"

#include <cstdio>
#include <cstdlib>

namespace citygen {

double Mm(double v) {
  // Printing rounds the exact binary value to nearest, ties to even, so the result is the
  // double nearest to the three-decimal text, whatever produced v.
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  double rounded = std::strtod(text, nullptr);
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0" in the files
}

Json Vec(double x, double y, double z) { return Json::array({Mm(x), Mm(y), Mm(z)}); }

Json Named(const std::string& name) { return Json{{"name", name}}; }

Json Named(const std::string& name, const Json& position) {
  Json object = Named(name);
  object["position"] = position;
  return object;
}

Json Mesh(const std::string& shape, const Json& size, const std::string& material) {
  return Json{{"mesh", shape}, {"size", size}, {"material", material}};
}

void MakeSolid(Json& o, double height) {
  Json& mesh = o["mesh"];
  Json lift = Vec(0, height / 2, 0);
  mesh["offset"] = lift;
  mesh["shadowMode"] = 1;
  o["collider"] = Json{{"shape", "box"}, {"size", mesh["size"]}, {"center", lift}};
}

void MakePost(Json& o, double width, double height, bool round) {
  Json centre = Vec(0, height / 2, 0);
  if (round)
    o["collider"] = Json{{"shape", "capsule"}, {"radius", Mm(width / 2)}, {"height", Mm(height)}, {"center", centre}};
  else
    o["collider"] = Json{{"shape", "box"}, {"size", Vec(width, height, width)}, {"center", centre}};
}

void AddChild(Json& parent, Json child) { parent["children"].push_back(std::move(child)); }

std::string Coord(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace citygen
