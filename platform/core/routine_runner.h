// Steps the timed routines of one scene at frame boundaries and cancels them with their owner.
#pragma once

#include <vector>

#include "platform/core/routine.h"

namespace ll {

class Component;
class GameObject;

class RoutineRunner {
 public:
  ~RoutineRunner();
  // Runs the routine up to its first wait and keeps it if it is not finished.
  void Start(Component* owner, Routine routine);
  // Resumes every routine whose wait ended by game time `now`.
  void Tick(double now);
  // The game time of the frame under way, from which waits started now are counted.
  void SetNow(double now) { now_ = now; }
  // Cancels the routines owned by components of `object` or its descendants.
  void CancelUnder(const GameObject* object);
  // Cancels every routine (scene unload).
  void CancelAll();
  double now() const { return now_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Component* owner;
    Routine::Handle handle;
    bool cancelled = false;
  };
  void Sweep();
  std::vector<Entry> entries_;
  double now_ = 0;
  int running_ = 0;
};

}  // namespace ll
