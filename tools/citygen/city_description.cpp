// Reads the city description: one statement a line, '#' starts a comment; after the line
// "objects", each line is an object and its indentation (two spaces a level) makes it a child.
#include "tools/citygen/city_description.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/citygen/scene_json.h"

namespace citygen {

namespace {

// Turns text into a CityDescription in two phases, each line wrapped in its own LineReader that
// carries the path and line number into every error it raises. Until the "objects" line,
// ReadStatement fills the road lists, lots, places and signals; after it, ReadPiece parses each
// line and the caller hangs the result in the tree. Nothing is recovered: the first bad line
// throws and no partial city is returned. Statement order matters, because signals are checked
// against the roads read so far.
class LineReader {
 public:
  LineReader(const std::string& path, int line, const std::string& text) : path_(path), line_(line), in_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(path_ + ":" + std::to_string(line_) + ": " + what);
  }
  // Skips blanks first, so trailing spaces count as the end of the line.
  bool Done() {
    in_ >> std::ws;
    return in_.eof();
  }
  std::string Word(const char* what) {
    std::string word;
    if (!(in_ >> word)) Fail(std::string("missing ") + what);
    return word;
  }
  double Number(const char* what) {
    std::string word = Word(what);
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // Both tests are needed: the first rejects words with no number at all, the second a number
    // with a tail, such as "12m".
    if (end == word.c_str() || *end != '\0') Fail(std::string(what) + " '" + word + "' is not a number");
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

Piece ReadPiece(LineReader& r, int line) {
  Piece p;
  p.line = line;
  p.name = r.Word("object name");
  p.shape = r.Word("shape");
  // A group has no mesh, so it takes neither material nor options.
  if (p.shape == "group") {
    while (!r.Done()) p.numbers.push_back(r.Number("position"));
    if (!p.numbers.empty() && p.numbers.size() != 3) r.Fail("a group's position takes x y z");
    return p;
  }
  auto count = kNumbersOfShape.find(p.shape);
  if (count == kNumbersOfShape.end()) r.Fail("unknown shape '" + p.shape + "'");
  for (int i = 0; i < count->second; ++i) p.numbers.push_back(r.Number("size or position"));
  p.material = r.Word("material");
  while (!r.Done()) {
    std::string option = r.Word("option");
    auto eq = option.find('=');
    std::string key = option.substr(0, eq);
    if (key != "solid" && key != "shadow" && key != "collider" && key != "offset" && key != "euler")
      r.Fail("unknown option '" + option + "'");
    // "offset=0,1,0" is stored as key "offset" with value "0,1,0"; a bare "solid" gets an empty
    // value. A repeated option keeps the last value.
    p.options[key] = eq == std::string::npos ? "" : option.substr(eq + 1);
  }
  return p;
}

void ReadStatement(LineReader& r, const std::string& keyword, CityDescription& city) {
  if (keyword == "avenues" || keyword == "streets") {
    auto& roads = keyword == "avenues" ? city.avenues : city.streets;
    while (!r.Done()) roads.push_back(r.Number("road"));
    if (roads.size() < 2) r.Fail(keyword + " needs at least two roads");
    // The check covers the whole list, so a second line of the same keyword must continue above
    // the first. Equal values fail too.
    for (size_t i = 1; i < roads.size(); ++i)
      if (roads[i] <= roads[i - 1]) r.Fail(keyword + " go from low to high");
  } else if (keyword == "edge") {
    city.edge = r.Number("edge");
  } else if (keyword == "lots") {
    city.lot = r.Word("material");
  } else if (keyword == "lot") {
    double x = r.Number("x"), z = r.Number("z");
    // The key is compared exactly with the midpoint of the block's roads: between avenues at 0 and
    // 50, x must be 25.
    city.lots[{x, z}] = r.Word("material");
  } else if (keyword == "place") {
    Place p;
    p.name = r.Word("place name");
    p.x = r.Number("x");
    p.z = r.Number("z");
    p.heading = r.Number("heading");
    p.kind = r.Word("kind");
    bool known = false;
    for (const char* k : kPlaceKinds) known = known || p.kind == k;
    if (!known) r.Fail("unknown place kind '" + p.kind + "'");
    if (p.heading != 0 && p.heading != 90 && p.heading != 180 && p.heading != 270)
      r.Fail("a bay's heading is 0, 90, 180 or 270");
    city.places.push_back(p);
  } else if (keyword == "signal") {
    double x = r.Number("x"), z = r.Number("z");
    // Exact comparison, so the signal must repeat the roads' coordinates, and both road lists must
    // come before it.
    auto on = [](const std::vector<double>& roads, double v) {
      return std::find(roads.begin(), roads.end(), v) != roads.end();
    };
    if (!on(city.avenues, x) || !on(city.streets, z))
      r.Fail("signal " + Coord(x) + " " + Coord(z) + " is not at a junction of the avenues and streets above");
    city.signals.push_back({x, z, r.Number("offset in seconds")});
  } else {
    r.Fail("unknown statement '" + keyword + "'");
  }
  r.End();
}

}  // namespace

CityDescription ReadCityDescription(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  CityDescription city;
  std::vector<std::pair<int, Piece*>> open;  // the indentation and piece of each open level
  bool inObjects = false;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    text = text.substr(0, text.find('#'));
    size_t indent = text.find_first_not_of(' ');
    // Blank and comment-only lines are skipped but still counted, so they never close an open
    // level.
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
    int level = static_cast<int>(indent / 2);
    if (level > static_cast<int>(open.size())) r.Fail("indented more than one level under the line above");
    // Drops the levels at or below this one before the push below, which may move the siblings in
    // memory and leave pointers to them dangling. The ancestors that stay sit in vectors this push
    // doesn't touch. With two levels open, a line indented by two spaces keeps one and becomes
    // that piece's child.
    open.resize(level);
    auto& siblings = level == 0 ? city.objects : open.back().second->children;
    siblings.push_back(ReadPiece(r, line));
    open.emplace_back(level, &siblings.back());
  }
  if (city.avenues.empty() || city.streets.empty()) throw std::runtime_error(path + ": needs avenues and streets");
  return city;
}

}  // namespace citygen
