// Scene bookkeeping: creation order, waking and starting components, copies of templates,
// searches that skip hidden and destroyed objects, and the end-of-frame destruction queue.
#include "platform/core/scene.h"

#include <algorithm>
#include <map>

#include "platform/core/registry.h"

namespace ll {

// Keeps the objects of one scene alive and takes their components from Awake to OnDestroy. The
// object and template lists own the memory; the component, tag, camera and path lists hold raw
// pointers into it and must drop an object before it is freed. A component is woken as it is added
// or, while `loading_` is set, by a later WakeSubtree, then waits in `pendingStart_` until
// StartPending finds it shown and enabled. Destroy only flags and queues a subtree; FlushDestroyed
// makes the calls and frees it.
Scene::Scene(Engine* engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Routines go first, while the components and objects their frames may refer to still exist.
  routines_.CancelAll();
  // Objects destroyed this frame hear of it first (a scene may be unloaded before its frame
  // ends); then unloading destroys every other object, and each woken component hears once.
  FlushDestroyed();
  for (auto* c : components_)
    if (c->awoken_ && !c->gameObject_->destroyed()) c->OnDestroy();
}

GameObject* Scene::MakeObject(std::string name, GameObject* parent, bool isTemplate) {
  auto obj = std::make_shared<GameObject>(this, std::move(name));
  obj->isTemplate_ = isTemplate;
  // Serials rise in step with creation, which lets the tag and camera lists restore creation order
  // by comparing them.
  obj->serial = nextSerial_++;
  (isTemplate ? templates_ : objects_).push_back(obj);
  if (parent) obj->SetParent(parent, false);
  ++structureVersion_;
  return obj.get();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return MakeObject(std::move(name), parent, false);
}

GameObject* Scene::CreateTemplate(std::string name, GameObject* parent) {
  return MakeObject(std::move(name), parent, true);
}

// Enters the component in the lists that exist so far. A type or name that was never searched has
// no index yet; its first search collects the component from `components_` instead.
void Scene::OnComponentAdded(Component* c) {
  components_.push_back(c);
  const TypeInfo* type = TypeOf(*c);
  const unsigned moments = type ? type->moments : kAllMoments;
  for (Moment m : {kFixedUpdateMoment, kUpdateMoment, kLateUpdateMoment, kGuiMoment})
    if (moments & m) byMoment_[MomentIndex(m)].push_back(c);
  for (auto& [type, index] : byType_)
    if (index.matches(*c)) index.components.push_back(c);
  if (const TypeInfo* t = TypeOf(*c))
    if (auto it = byTypeName_.find(t->name); it != byTypeName_.end()) it->second.push_back(c);
  // During a load or a copy the wake is left to WakeSubtree, once the tree is complete; on a
  // hidden object it waits until the object is shown.
  if (!loading_ && c->gameObject_->activeInHierarchy()) {
    c->awoken_ = true;
    c->Awake();
    pendingStart_.push_back(c);
  }
}

void Scene::OnActiveChanged(GameObject* object, bool active) {
  ++structureVersion_;
  if (active) {
    if (!loading_) WakeSubtree(object);
  } else {
    // Hiding ends the routines for good: showing the object again does not bring them back.
    routines_.CancelUnder(object);
  }
}

void Scene::WakeSubtree(GameObject* object) {
  if (!object->activeInHierarchy()) return;
  // Index loops: an Awake may add components or children.
  for (size_t i = 0; i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    // An object shown a second time comes through here again, and Awake must run once per
    // component. The flag is set before the call so that a nested wake skips this component too.
    if (c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
    pendingStart_.push_back(c);
    // An Awake may hide its own object; the remaining components and children then stay unwoken
    // until it is shown again.
    if (!object->activeInHierarchy()) return;
  }
  for (size_t i = 0; i < object->children().size(); ++i) WakeSubtree(object->children()[i]);
}

void Scene::FinishLoad() {
  loading_ = false;
  // Top-level objects are enough, since WakeSubtree descends to the children. The index loop
  // allows an Awake to create objects.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->parent()) WakeSubtree(objects_[i].get());
}

void Scene::StartPending() {
  std::vector<Component*> batch;
  // Emptying the member first lets a Start add components while the batch is walked: they land in
  // the new list and get their Start on the next call, as do those put back below.
  batch.swap(pendingStart_);
  for (auto* c : batch) {
    if (c->gameObject_->destroyed() || c->started_) continue;
    if (c->gameObject_->activeInHierarchy() && c->enabled) {
      c->started_ = true;
      c->Start();
    } else {
      pendingStart_.push_back(c);  // starts on the first frame it is shown and enabled
    }
  }
}

void Scene::ForEachRunning(const std::function<void(Component&)>& fn) {
  // Indexed because a call may add components and make the vector reallocate. Destroy takes
  // nothing out of the list before FlushDestroyed, so positions hold during the pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabled && c->gameObject_->activeInHierarchy()) fn(*c);
  }
}

void Scene::Destroy(GameObject* object) {
  // Null, a template and an object already flagged are ignored, so destroying twice queues once.
  if (!object || object->destroyed() || object->isTemplate()) return;
  routines_.CancelUnder(object);
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->destroyed_ = true;
    for (auto* c : o->children()) mark(c);
  };
  mark(object);
  // Only the top of the subtree is queued; CallDestroy reaches the rest through the children.
  destroyQueue_.push_back(object);
  ++structureVersion_;
}

void Scene::CallDestroy(GameObject* object) {
  // A component that never had its Awake gets no OnDestroy either. An object's own components hear
  // before those of its children.
  for (auto& c : object->components())
    if (c->awoken_) c->OnDestroy();
  for (auto* ch : object->children()) CallDestroy(ch);
}

void Scene::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  // An OnDestroy may destroy further objects; they enter the emptied queue and are handled in
  // another round before anything is freed.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(destroyQueue_);
    for (auto* o : batch) {
      CallDestroy(o);
      // Detaching also prevents a second OnDestroy: if a child and then its parent were destroyed,
      // both are queued, and the parent's CallDestroy no longer meets the child.
      if (auto* p = o->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        o->parent_ = nullptr;
      }
    }
  }
  // The tests below read the flag through raw pointers, so these lists are purged while the
  // objects still exist.
  auto freed = [](GameObject* o) { return o->destroyed(); };
  for (auto& [tag, list] : tagged_) list.erase(std::remove_if(list.begin(), list.end(), freed), list.end());
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), freed), cameras_.end());
  ++structureVersion_;  // the freed objects leave every list kept by version
  auto gone = [](Component* c) { return c->gameObject_->destroyed(); };
  components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
  for (auto& list : byMoment_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  for (auto& [type, index] : byType_)
    index.components.erase(std::remove_if(index.components.begin(), index.components.end(), gone),
                           index.components.end());
  for (auto& [name, list] : byTypeName_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
  // Last, because dropping the owning pointer may free the object and its components.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
                 objects_.end());
}

GameObject* Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation) {
  // Saved rather than simply cleared afterwards: a copy made during a load stays asleep until
  // FinishLoad.
  bool wasLoading = loading_;
  loading_ = true;  // wake the copy only once it is complete
  std::map<const GameObject*, GameObject*> copyOf;
  // Tree order, so the copy's components are added (and later updated and found) in the
  // template's own order, not in the order of addresses in memory.
  std::vector<std::pair<const GameObject*, GameObject*>> inOrder;
  std::function<GameObject*(const GameObject&, GameObject*)> cloneTree = [&](const GameObject& src,
                                                                             GameObject* parent) {
    GameObject* dst = MakeObject(src.name, nullptr, false);
    dst->tag = src.tag;
    dst->activeSelf_ = src.activeSelf_;
    dst->localPosition_ = src.localPosition_;
    dst->localRotation_ = src.localRotation_;
    dst->localScale_ = src.localScale_;
    dst->worldKnown_ = dst->worldRotationKnown_ = false;  // the pose was set here, not by a setter
    dst->renderer = src.renderer;
    dst->light = src.light;
    dst->camera = src.camera;
    dst->collider = src.collider;
    dst->rigidBody = src.rigidBody;
    dst->ui = src.ui;
    if (parent) dst->SetParent(parent, false);
    // `activeSelf_` was written directly, so the state derived from it and the parent has to be
    // worked out here.
    dst->RefreshActiveInHierarchy();
    copyOf[&src] = dst;
    inOrder.push_back({&src, dst});
    for (auto* ch : src.children()) cloneTree(*ch, dst);
    return dst;
  };
  GameObject* root = cloneTree(original, nullptr);
  // Turns a reference to a copied object into one to its copy. A reference that leads out of the
  // tree is not in the map and stays as it is.
  RefRemap remap = [&](const ObjectRef& r) -> ObjectRef {
    auto it = copyOf.find(r.get());
    return it == copyOf.end() ? r : ObjectRef(it->second->shared_from_this());
  };
  // A second pass, because a component on the root may refer to a child: every object needs its
  // copy in the map before the first reference is translated.
  for (auto& [src, dst] : inOrder) {
    if (dst->ui)
      for (auto& a : dst->ui->actions) a.target = remap(a.target);
    for (auto& c : src->components()) {
      const TypeInfo* type = TypeOf(*c);
      // Without a registered type there is nothing to create the copy with, so such a component is
      // left out.
      if (!type) continue;
      auto copy = type->create();
      // The type has to be set before AddComponent, as OnComponentAdded reads it to choose the
      // moment and name lists.
      SetTypeOf(*copy, type);
      copy->enabled = c->enabled;
      for (auto& f : type->fields) f.copy(*c, *copy, remap);
      dst->AddComponent(std::move(copy));
    }
  }
  root->SetPosition(position);
  root->SetRotation(rotation);
  root->teleported = true;
  loading_ = wasLoading;
  if (!loading_) WakeSubtree(root);
  return root;
}

void Scene::OnTagChanged(GameObject* object, const std::string& oldTag) {
  // Untagged objects are not indexed; a search for the empty tag walks all objects instead.
  if (!oldTag.empty()) {
    auto& list = tagged_[oldTag];
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
  }
  if (object->tag.empty()) return;
  auto& list = tagged_[object->tag];
  // Inserts by serial, not by time of tagging: with serials 3 and 9 listed, an object with serial
  // 5 goes between them.
  auto at = std::upper_bound(list.begin(), list.end(), object->serial,
                             [](unsigned long serial, const GameObject* o) { return serial < o->serial; });
  list.insert(at, object);
}

void Scene::OnCameraPartChanged(GameObject* object) {
  // Removed first in each case, so that replacing a camera part does not list the object twice.
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), object), cameras_.end());
  if (!object->camera) return;
  auto at = std::upper_bound(cameras_.begin(), cameras_.end(), object->serial,
                             [](unsigned long serial, const GameObject* o) { return serial < o->serial; });
  cameras_.insert(at, object);
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  if (tag.empty()) {
    for (auto& o : objects_)
      if (o->tag.empty() && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  // The tag is compared again: a tag changed in place (not assigned) must not match its old self.
  for (GameObject* o : it->second)
    if (o->activeInHierarchy() && o->tag == tag) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  if (tag.empty()) {
    for (auto& o : objects_)
      if (o->tag.empty() && o->activeInHierarchy()) out.push_back(o.get());
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy() && o->tag == tag) out.push_back(o);
  return out;
}

GameObject* Scene::FindByName(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && !o->destroyed()) return o.get();
  return nullptr;
}

template <class List, class Get>
static GameObject* FindPathIn(const List& list, const std::string& path, Get get) {
  // "Canvas/MissionsPanel1" splits into the head "Canvas" and the rest, which goes to FindChild.
  // Without a slash the head is the whole path. When several top-level objects share the head's
  // name, one lacking the rest does not end the search.
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& item : list) {
    GameObject* o = get(item);
    if (o->parent() || o->name != head || o->destroyed()) continue;
    if (slash == std::string::npos) return o;
    if (auto* found = o->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* Scene::FindByPath(const std::string& path) const {
  // Names may change at any time, so only the list of top-level objects is kept, not a map.
  if (rootsVersion_ != structureVersion_) {
    // The version starts at a value `structureVersion_` does not begin with, so the first call
    // builds the list.
    roots_.clear();
    for (auto& o : objects_)
      if (!o->parent()) roots_.push_back(o.get());
    rootsVersion_ = structureVersion_;
  }
  return FindPathIn(roots_, path, [](GameObject* o) { return o; });
}

GameObject* Scene::FindTemplate(const std::string& path) const {
  return FindPathIn(templates_, path, [](const std::shared_ptr<GameObject>& o) { return o.get(); });
}

const std::vector<Component*>& Scene::ComponentsOf(std::type_index type, bool (*matches)(const Component&)) const {
  auto it = byType_.find(type);
  if (it != byType_.end()) return it->second.components;
  // The entry is kept even when nothing matches, so repeating a fruitless search does not walk
  // every component again. Later additions go to the end, which preserves creation order.
  TypeIndex& index = byType_[type];
  index.matches = matches;
  for (auto* c : components_)
    if (matches(*c)) index.components.push_back(c);
  return index.components;
}

// Matches the registered name exactly: unlike ComponentsOf, it does not find derived types under
// their base, and components without a registered type are not listed.
const std::vector<Component*>& Scene::ComponentsNamed(const std::string& typeName) const {
  auto it = byTypeName_.find(typeName);
  if (it != byTypeName_.end()) return it->second;
  auto& list = byTypeName_[typeName];
  for (auto* c : components_)
    if (const TypeInfo* t = TypeOf(*c); t && t->name == typeName) list.push_back(c);
  return list;
}

Component* Scene::FindFirstOfTypeName(const std::string& typeName) const {
  for (auto* c : ComponentsNamed(typeName))
    if (c->gameObject()->activeInHierarchy()) return c;
  return nullptr;
}

}  // namespace ll
