// Checked reads of a scene file's keys, numbers, flags, texts and colours.
#include "platform/core/scene_loader_values.h"

#include <cmath>
#include <limits>

namespace ll::scene_load {

// Turns parsed JSON values into plain C++ ones, or leaves through the exception that Fail throws,
// so a caller never goes on with a bad value. CheckKeys vets an object's keys before its fields
// are read, and ColorValue passes each channel through Number.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const Place& at, const std::string& prefix) {
  if (!j.is_object()) Fail(at, prefix, "expected an object");
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) Fail(at, prefix.empty() ? k : prefix + "." + k, "unknown key");
}

float Number(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_number()) Fail(at, field, "expected a number");
  const double v = j.get<double>();  // 1e39 would be an infinity as a float
  // Compared as a double, before the narrowing could lose the excess.
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
    Fail(at, field, "expected a finite number");
  return float(v);
}

bool Flag(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_boolean()) Fail(at, field, "expected true or false");
  return j.get<bool>();
}

std::string Text(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_string()) Fail(at, field, "expected a text");
  return j.get<std::string>();
}

Color ColorValue(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(at, field, "expected a colour [r, g, b, a]");
  // Starting from all ones, [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
  Color c(1);
  for (size_t i = 0; i < j.size(); ++i) c[int(i)] = Number(j[i], at, field);
  return c;
}

}  // namespace ll::scene_load
