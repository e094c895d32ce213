// Which junction has lights: the scene's traffic lights, each given to the junction whose centre
// it stands at. Cars obey them and people cross by them.
#pragma once

#include <vector>

#include "platform/core/object_ref.h"

namespace ll {

class RoadGraph;
class Scene;
class TrafficLight;

class JunctionLights {
 public:
  // Gives each of the scene's lights to the road node it stands at, if any.
  void Find(const Scene& scene, const RoadGraph& graph);
  // The lights of a junction, or null where there are none (or they are hidden).
  const TrafficLight* At(int junction) const;

 private:
  std::vector<ObjectRef> lights_;  // by junction node; empty where there is none
};

}  // namespace ll
