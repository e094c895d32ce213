// The dispatcher of a shift: when the next call comes in, and what and where it is. A call is
// one kind of the scene's calls table at a spot drawn on a sidewalk of the city (see call_spot.h),
// away from the vehicle and the hospital, with its street address and the road's lengths to the
// patient and on to the hospital. It draws from a random source of its own, so a shift never
// changes what the rest of the game draws.
#pragma once

#include <optional>
#include <random>

#include "game/shift/call_life.h"
#include "platform/navigation/road_graph.h"

namespace ll {

class GameObject;
class Scene;

class CallDispatcher {
 public:
  // The scene's roads, and the random source seeded from the game's seed.
  void Begin(const Scene& scene, unsigned seed);
  // The next call comes in `seconds` from now.
  void CallIn(float seconds);
  // The next call comes after a gap drawn between the two.
  void CallAfterGap(float minSeconds, float maxSeconds);
  // Counts the time down by `dt`; true once the next call is due.
  bool Due(float dt);
  // A new call for the vehicle (null: none in the scene) to take to `bay`, outside every trigger
  // volume but the bay's own; none when the scene has no calls table or no drawn spot kept the
  // rules.
  std::optional<Call> Draw(const Scene& scene, const GameObject* vehicle, const GameObject& bay);

 private:
  float Uniform();
  float RoadMetres(const Vec3& from, const Vec3& forward, const Vec3& to) const;

  RoadGraph graph_;
  std::mt19937 random_;
  float nextIn_ = 0;
};

}  // namespace ll
