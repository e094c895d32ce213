// Timed routines as C++20 coroutines: `co_await WaitSeconds(0.5);` waits in game time, and the
// line after it is what happens once the wait is over.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace ll {

class RoutineRunner;

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    RoutineRunner* runner = nullptr;
    double wakeAt = 0;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Suspends the routine for that many seconds of game time (frame time, which follows the time
// scale: at time scale 0 the wait never ends).
struct WaitSeconds {
  // Spelled out so that `WaitSeconds(0.5)` also builds with compilers that lack C++20's
  // parenthesised aggregate initialisation (clang 14, used for the fuzz build).
  constexpr explicit WaitSeconds(double s) noexcept : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace ll
