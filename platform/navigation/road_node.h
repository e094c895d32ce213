// An intersection of the road network, placed in the scene: its position is the node, `links`
// names the intersections a road leads to. The road graph is read from these.
#pragma once

#include <string>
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

// A road's name and its intersections (objects with a RoadNode) from one end to the other, in
// the order its house numbers count.
class Street : public Component {
 public:
  std::string name;
  std::vector<ObjectRef> nodes;

  static void Register(Registry& registry);
};

// The road graph of the scene's active road nodes, their links joined both ways, and its active
// streets; links and street nodes that are not an active RoadNode are left out.
RoadGraph BuildRoadGraph(const Scene& scene);

}  // namespace ll
