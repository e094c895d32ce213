// How the console writes values in its reports: JSON text that survives any stored bytes, a
// field's value as a script would write it, seconds, a position.
#pragma once

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/math.h"

namespace ll {

// JSON text of a value; a text that is not valid UTF-8 (a stored key can be any bytes) has each
// bad byte replaced by U+FFFD, so that a dump never stops on one.
inline std::string JsonText(const nlohmann::json& j, int indent = -1) {
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

inline std::string Str(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : JsonText(j); }

// Seconds as a report gives them: "12.5 s".
inline std::string SecondsText(double seconds) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << seconds << " s";
  return s.str();
}

inline std::string VecText(const Vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

}  // namespace ll
