// Parsing the command line.
#include "app/flags.h"

#include <sys/stat.h>

#include <cstdlib>

namespace ll {

namespace {

// Why a --store value cannot be a store file, or "".
std::string StorePathError(const std::string& path) {
  if (path.empty()) return "--store needs a file, not an empty name";
  struct stat st;
  if (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
    return "--store needs a file, not the folder \"" + path + "\"";
  return "";
}

}  // namespace

std::string ParseFlags(int argc, char** argv, Flags& flags) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") flags.headless = true;
    else if (a == "--help" || a == "-h") flags.help = true;
    else if (a == "--fullscreen") flags.fullscreen = true;
    else if (a == "--demo") flags.demo = true;
    else if (a == "--script") { if (!value(flags.script)) return "--script needs a file"; flags.headless = true; }
    else if (a == "--store") {
      if (!value(flags.storePath)) return "--store needs a file";
      if (std::string e = StorePathError(flags.storePath); !e.empty()) return e;
      flags.storeGiven = true;
    }
    else if (a == "--data") { if (!value(flags.dataDir)) return "--data needs a folder"; }
    else if (a == "--screenshot") { if (!value(flags.screenshot)) return "--screenshot needs a file"; }
    else if (a == "--seed") {
      char* end = nullptr;
      if (!value(v)) return "--seed needs a number";
      unsigned long n = std::strtoul(v.c_str(), &end, 10);
      if (!end || *end || v.empty()) return "--seed needs a number, not \"" + v + "\"";
      flags.seed = unsigned(n);
    } else if (a == "--scene" || a == "--frames") {
      char* end = nullptr;
      if (!value(v)) return a + " needs a number";
      long n = std::strtol(v.c_str(), &end, 10);
      bool frames = a == "--frames";
      if (v.empty() || !end || *end || n < (frames ? 1 : 0) || n > 1000000)
        return a + " needs a whole number" + (frames ? " of at least 1" : "") + ", not \"" + v + "\"";
      (frames ? flags.frames : flags.scene) = int(n);
    } else if (a == "--window") {
      if (!value(v)) return "--window needs WxH";
      int w = 0, h = 0;
      char x = 0;
      if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 320 || h < 240)
        return "--window needs WxH of at least 320x240, not \"" + v + "\"";
      flags.windowWidth = w;
      flags.windowHeight = h;
    } else return "unknown flag \"" + a + "\"";
  }
  return "";
}

}  // namespace ll
