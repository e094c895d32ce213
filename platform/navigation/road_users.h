// Who else is on the road: the cars and people that some package of the game moves about,
// posted once a physics step so that a driver (the autopilot) can brake for them without
// knowing what they are. A board belongs to one scene and goes stale when nobody posts to it.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ll {

class Scene;

struct RoadUser {
  Vec3 position{0, 0, 0};   // on the ground
  Vec3 velocity{0, 0, 0};
  Vec3 forward{0, 0, 1};
  float halfLength = 0.3f;  // along forward
  float halfWidth = 0.3f;
  bool giving = false;      // pulled over and waiting for the vehicle to pass: may be passed with care
  bool stepsAside = false;  // a person, who jumps out of the way of a vehicle coming at walking pace
};

class RoadUsers {
 public:
  // Starts a new post for the scene at that game time.
  void Begin(const Scene* scene, double time);
  void Add(const RoadUser& user) { users_.push_back(user); }
  // What was posted for this scene within the last `maxAge` seconds; empty otherwise.
  const std::vector<RoadUser>& Current(const Scene* scene, double time, double maxAge = 0.1) const;

 private:
  const Scene* scene_ = nullptr;
  double time_ = -1;
  std::vector<RoadUser> users_;
};

}  // namespace ll
