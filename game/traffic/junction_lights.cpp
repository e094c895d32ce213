// The lights found by junction.
#include "game/traffic/junction_lights.h"

#include "game/traffic/traffic_light.h"
#include "platform/core/scene.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {
constexpr float kLightReach = 6;  // a light this near a junction's centre is that junction's
}  // namespace

void JunctionLights::Find(const Scene& scene, const RoadGraph& graph) {
  // One empty slot per road node, so At can index by node; a second Find drops what the first one
  // found.
  lights_.assign(size_t(graph.nodeCount()), ObjectRef());
  for (Component* c : scene.components()) {
    auto* light = dynamic_cast<TrafficLight*>(c);
    if (!light) continue;
    int node = graph.NearestNode(light->gameObject()->position());
    // The nearest node may still be far off, so a light 6 m or more from it is left out. Of two
    // lights by one node, the later in the scene's list is kept.
    if (node >= 0 && FlatDistance(graph.node(node), light->gameObject()->position()) < kLightReach)
      lights_[size_t(node)] = light->gameObject()->shared_from_this();
  }
}

const TrafficLight* JunctionLights::At(int junction) const {
  GameObject* o = lights_[size_t(junction)].get();
  return o && o->activeInHierarchy() ? o->GetComponent<TrafficLight>() : nullptr;
}

}  // namespace ll
