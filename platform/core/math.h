// Vector, rotation and orientation-angle helpers shared by the engine and the game.
// Orientation angles are degrees: pitch about x, heading about y (y is up), roll about z;
// a rotation built from angles applies roll, then pitch, then heading, so heading a with no
// pitch or roll faces (sin a, 0, cos a). Angles read back lie in [0, 360).
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace ll {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in 0..1

// Orientation angles in degrees, stored as (pitch, heading, roll).
struct Euler {
  float pitch = 0, heading = 0, roll = 0;
};

// The rotation that applies roll, then pitch, then heading.
Quat QuatFromEuler(const Euler& e);
// The angles of a rotation, each in [0, 360).
Euler EulerFromQuat(const Quat& q);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float a);
// The rotation whose forward axis (z) points along dir with up as close to `up` as possible.
Quat LookRotation(const Vec3& dir, const Vec3& up = Vec3(0, 1, 0));

}  // namespace ll
