// Parsing console scripts. Every verb's argument shape is checked here, before anything runs,
// so a typo on line 40 does not surface after a minute of play.
#include "platform/console/script.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/console/drive_command.h"

namespace ll {

namespace {

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

// Seconds and durations: finite, from 0 up to a bound (a frame of an hour, a wait of a day), so
// that no count of frames overflows and no clock runs backwards or to infinity.
constexpr double kMaxFrameSeconds = 3600;
constexpr double kMaxWaitSeconds = 86400;
constexpr double kMaxAdSeconds = 3600;

bool InRange(const std::string& s, double lo, double hi) {
  if (!IsNumber(s)) return false;
  double v = std::strtod(s.c_str(), nullptr);
  return std::isfinite(v) && v >= lo && v <= hi;
}

bool IsInt(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0' && v >= -2147483648LL && v <= 2147483647LL;
}

// Splits a line into words; returns false on an unterminated quote.
bool Split(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    // A comment starts at a '#' that begins the line or stands alone; "#Tag" is a reference.
    if (line[i] == '#' && (words.empty() || i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        w += line[i++];
      }
      if (!closed) return false;
      words.push_back("\"" + w);  // a leading quote marks a quoted word
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
      words.push_back(w);
    }
  }
  return true;
}

std::string Unquote(const std::string& w) { return !w.empty() && w[0] == '"' ? w.substr(1) : w; }

// Checks one command; returns an error text or empty.
std::string Check(const std::string& verb, const std::vector<std::string>& a) {
  auto n = a.size();
  auto need = [&](bool ok, const char* usage) { return ok ? std::string() : std::string("usage: ") + usage; };
  if (verb == "scene") return need(n == 1 && IsInt(a[0]), "scene N");
  if (verb == "frames")
    return need((n == 1 || n == 2) && IsInt(a[0]) && std::atoi(a[0].c_str()) >= 0 && (n == 1 || InRange(a[1], 0, kMaxFrameSeconds)),
                "frames N [DT], DT from 0 to 3600 seconds");
  if (verb == "wait") return need(n == 1 && InRange(a[0], 0, kMaxWaitSeconds), "wait S, S from 0 to 86400 seconds");
  if (verb == "press") return need(n == 1, "press REF");
  if (verb == "slide") return need(n == 2 && IsNumber(a[1]), "slide REF V");
  if (verb == "call") return need((n == 2 || n == 3) && (n == 2 || IsInt(a[2])), "call REF OP [INT]");
  if (verb == "move")
    return need((n == 3 && a[1] == "to") || (n == 4 && IsNumber(a[1]) && IsNumber(a[2]) && IsNumber(a[3])),
                "move REF to REF2 | move REF X Y Z");
  if (verb == "turn") return need(n == 4 && IsNumber(a[1]) && IsNumber(a[2]) && IsNumber(a[3]), "turn REF PITCH HEADING ROLL");
  if (verb == "spawn") return need(n == 4 && a[2] == "at", "spawn NAME TAG at REF");
  if (verb == "set") {
    if (n == 3 && a[0] == "int") return need(IsInt(a[2]), "set int KEY V");
    if (n == 3 && a[0] == "float") return need(IsNumber(a[2]), "set float KEY V");
    return need(n >= 3, "set int KEY V | set float KEY V | set REF FIELD V");
  }
  if (verb == "ads") {
    if (n >= 1 && a[0] == "ready") return need(n == 3 && (a[2] == "yes" || a[2] == "no"), "ads ready PLACEMENT yes|no");
    if (n >= 1 && a[0] == "result")
      return need(n == 2 && (a[1] == "finished" || a[1] == "skipped" || a[1] == "failed"), "ads result finished|skipped|failed");
    if (n >= 1 && (a[0] == "init-delay" || a[0] == "duration"))
      return need(n == 2 && InRange(a[1], 0, kMaxAdSeconds), "ads init-delay S | ads duration S, S from 0 to 3600 seconds");
    return "usage: ads ready|result|init-delay|duration ...";
  }
  if (verb == "expect") {
    if (n == 0) return "usage: expect WHAT ...";
    const std::string& w = a[0];
    if (w == "int") return need(n == 3 && IsInt(a[2]), "expect int KEY V");
    if (w == "float") return need((n == 3 || n == 4) && IsNumber(a[2]) && (n == 3 || IsNumber(a[3])), "expect float KEY V [TOL]");
    if (w == "stored") return need(n == 3 && (a[2] == "yes" || a[2] == "no"), "expect stored KEY yes|no");
    if (w == "active" || w == "inactive") return need(n == 2, "expect active|inactive REF");
    if (w == "gone") return need(n == 2, "expect gone NAME");
    if (w == "count") return need(n == 3 && a[1].size() > 1 && a[1][0] == '#' && IsInt(a[2]), "expect count #TAG N");
    if (w == "field") return need((n == 4 || n == 5) && (n == 4 || IsNumber(a[4])), "expect field REF FIELD V [TOL]");
    if (w == "text") return need(n == 3, "expect text REF \"T\"");
    if (w == "log")
      return need(n == 3 && (a[1] == "info" || a[1] == "warning" || a[1] == "error"), "expect log info|warning|error \"T\"");
    if (w == "no-log") return need(n == 1, "expect no-log");
    if (w == "shows") return need(n == 3 && IsInt(a[2]), "expect shows PLACEMENT N");
    if (w == "near") return need((n == 3 || n == 4) && (n == 3 || IsNumber(a[3])), "expect near REF REF2 [TOL]");
    if (w == "timescale") return need(n == 2 && IsNumber(a[1]), "expect timescale V");
    if (w == "scene") return need(n == 2 && IsInt(a[1]), "expect scene N");
    if (w == "color")
      return need((n == 6 || n == 7) && IsNumber(a[2]) && IsNumber(a[3]) && IsNumber(a[4]) && IsNumber(a[5]) &&
                      (n == 6 || IsNumber(a[6])),
                  "expect color MATERIAL R G B A [TOL]");
    if (w == "label") return need(n == 2, "expect label \"T\"");
    if (w == "banner")
      return need((n == 2 && a[1] == "hidden") || (n == 2 && a[1] == "shown") ||
                      (n == 3 && a[1] == "shown" && IsInt(a[2]) && std::atoi(a[2].c_str()) >= 0 && std::atoi(a[2].c_str()) <= 6),
                  "expect banner hidden | expect banner shown [POSITION 0-6]");
    if (w == "ads") return need(n == 3 && a[1] == "initialised" && (a[2] == "yes" || a[2] == "no"), "expect ads initialised yes|no");
    if (w == "quality") return need(n == 2 && IsInt(a[1]), "expect quality N");
    if (w == "slider") return need((n == 3 || n == 4) && IsNumber(a[2]) && (n == 3 || IsNumber(a[3])), "expect slider REF V [TOL]");
    if (w == "dump") return need((n == 3 || n == 4) && (n == 3 || IsNumber(a[3])), "expect dump KEY.PATH V [TOL]");
    if (w == "shadow") return need(n == 3 && IsInt(a[2]), "expect shadow REF MODE");
    if (w == "renderer") return need(n == 3 && (a[2] == "shown" || a[2] == "hidden"), "expect renderer REF shown|hidden");
    if (w == "light")
      return need((n == 3 || n == 7) && (a[2] == "on" || a[2] == "off") &&
                      (n == 3 || (IsNumber(a[3]) && IsNumber(a[4]) && IsNumber(a[5]) && IsNumber(a[6]))),
                  "expect light REF on|off [R G B A]");
    // The rendered world: materials, bodies, poses, lights and cameras.
    auto numbers = [&](size_t from, size_t count) {
      for (size_t i = from; i < from + count && i < n; ++i)
        if (!IsNumber(a[i])) return false;
      return true;
    };
    if (w == "texture") return need(n == 3, "expect texture MATERIAL NAME|none");
    if (w == "kinematic") return need(n == 3 && (a[2] == "yes" || a[2] == "no"), "expect kinematic REF yes|no");
    if (w == "position" || w == "euler" || w == "forward")
      return need((n == 5 || n == 6) && numbers(2, n - 2), "expect position|euler|forward REF X Y Z [TOL]");
    if (w == "intensity") return need((n == 3 || n == 4) && numbers(2, n - 2), "expect intensity REF V [TOL]");
    if (w == "projection") return need(n == 3 && (a[2] == "normal" || a[2] == "mirrored"), "expect projection CAMERA normal|mirrored");
    if (w == "culling")
      return need((n == 2 && (a[1] == "inverted" || a[1] == "normal")) || (n == 3 && (a[2] == "inverted" || a[2] == "normal")),
                  "expect culling [CAMERA] inverted|normal");
    if (w == "drawn")
      return need(n == 4 && (a[3] == "left" || a[3] == "right" || a[3] == "top" || a[3] == "bottom"),
                  "expect drawn CAMERA REF left|right|top|bottom");
    if (w == "pointing")
      return need((n == 6 || n == 7) && (a[3] == "forward" || a[3] == "right") &&
                      (a[5] == "up" || a[5] == "down" || a[5] == "left" || a[5] == "right") && a[4] == "to" && numbers(6, n - 6),
                  "expect pointing CAMERA REF forward|right to up|down|left|right [DEGREES]");
    if (w == "aimed") return need((n == 3 || n == 4) && numbers(3, n - 3), "expect aimed REF TARGET [DEGREES]");
    return "unknown expectation \"" + w + "\"";
  }
  if (verb == "drive") return CheckDriveArgs(a);
  if (verb == "timescale") return need(n == 1 && IsNumber(a[0]) && std::atof(a[0].c_str()) >= 0, "timescale V");
  if (verb == "dump") return need(n <= 1, "dump [FILE]");
  if (verb == "echo") return "";
  if (verb == "print") return need(n >= 2 && (a[0] == "int" || a[0] == "float" || (a[0] == "field" && n == 3)), "print int KEY | print float KEY | print field REF FIELD");
  return "unknown command \"" + verb + "\"";
}

}  // namespace

ParsedScript ParseScript(const std::string& text) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    if (!Split(line, words)) {
      out.error = "line " + std::to_string(number) + ": unterminated quote";
      return out;
    }
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    c.verb = Unquote(words[0]);
    for (size_t i = 1; i < words.size(); ++i) c.args.push_back(words[i]);
    // Only `expect text`, `expect log`, `echo` and values keep their quote marker.
    std::string err = Check(c.verb, [&] {
      std::vector<std::string> plain;
      for (auto& w : c.args) plain.push_back(Unquote(w));
      return plain;
    }());
    if (!err.empty()) {
      out.error = "line " + std::to_string(number) + ": " + err;
      return out;
    }
    for (auto& w : c.args) w = Unquote(w);
    out.commands.push_back(std::move(c));
  }
  return out;
}

}  // namespace ll
