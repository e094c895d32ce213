// An intersection of the road network, placed in the scene: its position is the node, `links`
// names the intersections a road leads to. The road graph is read from these.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/road_graph.h"

namespace ll {

class Registry;
class Scene;

class RoadNode : public Component {
 public:
  // The intersections one road stretch away; a link needs naming at one end only.
  std::vector<ObjectRef> links;

  static void Register(Registry& registry);
};

// The road graph of the scene's active road nodes, their links joined both ways; links to
// objects without an active RoadNode are left out.
RoadGraph BuildRoadGraph(const Scene& scene);

}  // namespace ll
