// Road nodes as scene data, and the graph they make.
#include "platform/navigation/road_node.h"

#include <map>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

// Exposes the links to the registry by name and turns a scene's active road nodes into a graph,
// numbering them in component order.
void RoadNode::Register(Registry& registry) { registry.Add<RoadNode>("RoadNode").Field("links", &RoadNode::links); }

RoadGraph BuildRoadGraph(const Scene& scene) {
  RoadGraph graph;
  std::map<const GameObject*, int> index;
  std::vector<const RoadNode*> nodes;
  for (Component* c : scene.components())
    if (auto* n = dynamic_cast<const RoadNode*>(c); n && n->gameObject()->activeInHierarchy()) {
      index[n->gameObject()] = graph.AddNode(n->gameObject()->position());
      nodes.push_back(n);
    }
  // Linking waits until every node has its number, since a link may name an object that comes
  // later in the scene.
  for (const RoadNode* n : nodes)
    for (const ObjectRef& link : n->links)
      if (auto it = index.find(link.get()); it != index.end()) graph.Connect(index[n->gameObject()], it->second);
  return graph;
}

}  // namespace ll
