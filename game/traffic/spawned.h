// A car or person the traffic made: its component, and the object it lives on, which the scene
// may destroy at any time (a scene change, the console); once it is gone the traffic lets go.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"

namespace ll {

template <class Part>
struct Spawned {
  std::weak_ptr<GameObject> object;
  Part* part;

  bool gone() const {
    auto o = object.lock();
    return !o || o->destroyed();
  }
};

// Lets go of every one whose object is gone, keeping the others in order.
template <class Part>
void DropGone(std::vector<Spawned<Part>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Spawned<Part>& s) { return s.gone(); }), list.end());
}

}  // namespace ll
