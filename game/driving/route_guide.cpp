// Keeping the route to the target and its line of text; the dump's "route" section.
#include "game/driving/route_guide.h"

#include <algorithm>
#include <cmath>

#include "game/driving/guidance_target.h"
#include "game/driving/turn_words.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/street_address.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

namespace {

constexpr float kArrowLift = 0.1f;  // the turn's arrow just above the road line

const char* KindName(ManoeuvreKind kind) {
  switch (kind) {
    case ManoeuvreKind::Turn: return "turn";
    case ManoeuvreKind::TurnAtEnd: return "turnAtEnd";
    case ManoeuvreKind::TurnRound: return "turnRound";
    case ManoeuvreKind::Arrive: return "arrive";
  }
  return "";
}

nlohmann::json RouteJson(Engine& engine) {
  const RouteGuide* guide = engine.scene() ? engine.scene()->FindFirstOfType<RouteGuide>() : nullptr;
  const GameObject* target = guide ? guide->target.get() : nullptr;
  if (!target || guide->route().empty()) return nullptr;
  nlohmann::json points = nlohmann::json::array();
  for (const Vec3& p : guide->route().points()) points.push_back({p.x, p.y, p.z});
  nlohmann::json next = nullptr;
  if (const Manoeuvre* m = guide->route().nextManoeuvre())
    next = {{"words", guide->turn},
            {"kind", KindName(m->kind)},
            {"side", SideWord(m->side)},
            {"street", guide->graph().StreetName(m->street)},
            {"distance", guide->turnDistance}};
  return {{"target", target->Path()},
          {"points", points},
          {"length", guide->route().length()},
          {"next", next},
          {"address", guide->address()}};
}

void SetText(const ObjectRef& element, const std::string& text) {
  GameObject* shown = element.get();
  if (!shown || !shown->ui) return;
  if (shown->ui->text != text) shown->ui->text = text;
  if (shown->activeSelf() != !text.empty()) shown->SetActive(!text.empty());
}

// Stands `o` at a world pose, leaving it be where it already stands so: the gate and the arrow
// hold still while their goal does, and a pose set anew has every part of theirs placed again by
// whatever follows poses (the fading props, the physics world).
void StandAt(GameObject& o, const Vec3& at, const Quat& facing) {
  constexpr float kSamePlace = 1e-4f, kSameFacing = 1e-6f;
  const Quat now = o.rotation();
  const float turned =
      std::min(glm::length(glm::vec4(now.x - facing.x, now.y - facing.y, now.z - facing.z, now.w - facing.w)),
               glm::length(glm::vec4(now.x + facing.x, now.y + facing.y, now.z + facing.z, now.w + facing.w)));
  if (glm::distance(o.position(), at) > kSamePlace) o.SetPosition(at);
  if (turned > kSameFacing) o.SetRotation(facing);
}

}  // namespace

std::string GuideLine(const std::string& label, float metres) {
  // Rounds to the nearest ten: 424 m becomes 42.4, then 42, then 420, while 425 goes up to 430.
  // Anything under 5 m reads 0.
  long rounded = std::lround(metres / RouteGuide::kRoundTo) * long(RouteGuide::kRoundTo);
  return label + ", " + std::to_string(rounded) + " m";
}

// The road graph is built once here, and LateUpdate hands the same one to every route update.
void RouteGuide::Start() { graph_ = BuildRoadGraph(scene()); }

void RouteGuide::ShowText(const std::string& text) { SetText(GuideText, text); }

void RouteGuide::ShowTurn() {
  const Manoeuvre* next = route_.empty() ? nullptr : route_.nextManoeuvre();
  turnDistance = next ? route_.toNextManoeuvre() : 0;
  turn = next ? TurnWords(graph_, *next, turnDistance, address_) : "";
  SetText(TurnText, turn);
  GameObject* arrow = TurnArrow.get();
  if (!arrow) return;
  // The keyboard's player has no thumb on a screen to glance past: the turn shows on the road.
  const bool keyboard = VehicleSettingsOf(engine()).controllerIndex == int(InputController::Keyboard);
  const bool turning = next && (next->kind == ManoeuvreKind::Turn || next->kind == ManoeuvreKind::TurnAtEnd);
  const bool shown = keyboard && turning && turnDistance <= kArrowShownWithin;
  if (shown) {
    // In the lane the way goes on in, a few metres past the junction, pointing along it.
    const Vec3 right(next->heading.z, 0, -next->heading.x);
    StandAt(*arrow, next->at + next->heading * kArrowInto + right * LaneGeometry{}.laneOffset + Vec3(0, kArrowLift, 0),
            LookRotation(next->heading));
  }
  if (arrow->activeSelf() != shown) arrow->SetActive(shown);
}

// A line object's dynamic mesh, made on first use and shown or hidden with the route.
static DynamicMesh* LineMesh(const ObjectRef& line, bool shown) {
  GameObject* o = line.get();
  // A null result means only that this line cannot be drawn; DrawLines checks each mesh
  // separately, so the other still is.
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
    // Forgetting the drawn plan makes the next route rebuild its meshes, even if it starts where
    // the last one was drawn.
    drawnPlan_ = -1;
    return;
  }
  const Vec3& from = route_.points().front();
  // The move is measured from the start of the last rebuild, not from the last frame, so slow
  // driving adds up: at 0.1 m a frame the lines are rebuilt on the third. A new plan rebuilds them
  // at once.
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
  // The road beside a goal that holds still is the one found for it last frame.
  if (goal && (!gateRoadOf_ || *gateRoadOf_ != *goal)) {
    gateRoad_ = graph_.NearestOnEdge(*goal);
    gateRoadOf_ = *goal;
  }
  const EdgePoint road = goal ? gateRoad_ : EdgePoint{};
  const bool shown = goal && !route_.empty() && route_.length() <= kGateShownWithin && road.a >= 0 &&
                     road.distance > RoadGraph::kInBay;
  if (shown) {
    // The bay lies square off the road beside the goal; its mouth is on the road's edge.
    const Vec3 in = glm::normalize(Vec3(goal->x - road.point.x, 0, goal->z - road.point.z));
    StandAt(*gate, road.point + in * LaneGeometry{}.boxHalf, LookRotation(in));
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
    ShowTurn();
    return;
  }
  if (target.get() != goal.object) {
    target = ObjectRef(goal.object->shared_from_this());
    route_.Clear();  // a new target: planned afresh at once
  }
  const Vec3 goalAt = goal.object->position();
  if (address_.empty() || FlatDistance(goalAt, addressOf_) > 0.5f) {
    address_ = StreetAddressText(graph_, goalAt);
    addressOf_ = goalAt;
  }
  route_.Update(graph_, player->position(), player->forward(), goalAt, engine().deltaTime());
  distance = route_.length();
  plans = route_.plans();
  ShowText(GuideLine(TargetLabel(scene(), goal), distance));
  DrawLines();
  PlaceGate(&goalAt);
  ShowTurn();
}

void RouteGuide::Register(Registry& registry) {
  registry.Add<RouteGuide>("RouteGuide")
      .Field("GuideText", &RouteGuide::GuideText)
      .Field("RoadLine", &RouteGuide::RoadLine)
      .Field("MapLine", &RouteGuide::MapLine)
      .Field("BayGate", &RouteGuide::BayGate)
      .Field("TurnText", &RouteGuide::TurnText)
      .Field("TurnArrow", &RouteGuide::TurnArrow)
      .Field("target", &RouteGuide::target)
      .Field("distance", &RouteGuide::distance)
      .Field("plans", &RouteGuide::plans)
      .Field("turn", &RouteGuide::turn)
      .Field("turnDistance", &RouteGuide::turnDistance);
  registry.AddDumpSection("route", RouteJson);
}

}  // namespace ll
