// Trigger volumes: each step, what stands in each volume now against what stood there before,
// told as enter and leave events to the volume's components and to the other side's.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace ll {

namespace {

using Inside = std::vector<std::pair<unsigned long, std::weak_ptr<GameObject>>>;

struct TriggerEvent {
  std::weak_ptr<GameObject> trigger, other;
  bool enter;
};

// The objects whose bodies touch one volume.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  const PhysicsState* impl;
  const btCollisionObject* self;
  bool selfHasBody;
  std::vector<GameObject*> found;
  // A still volume's pairs with still scenery count for nothing: they are dropped before
  // Bullet works out their contact points (a volume on the street meets the road every step).
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Only what the test looks for: a volume found (its mask empty) still counts.
    if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
    if (selfHasBody) return true;
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return impl->HasBody(co) || (!impl->external.empty() && impl->IsExternal(co));
  }
  btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (pt.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
    const btCollisionObject* co = other->getCollisionObject();
    // A pair counts when at least one side moves as a rigid body.
    bool otherHasBody = impl->HasBody(co) || (!impl->external.empty() && impl->IsExternal(co));
    if (!selfHasBody && !otherHasBody) return 0;
    if (GameObject* o = impl->ObjectOf(other))
      if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
    return 0;
  }
};

// What a still volume can hold: the bodies that move (every one of them is this world's own
// or a package's attached one), by their bounds in Bullet now.
void GatherMovingBounds(PhysicsState& impl) {
  impl.movingBounds.clear();
  auto addBounds = [&](const btCollisionObject* body) {
    if (const btBroadphaseProxy* proxy = body->getBroadphaseHandle())
      impl.movingBounds.push_back({proxy->m_aabbMin, proxy->m_aabbMax});
  };
  for (auto& e : impl.entries)
    if (e->dynamic && impl.HasBody(e->body.get())) addBounds(e->body.get());
  for (auto& [object, body] : impl.external) addBounds(body);
}

bool NearAMovingBody(const PhysicsState& impl, const btCollisionObject& volume) {
  btVector3 low, high;
  volume.getCollisionShape()->getAabb(volume.getWorldTransform(), low, high);
  for (const auto& [bodyLow, bodyHigh] : impl.movingBounds)
    if (TestAabbAgainstAabb2(low, high, bodyLow, bodyHigh)) return true;
  return false;
}

// The shown objects standing in the volume now.
Inside StandingIn(PhysicsState& impl, const PhysicsState::Entry& e) {
  Overlaps cb;
  cb.impl = &impl;
  cb.self = e.body.get();
  cb.selfHasBody = BodyOwner(e.raw) != nullptr || impl.external.count(e.raw) > 0;
  // A still volume's test can only find a body whose bounds meet its own: with none near,
  // it finds nothing, and Bullet's search of the whole city is left out.
  if (cb.selfHasBody || NearAMovingBody(impl, *e.body)) impl.world.contactTest(e.body.get(), cb);
  Inside now;
  for (GameObject* o : cb.found) {
    if (o == e.raw || !o->activeInHierarchy()) continue;
    now.push_back({o->serial, o->shared_from_this()});
  }
  return now;
}

// Leaves before enters: a panel that any leave closes stays open for the player who came in
// during the same step as someone else went out.
void QueueChanges(const PhysicsState::Entry& e, const Inside& now, std::vector<TriggerEvent>& events) {
  for (auto& p : e.inside)
    if (std::none_of(now.begin(), now.end(), [&](auto& n) { return n.first == p.first; }))
      events.push_back({e.object, p.second, false});
  for (auto& n : now)
    if (std::none_of(e.inside.begin(), e.inside.end(), [&](auto& p) { return p.first == n.first; }))
      events.push_back({e.object, n.second, true});
}

// Tells each enabled component of `listener`, while it stays shown, that `other` came or went.
void Tell(GameObject& listener, GameObject& other, bool enter) {
  for (size_t i = 0; i < listener.components().size(); ++i) {
    Component* component = listener.components()[i].get();
    if (!component->enabled || !listener.activeInHierarchy()) continue;
    if (enter)
      component->OnTriggerEnter(other);
    else
      component->OnTriggerExit(other);
  }
}

void Deliver(const std::vector<TriggerEvent>& events) {
  for (auto& event : events) {
    auto trigger = event.trigger.lock();
    auto other = event.other.lock();
    if (!trigger || !other || !trigger->activeInHierarchy() || other->destroyed()) continue;
    Tell(*trigger, *other, event.enter);
    // The other side hears of it too, unless it is a trigger volume that reports for itself.
    if (other->collider && other->collider->isTrigger) continue;
    Tell(*other, *trigger, event.enter);
  }
}

}  // namespace

void PhysicsState::DispatchTriggers() {
  // Gather first, then call: callbacks may show, hide, create or destroy objects.
  std::vector<TriggerEvent> events;
  GatherMovingBounds(*this);
  for (auto& e : entries) {
    if (!e->trigger) continue;
    Inside now = StandingIn(*this, *e);
    QueueChanges(*e, now, events);
    e->inside = std::move(now);
  }
  Deliver(events);
}

void PhysicsWorld::EnterAgain(const GameObject* object) {
  for (auto& e : impl_->entries) {
    if (!e->trigger) continue;
    bool ridesOnIt = false;
    for (const GameObject* p = e->raw; p && !ridesOnIt; p = p->parent()) ridesOnIt = p == object;
    if (ridesOnIt) continue;
    auto& inside = e->inside;
    inside.erase(std::remove_if(inside.begin(), inside.end(), [&](const auto& p) { return p.first == object->serial; }),
                 inside.end());
  }
}

}  // namespace ll
