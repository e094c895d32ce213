// citygen: makes the city's scene files from its description.
//   citygen DESCRIPTION SCENE_DIR          writes SCENE_DIR/city_*.json and the zebra texture,
//                                          all or none of them (exit 2 and nothing changed)
//   citygen --check DESCRIPTION SCENE_DIR  exits 1, naming the first differing line, unless
//                                          the files on disk are what the description makes
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/scene_limits.h"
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

// The most a made file may hold: what the game loads of one scene file (the city's largest is
// 0.3 MB).
constexpr size_t kMaxFileBytes = ll::kMaxSceneFileBytes;

// A file's text, read only when it is a regular file of at most kMaxFileBytes ("" otherwise: a
// pipe in the scene folder must not hang the check).
std::string ReadAll(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st;
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= kMaxFileBytes) {
    char buffer[65536];
    for (ssize_t n; text.size() <= kMaxFileBytes && (n = read(fd, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return text;
}

// Files written beside their targets and put in place together: nothing in the scene folder
// changes until every file is written whole, and nothing at all when one cannot be.
class Outputs {
 public:
  ~Outputs() {
    for (const Output& o : outputs_)
      if (!o.temporary.empty()) unlink(o.temporary.c_str());
  }
  // Writes `text` to a fresh temporary file in the target's folder; throws naming the file.
  void Write(const std::string& target, const std::string& text) {
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
      throw std::runtime_error(target + ": is not a regular file, and is left as it is");
    std::string temporary = target + ".citygen-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error(target + ": cannot be written (" + std::strerror(errno) + ")");
    outputs_.push_back({target, temporary});
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    const int error = done < text.size() ? errno : 0;
    const bool closed = fchmod(fd, 0644) == 0 && close(fd) == 0;
    if (error || !closed)
      throw std::runtime_error(target + ": cannot be written (" + std::strerror(error ? error : errno) + ")");
  }
  // Puts every written file in place.
  void Commit() {
    for (Output& o : outputs_) {
      if (rename(o.temporary.c_str(), o.target.c_str()) != 0)
        throw std::runtime_error(o.target + ": cannot be put in place (" + std::strerror(errno) + ")");
      o.temporary.clear();
    }
  }

 private:
  struct Output {
    std::string target;
    std::string temporary;  // empty once in place
  };
  std::vector<Output> outputs_;
};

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
    Outputs outputs;
    for (const CityFile& file : kFiles) {
      std::string text = file.make(city);
      std::string path = dir + "/" + file.name;
      if (text.size() > kMaxFileBytes)
        throw std::runtime_error(path + ": would hold " + std::to_string(text.size() >> 20) + " MiB, more than the " +
                                 std::to_string(kMaxFileBytes >> 20) + " MiB the game loads of a scene file");
      if (!check) {
        outputs.Write(path, text);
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
    if (!check) outputs.Commit();
    return stale == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "citygen: " << e.what() << "\n";
    return 2;
  }
}
