// Reads the city description: one statement a line, '#' starts a comment; after the line
// "objects", each line is an object and its indentation (two spaces a level) makes it a child.
#include "tools/citygen/city_description.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "tools/citygen/scene_json.h"
#include "tools/citygen/street_dimensions.h"

namespace citygen {

namespace {

// How big a city the description may make: far beyond the town's 300 m, but bounded, so that no
// number asks for gigabytes of road pieces (`avenues ... 1e12` did) and every file stays within
// what the game loads.
constexpr double kMaxExtent = 5000;   // metres from the centre, for every place and position
constexpr double kMaxSize = 1000;     // metres, for every size of a piece
constexpr double kMaxSeconds = 3600;  // a signal's offset
constexpr size_t kMaxRoads = 32;      // avenues, and streets
constexpr size_t kMaxLevels = 16;     // objects nested under objects
constexpr size_t kMaxDescriptionBytes = 4u << 20;
constexpr size_t kMaxNameLength = 40;  // a road's name on the map and in the guidance line

// The whole word as a finite number.
bool ReadNumber(const std::string& word, double& value) {
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

class LineReader {
 public:
  LineReader(const std::string& path, int line, const std::string& text) : path_(path), line_(line), in_(text) {}

  int line() const { return line_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(path_ + ":" + std::to_string(line_) + ": " + what);
  }
  bool Done() {
    in_ >> std::ws;
    return in_.eof();
  }
  std::string Word(const char* what) {
    std::string word;
    if (!(in_ >> word)) Fail(std::string("missing ") + what);
    return word;
  }
  // A finite number from low to high (the town's scale: no nan, inf or 1e12).
  double Number(const char* what, double low = -kMaxExtent, double high = kMaxExtent) {
    std::string word = Word(what);
    double value = 0;
    if (!ReadNumber(word, value)) Fail(std::string(what) + " '" + word + "' is not a number");
    if (!(value >= low && value <= high))
      Fail(std::string(what) + " '" + word + "' is out of range (" + Coord(low) + " to " + Coord(high) + ")");
    return value;
  }
  // A size: above 0, at most kMaxSize.
  double Size(const char* what) {
    std::string word = Word(what);
    double value = 0;
    if (!ReadNumber(word, value)) Fail(std::string(what) + " '" + word + "' is not a number");
    if (!(value > 0 && value <= kMaxSize))
      Fail(std::string(what) + " '" + word + "' is out of range (above 0, at most " + Coord(kMaxSize) + ")");
    return value;
  }
  void End() {
    if (!Done()) Fail("unexpected '" + Word("") + "' at the end of the line");
  }

 private:
  std::string path_;
  int line_;
  std::istringstream in_;
};

// How many numbers stand before the material: position and size for the first three, x z width
// height depth for a tower, x z trunk crown for a tree.
const std::map<std::string, int> kNumbersOfShape = {
    {"box", 6}, {"cylinder", 6}, {"sphere", 6}, {"tower", 5}, {"tree", 4}};
const char* const kPlaceKinds[] = {"board", "drop", "job", "wash", "fuel", "load", "unload"};

// offset=a,b,c and euler=a,b,c: three finite numbers (metres, or degrees).
void CheckTriple(const LineReader& r, const std::string& key, const std::string& value) {
  std::vector<std::string> parts(1);
  for (char c : value) {
    if (c == ',')
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  const double bound = key == "euler" ? 360.0 : kMaxSize;
  double v = 0;
  if (parts.size() != 3) r.Fail(key + " takes a,b,c");
  for (const std::string& part : parts)
    if (!ReadNumber(part, v) || !(v >= -bound && v <= bound))
      r.Fail(key + " '" + value + "' takes three numbers from " + Coord(-bound) + " to " + Coord(bound));
}

Piece ReadPiece(LineReader& r, int line) {
  Piece p;
  p.line = line;
  p.name = r.Word("object name");
  p.shape = r.Word("shape");
  if (p.shape == "group") {
    while (!r.Done() && p.numbers.size() < 4) p.numbers.push_back(r.Number("position"));
    if (!p.numbers.empty() && p.numbers.size() != 3) r.Fail("a group's position takes x y z");
    return p;
  }
  auto count = kNumbersOfShape.find(p.shape);
  if (count == kNumbersOfShape.end()) r.Fail("unknown shape '" + p.shape + "'");
  // Positions first, then sizes: x y z and three sizes for a shape, x z and three (width,
  // height, depth) for a tower, x z and two (trunk, crown) for a tree.
  const int positions = p.shape == "tower" || p.shape == "tree" ? 2 : 3;
  for (int i = 0; i < count->second; ++i) p.numbers.push_back(i < positions ? r.Number("position") : r.Size("size"));
  p.material = r.Word("material");
  while (!r.Done()) {
    std::string option = r.Word("option");
    auto eq = option.find('=');
    std::string key = option.substr(0, eq);
    if (key != "solid" && key != "shadow" && key != "collider" && key != "offset" && key != "euler")
      r.Fail("unknown option '" + option + "'");
    p.options[key] = eq == std::string::npos ? "" : option.substr(eq + 1);
    if (key == "offset" || key == "euler") CheckTriple(r, key, p.options[key]);
  }
  return p;
}

// `name avenue X NAME` or `name street Z NAME`: the rest of the line names the road, words of
// letters (an apostrophe, a hyphen or a full stop inside a word), one space between them.
void ReadRoadName(LineReader& r, CityDescription& city) {
  const std::string kind = r.Word("road kind (avenue or street)");
  if (kind != "avenue" && kind != "street") r.Fail("name takes avenue or street, not '" + kind + "'");
  const bool avenue = kind == "avenue";
  const double at = r.Number(avenue ? "x" : "z");
  const auto& roads = avenue ? city.avenues : city.streets;
  if (std::find(roads.begin(), roads.end(), at) == roads.end())
    r.Fail("no " + kind + " at " + Coord(at) + " among the " + kind + "s above");
  std::string name;
  while (!r.Done()) name += (name.empty() ? "" : " ") + r.Word("name");
  if (name.empty()) r.Fail("missing name");
  if (name.size() > kMaxNameLength) r.Fail("name '" + name + "' is longer than " + std::to_string(kMaxNameLength));
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool inside = i > 0 && i + 1 < name.size() && std::isalpha(static_cast<unsigned char>(name[i - 1]));
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && !((c == '\'' || c == '-' || c == '.') && inside))
      r.Fail("name '" + name + "' holds '" + std::string(1, c) + "' (letters, digits, spaces)");
  }
  auto& names = avenue ? city.avenueNames : city.streetNames;
  if (names.count(at)) r.Fail(kind + " " + Coord(at) + " is named already ('" + names[at] + "')");
  for (const auto* each : {&city.avenueNames, &city.streetNames})
    for (const auto& [where, other] : *each)
      if (other == name) r.Fail("'" + name + "' names another road already");
  names[at] = name;
}

void ReadStatement(LineReader& r, const std::string& keyword, CityDescription& city) {
  if (keyword == "avenues" || keyword == "streets") {
    auto& roads = keyword == "avenues" ? city.avenues : city.streets;
    roads.clear();
    (keyword == "avenues" ? city.avenueNames : city.streetNames).clear();
    while (!r.Done() && roads.size() <= kMaxRoads) roads.push_back(r.Number("road"));
    if (roads.size() < 2) r.Fail(keyword + " needs at least two roads");
    if (roads.size() > kMaxRoads) r.Fail(keyword + ": at most " + std::to_string(kMaxRoads) + " roads");
    for (size_t i = 1; i < roads.size(); ++i) {
      if (roads[i] <= roads[i - 1]) r.Fail(keyword + " go from low to high");
      if (roads[i] - roads[i - 1] <= 2 * kCorner)
        r.Fail(keyword + " " + Coord(roads[i - 1]) + " and " + Coord(roads[i]) +
               " leave no block between them (roads stand more than " + Coord(2 * kCorner) + " apart)");
    }
  } else if (keyword == "edge") {
    city.edge = r.Number("edge", 0, kMaxExtent);
    city.edgeLine = r.line();
  } else if (keyword == "lots") {
    city.lot = r.Word("material");
  } else if (keyword == "lot") {
    double x = r.Number("x"), z = r.Number("z");
    city.lots[{x, z}] = r.Word("material");
  } else if (keyword == "place") {
    Place p;
    p.name = r.Word("place name");
    p.x = r.Number("x");
    p.z = r.Number("z");
    p.heading = r.Number("heading", 0, 360);
    p.kind = r.Word("kind");
    bool known = false;
    for (const char* k : kPlaceKinds) known = known || p.kind == k;
    if (!known) r.Fail("unknown place kind '" + p.kind + "'");
    if (p.heading != 0 && p.heading != 90 && p.heading != 180 && p.heading != 270)
      r.Fail("a bay's heading is 0, 90, 180 or 270");
    city.places.push_back(p);
  } else if (keyword == "name") {
    ReadRoadName(r, city);
    return;
  } else if (keyword == "signal") {
    double x = r.Number("x"), z = r.Number("z");
    auto on = [](const std::vector<double>& roads, double v) {
      return std::find(roads.begin(), roads.end(), v) != roads.end();
    };
    if (!on(city.avenues, x) || !on(city.streets, z))
      r.Fail("signal " + Coord(x) + " " + Coord(z) + " is not at a junction of the avenues and streets above");
    city.signals.push_back({x, z, r.Number("offset in seconds", -kMaxSeconds, kMaxSeconds)});
  } else {
    r.Fail("unknown statement '" + keyword + "'");
  }
  r.End();
}

// The description's text: a regular file (a pipe would hang the read, /dev/zero never ends) of
// at most kMaxDescriptionBytes.
std::string ReadDescriptionText(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(path + ": cannot be read (" + std::strerror(errno) + ")");
  struct stat st;
  std::string text;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const bool small = regular && static_cast<unsigned long long>(st.st_size) <= kMaxDescriptionBytes;
  char buffer[65536];
  ssize_t n = 0;
  while (small && text.size() <= kMaxDescriptionBytes && (n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  const int readError = n < 0 ? errno : 0;
  close(fd);
  if (!regular) throw std::runtime_error(path + ": is not a regular file");
  if (!small || text.size() > kMaxDescriptionBytes)
    throw std::runtime_error(path + ": is longer than the " + std::to_string(kMaxDescriptionBytes >> 20) +
                             " MiB a description may be");
  if (readError) throw std::runtime_error(path + ": cannot be read (" + std::strerror(readError) + ")");
  return text;
}

// What the statements say together: the walls beyond every road, its sidewalk and a lawn.
void CheckTogether(const std::string& path, const CityDescription& city) {
  if (city.avenues.empty() || city.streets.empty()) throw std::runtime_error(path + ": needs avenues and streets");
  double outermost = 0;
  for (const auto* roads : {&city.avenues, &city.streets})
    outermost = std::max({outermost, std::fabs(roads->front()), std::fabs(roads->back())});
  if (!(city.edge > outermost + kCorner + kSidewalkWidth))
    throw std::runtime_error(
        path + (city.edgeLine ? ":" + std::to_string(city.edgeLine) : std::string()) + ": edge " + Coord(city.edge) +
        " leaves no room for the outer sidewalk and lawn (the outermost road stands at " + Coord(outermost) +
        ", so the edge is above " + Coord(outermost + kCorner + kSidewalkWidth) + ")");
  for (const bool avenue : {true, false})
    for (double at : avenue ? city.avenues : city.streets)
      if (!(avenue ? city.avenueNames : city.streetNames).count(at)) {
        const std::string kind = avenue ? "avenue" : "street";
        throw std::runtime_error(path + ": " + kind + " " + Coord(at) + " has no name (give it one with 'name " + kind +
                                 " " + Coord(at) + " NAME')");
      }
}

}  // namespace

CityDescription ReadCityDescription(const std::string& path) {
  std::istringstream in(ReadDescriptionText(path));
  CityDescription city;
  std::vector<std::pair<int, Piece*>> open;  // the indentation and piece of each open level
  bool inObjects = false;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    text = text.substr(0, text.find('#'));
    size_t indent = text.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    LineReader r(path, line, text);
    if (!inObjects) {
      std::string keyword = r.Word("statement");
      if (keyword == "objects") {
        r.End();
        inObjects = true;
      } else {
        ReadStatement(r, keyword, city);
      }
      continue;
    }
    if (indent % 2 != 0) r.Fail("indent by two spaces a level");
    const size_t level = indent / 2;
    if (level > open.size()) r.Fail("indented more than one level under the line above");
    if (level >= kMaxLevels) r.Fail("objects nest at most " + std::to_string(kMaxLevels) + " levels deep");
    open.resize(level);
    auto& siblings = level == 0 ? city.objects : open.back().second->children;
    siblings.push_back(ReadPiece(r, line));
    open.emplace_back(static_cast<int>(level), &siblings.back());
  }
  CheckTogether(path, city);
  return city;
}

}  // namespace citygen
