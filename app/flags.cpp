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
  // A trailing slash marks a folder even when nothing exists there yet. A path that stat cannot
  // find passes, so a store file that is still to be created is accepted.
  if (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
    return "--store needs a file, not the folder \"" + path + "\"";
  return "";
}

}  // namespace

// Reads the arguments once from left to right and stops at the first error, leaving in `flags`
// what was set before it. A flag given twice keeps its last value.
std::string ParseFlags(int argc, char** argv, Flags& flags) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Steps `i` past the value so the loop does not read it as a flag. Whatever comes next is
    // taken, so "--script --demo" names a script "--demo".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string given;
    if (flag == "--headless")
      flags.headless = true;
    else if (flag == "--help" || flag == "-h")
      flags.help = true;
    else if (flag == "--fullscreen")
      flags.fullscreen = true;
    else if (flag == "--demo")
      flags.demo = true;
    else if (flag == "--script") {
      if (!value(flags.script)) return "--script needs a file";
      // PlanTheRun overrides this only when --screenshot is given too and there is a display.
      flags.headless = true;
    } else if (flag == "--store") {
      if (!value(flags.storePath)) return "--store needs a file";
      if (std::string error = StorePathError(flags.storePath); !error.empty()) return error;
      // Set only after the check, so EngineOptionsFor can take storePath as it stands.
      flags.storeGiven = true;
    } else if (flag == "--data") {
      if (!value(flags.dataDir)) return "--data needs a folder";
    } else if (flag == "--screenshot") {
      if (!value(flags.screenshot)) return "--screenshot needs a file";
    } else if (flag == "--frame-log") {
      if (!value(flags.frameLog) || flags.frameLog.empty()) return "--frame-log needs a file";
    } else if (flag == "--seed") {
      char* end = nullptr;
      if (!value(given)) return "--seed needs a number";
      unsigned long number = std::strtoul(given.c_str(), &end, 10);
      // `end` stops at the first character that is not part of the number, so "12x" leaves it on
      // 'x' and is refused. An empty value leaves it on the terminator, hence the separate test.
      if (!end || *end || given.empty()) return "--seed needs a number, not \"" + given + "\"";
      flags.seed = unsigned(number);
    } else if (flag == "--scene" || flag == "--frames") {
      char* end = nullptr;
      if (!value(given)) return flag + " needs a number";
      long number = std::strtol(given.c_str(), &end, 10);
      bool frames = flag == "--frames";
      // The range is tested on the long, before the cast to int could cut it. PlayInAWindow checks
      // --scene against the real scene count, once there is an engine.
      if (given.empty() || !end || *end || number < (frames ? 1 : 0) || number > 1000000)
        return flag + " needs a whole number" + (frames ? " of at least 1" : "") + ", not \"" + given + "\"";
      (frames ? flags.frames : flags.scene) = int(number);
    } else if (flag == "--shift") {
      char* end = nullptr;
      if (!value(given)) return "--shift needs a number of minutes";
      long number = std::strtol(given.c_str(), &end, 10);
      // Starting at 1 leaves 0 to mean that no shift was asked for, which main tests.
      if (given.empty() || !end || *end || number < 1 || number > 60)
        return "--shift needs a whole number of minutes from 1 to 60, not \"" + given + "\"";
      flags.shiftMinutes = int(number);
    } else if (flag == "--window") {
      if (!value(given)) return "--window needs WxH";
      int width = 0, height = 0;
      char separator = 0;
      // "1280x720" fills all three fields, while "1280" fills only one and is refused.
      if (std::sscanf(given.c_str(), "%d%c%d", &width, &separator, &height) != 3 || separator != 'x' || width < 320 ||
          height < 240)
        return "--window needs WxH of at least 320x240, not \"" + given + "\"";
      flags.windowWidth = width;
      flags.windowHeight = height;
    } else
      return "unknown flag \"" + flag + "\"";
  }
  return "";
}

}  // namespace ll
