// The console's `drive REF to REF2 [SECONDS]`: the autopilot drives the vehicle REF along the
// roads to REF2 with real physics; the expectation fails when it has not arrived within SECONDS
// of game time (180 unless given).
#pragma once

#include <string>
#include <vector>

namespace ll {

// Checks the words after `drive`; returns the usage text when they do not fit, else empty.
std::string CheckDriveArgs(const std::vector<std::string>& args);

}  // namespace ll
