// The command line of the game.
#pragma once

#include <string>

namespace ll {

struct Flags {
  bool headless = false;
  bool help = false;
  bool fullscreen = false;
  bool demo = false;
  std::string script;
  std::string storePath;
  bool storeGiven = false;  // --store was given (its value is then a usable file name)
  std::string dataDir;
  std::string screenshot;  // with --script: the picture after the script, played in a window
  std::string frameLog;    // each presented frame's interval and render scale, a line each
  unsigned seed = 0;
  int shiftMinutes = 0;  // every driving scene of the run opens with a shift this long running
  int scene = 0;         // build index the window opens on
  int frames = 1;        // frames rendered before a screenshot is written
  int windowWidth = 1280;
  int windowHeight = 720;
};

inline constexpr const char* kUsage =
    "usage: lifeline [--headless] [--script FILE] [--store FILE] [--seed N] [--data DIR]\n"
    "                [--window WxH] [--fullscreen] [--demo] [--screenshot FILE --frames N] [--scene N]\n"
    "                [--frame-log FILE] [--shift MINUTES]\n";

// Fills `flags`; returns an error text naming the flag at fault, empty when all parsed. A
// --store that names no file (empty, a folder, a name ending in '/') is such an error, so that
// a mistyped store never falls back on the player's own.
std::string ParseFlags(int argc, char** argv, Flags& flags);

}  // namespace ll
