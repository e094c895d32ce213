// Reading the traffic table: one list of the row's fields, each with the range it takes, checked
// field by field so that no row hands the traffic a reach of zero to divide by or a town of a
// million cars.
#include "game/traffic/traffic_tuning.h"

#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

// From `low` to `high`; `low` itself too unless `above`.
struct Bounds {
  float low, high;
  bool above;
};
constexpr Bounds kReach{0, 1000, true};    // metres, a town's width at most
constexpr Bounds kRoom{0, 10, false};      // metres beside or between cars
constexpr Bounds kKmh{0, 200, true};       // a town driver's speeds
constexpr Bounds kSeconds{0, 600, false};  // waits and times
constexpr Bounds kShare{0, 1, false};
constexpr int kMostByTier = 100;  // cars or people of one tier: the console's own cap on cars

using Member = std::variant<float TrafficTuning::*, std::array<int, 3> TrafficTuning::*>;
struct Field {
  const char* key;
  Member member;
  Bounds bounds;  // for the numbers; the tiers' counts are whole numbers 0 .. kMostByTier
};

const Field kFields[] = {
    {"carsByQuality", &TrafficTuning::carsByQuality, {}},
    {"pedestriansByQuality", &TrafficTuning::pedestriansByQuality, {}},
    {"spawnDistance", &TrafficTuning::spawnDistance, kReach},
    {"sightDistance", &TrafficTuning::sightDistance, kReach},
    {"spawnSpacing", &TrafficTuning::spawnSpacing, {0, 100, true}},
    {"stuckSeconds", &TrafficTuning::stuckSeconds, {0, 3600, true}},
    {"roadKmh", &TrafficTuning::roadKmh, kKmh},
    {"straightKmh", &TrafficTuning::straightKmh, kKmh},
    {"turnKmh", &TrafficTuning::turnKmh, kKmh},
    {"lookAhead", &TrafficTuning::lookAhead, kReach},
    {"leftTurnGap", &TrafficTuning::leftTurnGap, {0, 60, false}},
    {"exitRoom", &TrafficTuning::exitRoom, {0, 100, false}},
    {"sirenReach", &TrafficTuning::sirenReach, kReach},
    {"queueGap", &TrafficTuning::queueGap, kReach},
    {"sirenHoldDistance", &TrafficTuning::sirenHoldDistance, kReach},
    {"kerbPull", &TrafficTuning::kerbPull, kRoom},
    {"oncomingPull", &TrafficTuning::oncomingPull, kRoom},
    {"oncomingKmh", &TrafficTuning::oncomingKmh, kKmh},
    {"creepKmh", &TrafficTuning::creepKmh, kKmh},
    {"lateralRate", &TrafficTuning::lateralRate, {0, 20, true}},
    {"settleSeconds", &TrafficTuning::settleSeconds, kSeconds},
    {"hornAfter", &TrafficTuning::hornAfter, kSeconds},
    {"pedestrianRadius", &TrafficTuning::pedestrianRadius, {0, 2, true}},
    {"knockSpeed", &TrafficTuning::knockSpeed, {0, 100, false}},
    {"downSeconds", &TrafficTuning::downSeconds, {0, 600, true}},
    {"sirenHearing", &TrafficTuning::sirenHearing, kReach},
    {"stepBack", &TrafficTuning::stepBack, kRoom},
    {"humReach", &TrafficTuning::humReach, kReach},
    {"humShare", &TrafficTuning::humShare, kShare},
    {"hornReach", &TrafficTuning::hornReach, kReach},
    {"bodyReach", &TrafficTuning::bodyReach, kReach},
};

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

std::string Expected(const Bounds& b) {
  std::ostringstream o;
  if (b.above)
    o << "a number above " << b.low << ", at most " << b.high;
  else
    o << b.low << " to " << b.high;
  return o.str();
}

std::string ReadFloat(const Json& value, const char* key, const Bounds& b, float& into) {
  if (!value.is_number()) return Quoted(key) + ": expected a number";
  const double v = value.get<double>();
  if (!(b.above ? v > b.low : v >= b.low) || !(v <= b.high)) return Quoted(key) + ": expected " + Expected(b);
  into = float(v);
  return "";
}

// Three whole numbers, the lowest tier's first.
std::string ReadTiers(const Json& value, const char* key, std::array<int, 3>& into) {
  const std::string expected =
      Quoted(key) + ": expected three whole numbers from 0 to " + std::to_string(kMostByTier) + ", lowest tier first";
  if (!value.is_array() || value.size() != into.size()) return expected;
  for (size_t i = 0; i < into.size(); ++i) {
    const Json& n = value[i];
    if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > kMostByTier) return expected;
    into[i] = int(n.get<long long>());
  }
  return "";
}

std::string ReadTrafficRow(const Json& row, TrafficTuning& t) {
  std::set<std::string> known;
  for (const Field& f : kFields) known.insert(f.key);
  for (auto& [key, value] : row.items())
    if (!known.count(key)) return "unknown key " + Quoted(key);
  for (const Field& f : kFields) {
    if (!row.contains(f.key)) return "the traffic gives its " + Quoted(f.key);
    std::string error = std::holds_alternative<float TrafficTuning::*>(f.member)
                            ? ReadFloat(row[f.key], f.key, f.bounds, t.*std::get<float TrafficTuning::*>(f.member))
                            : ReadTiers(row[f.key], f.key, t.*std::get<std::array<int, 3> TrafficTuning::*>(f.member));
    if (!error.empty()) return error;
  }
  return "";
}

}  // namespace

const TrafficTuning* TrafficTuningOf(const Scene& scene, size_t* rows) {
  const std::vector<TrafficTuning>& table = scene.Table<TrafficTuning>(kTrafficTable);
  if (rows) *rows = table.size();
  return table.size() == 1 ? &table.front() : nullptr;
}

void RegisterTrafficTable(Registry& registry) { registry.AddTable<TrafficTuning>(kTrafficTable, ReadTrafficRow); }

}  // namespace ll
