// Checked reads of a scene file's values: each either gives the value or stops the load naming
// the place and the field.
#pragma once

#include <set>
#include <string>

#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader_place.h"

namespace ll::scene_load {

// Fails unless `j` is an object whose keys are all in `allowed`; `prefix` is the field it sits at.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const Place& at, const std::string& prefix);

// A finite number that fits a float.
float Number(const Json& j, const Place& at, const std::string& field);
bool Flag(const Json& j, const Place& at, const std::string& field);
std::string Text(const Json& j, const Place& at, const std::string& field);
// [r, g, b] or [r, g, b, a]; alpha 1 when left out.
Color ColorValue(const Json& j, const Place& at, const std::string& field);

// N numbers in a list.
template <int N>
glm::vec<N, float> Vector(const Json& j, const Place& at, const std::string& field) {
  if (!j.is_array() || j.size() != N) Fail(at, field, "expected " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = Number(j[i], at, field);
  return v;
}

}  // namespace ll::scene_load
