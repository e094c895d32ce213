// A line on each job panel: which job is running, if one is, so a player who comes back to the
// board knows what taking another means.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;
struct Job;

class JobBoardStatus : public Component {
 public:
  void Update() override;

  // The line for a running job, or for none (null).
  static std::string Line(const Job* running);

  static void Register(Registry& registry);
};

}  // namespace ll
