// How much scene data and the test console may build in one scene, so that no data file or
// script can exhaust memory or the stack: a scene file is at most kMaxSceneFileBytes long (once
// parsed, JSON takes some thirty times its text; the city's largest file is 0.3 MB), objects
// nest at most kMaxObjectDepth deep, one loaded
// scene file (with the fragments it includes) makes at most kMaxLoadedObjects objects, and the
// scene holds at most kMaxDataBodies rigid bodies from data and the console together (bodies
// that overlap cost memory by the pair) and one loaded scene file at most kMaxDataColliders
// colliders (the physics world's broad phase files colliders that share one place in a chain, so
// 50 000 of them stacked took minutes to add; the city has about four hundred, its trees and
// posts among them). The game's own operations (job copies, cargo, a vehicle swap) are not held
// to these.
#pragma once

#include <cstddef>

namespace ll {

inline constexpr size_t kMaxSceneFileBytes = 8u << 20;  // 8 MiB
inline constexpr int kMaxObjectDepth = 200;
inline constexpr size_t kMaxLoadedObjects = 50000;
inline constexpr size_t kMaxDataBodies = 256;
inline constexpr size_t kMaxDataColliders = 4096;
// The bytes of text (and numbers, 8 bytes each) all "repeat" copies of one scene load may hold: the
// game's own scenes make about 10 KB (the job board's buttons and the finish panels).
inline constexpr size_t kMaxRepeatBytes = 16u << 20;  // 16 MiB

}  // namespace ll
