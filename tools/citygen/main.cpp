// citygen: makes the city's scene files from its description.
//   citygen DESCRIPTION SCENE_DIR          writes SCENE_DIR/city_*.json and the zebra texture
//   citygen --check DESCRIPTION SCENE_DIR  exits 1, naming the first differing line, unless
//                                          the files on disk are what the description makes
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/citygen/city_files.h"

namespace {

template <citygen::Json (*Make)(const citygen::CityDescription&)>
std::string SceneText(const citygen::CityDescription& city) {
  return Make(city).dump(1) + "\n";
}

struct CityFile {
  const char* name;  // inside the scene folder
  std::string (*make)(const citygen::CityDescription&);
};
constexpr CityFile kFiles[] = {
    {"city_roads.json", SceneText<citygen::CityRoads>},
    {"city_buildings.json", SceneText<citygen::CityBuildings>},
    {"city_roadgraph.json", SceneText<citygen::CityRoadGraph>},
    {"city_traffic.json", SceneText<citygen::CityTraffic>},
    {"../textures/zebra.png", [](const citygen::CityDescription&) { return citygen::ZebraTexture(); }}};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where the two texts differ, as "line N: 'made' but the file has 'found'".
std::string FirstDifference(const std::string& made, const std::string& found) {
  std::istringstream a(made), b(found);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "the files differ only in their last line's end";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + ": made '" + (ha ? la : "(end)") + "' but the file has '" +
             (hb ? lb : "(end)") + "'";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  if (argc != (check ? 4 : 3)) {
    std::cerr << "usage: citygen [--check] DESCRIPTION SCENE_DIR\n";
    return 2;
  }
  std::string description = argv[check ? 2 : 1], dir = argv[check ? 3 : 2];
  try {
    citygen::CityDescription city = citygen::ReadCityDescription(description);
    int stale = 0;
    for (const CityFile& file : kFiles) {
      std::string text = file.make(city);
      std::string path = dir + "/" + file.name;
      if (!check) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
        continue;
      }
      std::string found = ReadAll(path);
      if (found != text) {
        std::cerr << path << " is not what " << description << " makes; "
                  << (found.empty() ? "the file is missing or empty" : FirstDifference(text, found))
                  << "\n  (run: citygen " << description << " " << dir << ")\n";
        ++stale;
      }
    }
    return stale == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "citygen: " << e.what() << "\n";
    return 2;
  }
}
