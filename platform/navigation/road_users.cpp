// The board of road users.
#include "platform/navigation/road_users.h"

namespace ll {

// Each post replaces the last, and readers get it only for the same scene and while fresh.
void RoadUsers::Begin(const Scene* scene, double time) {
  scene_ = scene;
  time_ = time;
  users_.clear();
}

const std::vector<RoadUser>& RoadUsers::Current(const Scene* scene, double time, double maxAge) const {
  static const std::vector<RoadUser> kNone;
  // A post dated after `time` would otherwise pass as fresh.
  if (scene != scene_ || time - time_ > maxAge || time < time_) return kNone;
  return users_;
}

}  // namespace ll
