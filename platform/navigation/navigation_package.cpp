// One place that names the navigation package's types and verbs.
#include "platform/navigation/navigation_package.h"

#include "platform/core/registry.h"
#include "platform/navigation/autopilot.h"
#include "platform/navigation/drive_verb.h"
#include "platform/navigation/road_node.h"

namespace ll {

void RegisterNavigationPackage(Registry& registry) {
  RoadNode::Register(registry);
  Street::Register(registry);
  Autopilot::Register(registry);
  registry.AddVerbs(DriveVerbs);
}

}  // namespace ll
