// A job button's text, kept current while the board is open: the place, how far it is along the
// way the guide then shows and what it pays, over who waits there, all from the jobs table.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/navigation/guide_route.h"

namespace ll {

class Registry;
struct Job;

class JobButton : public Component {
 public:
  int job = 0;  // 1..10, the job the button takes

  void Start() override;
  void Update() override;

  // "School, 420 m, 170$" over the job's label; the distance as the roads run, to 10 m.
  static std::string Caption(const Job& job, float metres);

  static void Register(Registry& registry);

 private:
  // Metres along the way the guide would show from the player's vehicle to the site's bay.
  float WayThere(const GameObject& player, const GameObject& site);

  RoadGraph graph_;
  bool measured_ = false;
  Vec3 measuredFrom_{0, 0, 0};
  float metres_ = 0;
};

}  // namespace ll
