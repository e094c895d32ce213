// A driver that plays as a person at the keyboard does, a decision a quarter of a second at the
// most: it follows the route line as RouteDriver does, and where the line turns back behind the
// vehicle it turns round in three moves (full lock forwards at a crawl, the brake let go and
// pressed again to reverse with the other lock, forwards again); pushing without moving, it backs
// off a little the same way. Keys are held or let go, never half pressed.
#pragma once

#include "tests/window/route_driver.h"

namespace ll {

class PersonDriver {
 public:
  static constexpr float kBehindDeg = 100;  // the line this far round: turn round
  static constexpr float kCrawlKmh = 7;     // turning round
  static constexpr float kStillKmh = 0.5f;
  static constexpr int kStuckGlances = 4;         // pushing this long without moving: back off
  static constexpr int kReverseGlances = 6;       // backing off or turning round in reverse this long
  static constexpr float kHandbrakeBelowKmh = 6;  // stopping from slower than this, on the handbrake

  std::set<std::string> Keys(const RouteView& route, Vec3 position, Vec3 forward, float speedKmh) {
    speedKmh_ = speedKmh;
    if (route.points.size() < 2) return Held(RouteDriver::StopKeys(speedKmh));
    const Vec3 aim = RouteDriver::PointAhead(route.points, position, RouteDriver::kLookAhead);
    const float turn = RouteDriver::SignedAngleDeg(forward, aim - position);
    const std::string toward = turn > 0 ? "D" : "A", away = turn > 0 ? "A" : "D";

    if (reverse_ > 0) {
      // Backing with the other lock: the nose swings towards the line.
      --reverse_;
      if (letGo_) {
        letGo_ = false;
        return {away};  // the brake let go once at a standstill, so pressing it again reverses
      }
      return speedKmh < -kCrawlKmh ? std::set<std::string>{away} : std::set<std::string>{"S", away};
    }
    const bool pushing = held_.count("W") && std::fabs(speedKmh) < kStillKmh;
    stuck_ = pushing ? stuck_ + 1 : 0;
    if (stuck_ >= kStuckGlances) return BackOff();

    if (std::fabs(turn) > kBehindDeg) {
      // The line runs back behind: stop, then round at a crawl on full lock.
      if (speedKmh > 3) return Held({"S"});
      if (speedKmh < -1) return Held({"W"});  // rolling back: stop that first
      return Held(speedKmh < kCrawlKmh ? std::set<std::string>{"W", toward} : std::set<std::string>{toward});
    }
    return Held(driver_.Keys(route, position, forward, speedKmh));
  }

 private:
  std::set<std::string> BackOff() {
    stuck_ = 0;
    reverse_ = kReverseGlances;
    letGo_ = true;
    return Held({});
  }
  // Slow, it stops on the handbrake: the brake pressed again at a standstill would reverse.
  std::set<std::string> Held(std::set<std::string> keys) {
    if (keys.count("S") && speedKmh_ < kHandbrakeBelowKmh) {
      keys.erase("S");
      keys.insert("Space");
    }
    held_ = keys;
    return keys;
  }

  RouteDriver driver_;
  std::set<std::string> held_;
  int stuck_ = 0, reverse_ = 0;
  float speedKmh_ = 0;
  bool letGo_ = false;
};

}  // namespace ll
