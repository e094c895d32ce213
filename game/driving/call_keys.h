// The keys of a shift's calls, fixed as the map's and the siren's are (the key remap refuses
// them for its rows): T takes the call offered, L loads its patient.
#pragma once

namespace ll::call_keys {

inline constexpr const char* kAccept = "T";
inline constexpr const char* kLoad = "L";

}  // namespace ll::call_keys
