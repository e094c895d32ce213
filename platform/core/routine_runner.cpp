// Routine stepping: a routine runs on the main thread, between frames, until it finishes or its
// owner goes away. A cancelled routine that is running finishes its current step first.
#include "platform/core/routine_runner.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace ll {

namespace {
// Frame times summed in doubles drift by far less than this over a long session.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wakeAt = (p.runner ? p.runner->now() : 0) + seconds;
}

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_) e.handle.destroy();
}

void RoutineRunner::Start(Component* owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return;
  h.promise().runner = this;
  entries_.push_back({owner, h});
  ++running_;
  h.resume();
  --running_;
  if (h.done() && running_ == 0) Sweep();
}

void RoutineRunner::Tick(double now) {
  now_ = now;
  ++running_;
  // Routines started during this pass ran their first step already; they wait for the next.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry e = entries_[i];
    if (e.cancelled || e.handle.done()) continue;
    if (now + kWaitEpsilon >= e.handle.promise().wakeAt) e.handle.resume();
  }
  --running_;
  Sweep();
}

void RoutineRunner::Sweep() {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (e.cancelled || e.handle.done()) {
      e.handle.destroy();
      return true;
    }
    return false;
  });
  entries_.erase(it, entries_.end());
}

static bool IsUnder(const GameObject* node, const GameObject* root) {
  for (; node; node = node->parent())
    if (node == root) return true;
  return false;
}

void RoutineRunner::CancelUnder(const GameObject* object) {
  for (auto& e : entries_)
    if (IsUnder(e.owner->gameObject(), object)) e.cancelled = true;
  if (running_ == 0) Sweep();
}

void RoutineRunner::CancelAll() {
  for (auto& e : entries_) e.cancelled = true;
  if (running_ == 0) Sweep();
}

}  // namespace ll
