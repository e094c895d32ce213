// Keeping the route to the target and its line of text; the dump's "route" section.
#include "game/driving/route_guide.h"

#include <cmath>

#include "game/driving/guidance_target.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_node.h"

namespace ll {

namespace {

nlohmann::json RouteJson(Engine& engine) {
  const RouteGuide* guide = engine.scene() ? engine.scene()->FindFirstOfType<RouteGuide>() : nullptr;
  const GameObject* target = guide ? guide->target.get() : nullptr;
  if (!target || guide->route().empty()) return nullptr;
  nlohmann::json points = nlohmann::json::array();
  for (const Vec3& p : guide->route().points()) points.push_back({p.x, p.y, p.z});
  return {{"target", target->Path()}, {"points", points}, {"length", guide->route().length()}};
}

}  // namespace

std::string GuideLine(const std::string& label, float metres) {
  long rounded = std::lround(metres / RouteGuide::kRoundTo) * long(RouteGuide::kRoundTo);
  return label + ", " + std::to_string(rounded) + " m";
}

void RouteGuide::Start() { graph_ = BuildRoadGraph(scene()); }

void RouteGuide::ShowText(const std::string& text) {
  GameObject* shown = GuideText.get();
  if (!shown || !shown->ui) return;
  if (shown->ui->text != text) shown->ui->text = text;
  if (shown->activeSelf() != !text.empty()) shown->SetActive(!text.empty());
}

// A line object's dynamic mesh, made on first use and shown or hidden with the route.
static DynamicMesh* LineMesh(const ObjectRef& line, bool shown) {
  GameObject* o = line.get();
  if (!o || !o->renderer) return nullptr;
  o->renderer->visible = shown;
  if (!o->renderer->dynamic) o->renderer->dynamic = std::make_shared<DynamicMesh>();
  return o->renderer->dynamic.get();
}

void RouteGuide::DrawLines() {
  const bool shown = !route_.empty();
  DynamicMesh* road = LineMesh(RoadLine, shown);
  DynamicMesh* map = LineMesh(MapLine, shown);
  if (!shown) {
    drawnPlan_ = -1;
    return;
  }
  const Vec3& from = route_.points().front();
  if (drawnPlan_ == route_.plans() && FlatDistance(from, drawnFrom_) < kRedrawMove) return;
  drawnPlan_ = route_.plans();
  drawnFrom_ = from;
  // The lines are built in world space: their objects stand at the origin.
  if (road) road->Replace(BuildRibbon(route_.points(), kRoadLine));
  if (map) map->Replace(BuildRibbon(route_.points(), kMapLine));
}

void RouteGuide::PlaceGate(const Vec3* goal) {
  GameObject* gate = BayGate.get();
  if (!gate) return;
  const EdgePoint road = goal ? graph_.NearestOnEdge(*goal) : EdgePoint{};
  const bool shown = goal && !route_.empty() && route_.length() <= kGateShownWithin && road.a >= 0 &&
                     road.distance > RoadGraph::kInBay;
  if (shown) {
    // The bay lies square off the road beside the goal; its mouth is on the road's edge.
    const Vec3 in = glm::normalize(Vec3(goal->x - road.point.x, 0, goal->z - road.point.z));
    gate->SetPosition(road.point + in * LaneGeometry{}.boxHalf);
    gate->SetRotation(LookRotation(in));
  }
  if (gate->activeSelf() != shown) gate->SetActive(shown);
}

void RouteGuide::LateUpdate() {
  GuidanceTarget goal = CurrentTarget(scene());
  GameObject* player = scene().FindWithTag(kPlayerTag);
  if (!goal.object || !player) {
    route_.Clear();
    target = ObjectRef();
    distance = 0;
    ShowText("");
    DrawLines();
    PlaceGate(nullptr);
    return;
  }
  if (target.get() != goal.object) {
    target = ObjectRef(goal.object->shared_from_this());
    route_.Clear();  // a new target: planned afresh at once
  }
  route_.Update(graph_, player->position(), player->forward(), goal.object->position(), engine().deltaTime());
  distance = route_.length();
  plans = route_.plans();
  ShowText(GuideLine(TargetLabel(scene(), goal), distance));
  DrawLines();
  const Vec3 goalAt = goal.object->position();
  PlaceGate(&goalAt);
}

void RouteGuide::Register(Registry& registry) {
  registry.Add<RouteGuide>("RouteGuide")
      .Field("GuideText", &RouteGuide::GuideText)
      .Field("RoadLine", &RouteGuide::RoadLine)
      .Field("MapLine", &RouteGuide::MapLine)
      .Field("BayGate", &RouteGuide::BayGate)
      .Field("target", &RouteGuide::target)
      .Field("distance", &RouteGuide::distance)
      .Field("plans", &RouteGuide::plans);
  registry.AddDumpSection("route", RouteJson);
}

}  // namespace ll
