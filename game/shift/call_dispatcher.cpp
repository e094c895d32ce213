// Drawing the shift's calls: the gap before each, its kind, its spot and its way.
#include "game/shift/call_dispatcher.h"

#include <algorithm>

#include "game/shift/call_address.h"
#include "game/shift/call_spot.h"
#include "game/shift/call_table.h"
#include "platform/core/scene.h"
#include "platform/navigation/road_node.h"

namespace ll {

namespace {

// Decides when a shift's next call is due and builds it from a random kind and a random roadside
// spot. Begin must run first, since it builds the road graph and seeds the generator that the
// later draws share. The owner then sets a countdown, polls Due with each time step and asks Draw
// for the call, which can come back empty.
constexpr unsigned kOwnRandom = 0x5a1f7u;  // the shift draws from a source of its own

}  // namespace

void CallDispatcher::Begin(const Scene& scene, unsigned seed) {
  graph_ = BuildRoadGraph(scene);
  random_.seed(seed ^ kOwnRandom);
}

void CallDispatcher::CallIn(float seconds) { nextIn_ = seconds; }

void CallDispatcher::CallAfterGap(float minSeconds, float maxSeconds) {
  // With 20 and 50 seconds a draw of 0.5 gives 35. A maximum below the minimum counts as no
  // spread, so 20 and 10 give 20.
  CallIn(minSeconds + Uniform() * std::max(0.0f, maxSeconds - minSeconds));
}

// Asking also spends the time, so call it once per step. It stays true until a new countdown is
// set.
bool CallDispatcher::Due(float dt) { return (nextIn_ -= dt) <= 0; }

float CallDispatcher::Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

float CallDispatcher::RoadMetres(const Vec3& from, const Vec3& forward, const Vec3& to) const {
  float metres = 0;
  Vec3 at = from;
  for (const RoutePoint& p : graph_.RouteForVehicle(from, forward, to)) {
    metres += FlatDistance(at, p.position);
    at = p.position;
  }
  return metres;
}

std::optional<Call> CallDispatcher::Draw(const Scene& scene, const GameObject* vehicle, const GameObject& bay) {
  const auto& kinds = CallTable(scene);
  if (kinds.empty()) return std::nullopt;
  std::vector<Vec3> away = {bay.position()};
  if (vehicle) away.push_back(vehicle->position());
  const auto spot =
      PickCallSpot(graph_, TriggerVolumes(scene, {&bay}), FixedSolids(scene), away, [this] { return Uniform(); });
  if (!spot) return std::nullopt;
  // The float draw can round up to 1.0, which the clamp keeps in range: of four kinds, 0.6 picks
  // index 2 and 1.0 picks 3 instead of 4.
  const CallKind& kind = kinds[std::min(kinds.size() - 1, size_t(Uniform() * float(kinds.size())))];
  Call call;
  call.complaint = kind.complaint;
  call.urgent = kind.urgent;
  call.startCondition = kind.startCondition;
  call.lossPerMinute = kind.lossPerMinute;
  call.patient = spot->patient;
  call.stop = spot->stop;
  call.address = CallAddress(graph_, spot->patient);
  call.toPatientMetres = vehicle ? RoadMetres(vehicle->position(), vehicle->forward(), spot->stop) : 0;
  call.toHospitalMetres = RoadMetres(spot->stop, Vec3(0), bay.position());
  return call;
}

}  // namespace ll
