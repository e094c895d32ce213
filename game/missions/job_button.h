// A job button's text, kept current while the board is open: the place, how far it is from the
// vehicle and what it pays, over who waits there, all from the jobs table.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;
struct Job;

class JobButton : public Component {
 public:
  int job = 0;  // 1..10, the job the button takes

  void Update() override;

  // "School, 420 m, 170$" over the job's label; the distance as the roads run, to 10 m.
  static std::string Caption(const Job& job, float metres);

  static void Register(Registry& registry);
};

}  // namespace ll
