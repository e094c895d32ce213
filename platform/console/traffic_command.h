// The console's `traffic off`, `traffic on`, `traffic car NAME at REF` and `traffic person NAME
// at REF`: the town's traffic and pedestrians switched off (all of them gone, no new ones) or on
// again, a traffic car named NAME put on the lane nearest REF's position, facing that lane's way
// and driving on with the flow, and a person named NAME on the sidewalk nearest REF, walking on. The console reaches the scene's traffic through the registry, by the type and
// operation names the game registers, as it reaches every component.
#pragma once

#include <string>
#include <vector>

namespace ll {

// Checks the words after `traffic`; returns the usage text when they do not fit, else empty.
std::string CheckTrafficArgs(const std::vector<std::string>& args);

}  // namespace ll
