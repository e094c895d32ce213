// The city as a designer writes it (tools/citygen/city.desc): the road grid, the blocks' lots,
// the places with their bays, and the objects that stand in the blocks. See docs/city-layout.md.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace citygen {

// A place the player drives into: a bay off the road, and for some kinds a look over it.
struct Place {
  std::string name;
  double x = 0, z = 0;
  double heading = 0;  // degrees, facing into the bay: 0 north (+z), 90 east (+x)
  std::string kind;    // board, drop, job, wash, fuel, load, unload
};

// One object line of the description, with the lines indented under it as its children.
// Shapes: box, cylinder, sphere (position, size, material and options), group (an optional
// position), tower (an office block with roof and window bands), tree (trunk and crown).
struct Piece {
  int line = 0;
  std::string name;
  std::string shape;
  std::vector<double> numbers;
  std::string material;
  std::map<std::string, std::string> options;  // solid, shadow, collider, offset=a,b,c, euler=a,b,c
  std::vector<Piece> children;
};

// A junction run by traffic lights.
struct Signal {
  double x = 0, z = 0;
  double offsetSeconds = 0;  // shifts the junction's cycle against its neighbours'
};

struct CityDescription {
  std::vector<double> avenues;  // x of the north-south roads, west to east
  std::vector<double> streets;  // z of the east-west roads, south to north
  // Each road's name, one from end to end: by the road's x (avenues) or z (streets).
  std::map<double, std::string> avenueNames, streetNames;
  double edge = 150;         // the boundary walls stand at +-edge
  int edgeLine = 0;          // the description's line that gives it (0: the default)
  std::string lot = "Lawn";  // the material inside a block unless a lot line says otherwise
  std::map<std::pair<double, double>, std::string> lots;  // block centre -> material
  std::vector<Place> places;
  std::vector<Piece> objects;
  std::vector<Signal> signals;  // junctions with traffic lights
};

// Reads a description; throws std::runtime_error naming the file, the line and what is wrong.
CityDescription ReadCityDescription(const std::string& path);

}  // namespace citygen
