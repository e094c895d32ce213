// Road nodes as scene data, and the graph they make.
#include "platform/navigation/road_node.h"

#include <map>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

// Registers both components' fields by name, and builds the graph from a scene's active ones in
// three passes: nodes, links, then streets, as AddStreet names only stretches already joined.
void RoadNode::Register(Registry& registry) { registry.Add<RoadNode>("RoadNode").Field("links", &RoadNode::links); }

void Street::Register(Registry& registry) {
  registry.Add<Street>("Street").Field("name", &Street::name).Field("nodes", &Street::nodes);
}

RoadGraph BuildRoadGraph(const Scene& scene) {
  RoadGraph graph;
  std::map<const GameObject*, int> index;
  std::vector<const RoadNode*> nodes;
  for (Component* c : scene.components())
    if (auto* n = dynamic_cast<const RoadNode*>(c); n && n->gameObject()->activeInHierarchy()) {
      index[n->gameObject()] = graph.AddNode(n->gameObject()->position());
      nodes.push_back(n);
    }
  // Waits until every node has its number, since a link may name one found later; Connect drops
  // the repeat when both ends name each other.
  for (const RoadNode* n : nodes)
    for (const ObjectRef& link : n->links)
      if (auto it = index.find(link.get()); it != index.end()) graph.Connect(index[n->gameObject()], it->second);
  for (Component* c : scene.components())
    if (auto* s = dynamic_cast<const Street*>(c); s && s->gameObject()->activeInHierarchy()) {
      std::vector<int> along;
      // With B inactive, A, B, C becomes A, C, and that stretch takes the street's number only if
      // A and C are linked directly.
      for (const ObjectRef& node : s->nodes)
        if (auto it = index.find(node.get()); it != index.end()) along.push_back(it->second);
      graph.AddStreet(s->name, std::move(along));
    }
  return graph;
}

}  // namespace ll
