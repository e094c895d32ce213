// Scene semantics the game's components rely on: waking on first activation, searches that skip
// hidden, destroyed and template objects, deferred destruction, template copies with their
// references pointing into the copy, and routines cancelled with their owner.
#include "platform/core/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace ll {
namespace {

// Builds small scenes by hand and checks what they report as objects are shown, hidden, tagged,
// moved, copied and destroyed. The tests share a fixture with a Registry, which makes the
// components, and a Scene, which holds the objects; most create their objects between BeginLoad
// and FinishLoad, then change them and ask again. Probe components write their wake and destroy
// calls into this one global list, so both the number and the order of calls can be compared. For
// type searches, cameras and world poses the expected answer comes from slow, plain walks written
// here.
std::vector<std::string> events;

// Records its lifecycle calls as "name:Call".
class Probe : public Component {
 public:
  std::string label;
  ObjectRef target;
  void Awake() override { events.push_back(label + ":Awake"); }
  void OnDestroy() override { events.push_back(label + ":Destroy"); }
};

// Carries nothing: it gives the type searches a second type to tell from Probe, and a base class
// for Derived.
class Other : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : scene(nullptr, "test", 0) {
    // GoogleTest builds a new fixture for each test, but the list is global and would carry calls
    // over from the test before.
    events.clear();
    // The strings are the names by which fields are addressed: SetDefault reaches the label
    // through "label". The template test expects both fields to arrive in a copy.
    registry.Add<Probe>("Probe").Field("label", &Probe::label).Field("target", &Probe::target);
    registry.Add<Other>("Other");
  }
  // The label is set before the component joins its object, because on a shown object in a loaded
  // scene Awake runs inside AddComponent and records the label. The object owns the component; the
  // pointer returned is only for looking at it.
  Probe* AddProbe(GameObject* o, const std::string& label) {
    auto c = registry.Create("Probe");
    static_cast<Probe*>(c.get())->label = label;
    return static_cast<Probe*>(o->AddComponent(std::move(c)));
  }
  // Declared before the scene and so destroyed after it: the scene and the components it holds go
  // first.
  Registry registry;
  Scene scene;
};

TEST_F(SceneTest, ComponentsWakeOnceWhenTheirObjectFirstBecomesActive) {
  scene.BeginLoad();
  GameObject* shown = scene.CreateObject("Shown");
  GameObject* parent = scene.CreateObject("Parent");
  GameObject* child = scene.CreateObject("Child", parent);
  AddProbe(shown, "shown");
  AddProbe(child, "child");
  // Hidden before FinishLoad, so the child has never been active in the hierarchy, although its
  // own flag was not touched.
  parent->SetActive(false);
  EXPECT_TRUE(events.empty()) << "nothing wakes while the scene is being built";
  scene.FinishLoad();
  EXPECT_EQ(events, std::vector<std::string>{"shown:Awake"}) << "a child under a hidden parent sleeps";

  // The child must wake on the first showing and stay silent on the second, so a single
  // child:Awake is expected after these three calls.
  parent->SetActive(true);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"shown:Awake", "child:Awake"}));

  // A component added to a live, shown object wakes at once.
  AddProbe(shown, "late");
  EXPECT_EQ(events.back(), "late:Awake");
}

TEST_F(SceneTest, SearchesSkipHiddenDestroyedAndTemplateObjects) {
  scene.BeginLoad();
  // The template, the hidden object and its child all carry the tag and are created before Second,
  // so a search that forgot to leave out one of them would return the wrong object.
  GameObject* tmpl = scene.CreateTemplate("Crate");
  tmpl->tag = "Patient";
  tmpl->AddComponent(registry.Create("Other"));
  GameObject* hidden = scene.CreateObject("First");
  hidden->tag = "Patient";
  hidden->AddComponent(registry.Create("Other"));
  GameObject* underHidden = scene.CreateObject("Inner", hidden);
  underHidden->tag = "Patient";
  GameObject* second = scene.CreateObject("Second");
  second->tag = "Patient";
  auto* secondOther = second->AddComponent(registry.Create("Other"));
  GameObject* third = scene.CreateObject("Third");
  third->tag = "Patient";
  auto* thirdOther = third->AddComponent(registry.Create("Other"));
  scene.FinishLoad();
  // Hidden only after the load, when its component has already had its chance to wake: searches
  // must go by what is active now.
  hidden->SetActive(false);

  EXPECT_EQ(scene.FindWithTag("Patient"), second);
  EXPECT_EQ(scene.FindAllWithTag("Patient"), (std::vector<GameObject*>{second, third}));
  EXPECT_EQ(scene.FindFirstOfType<Other>(), secondOther);
  EXPECT_EQ(scene.FindFirstOfTypeName("Other"), secondOther);
  EXPECT_EQ(scene.FindByName("First"), hidden) << "a name finds hidden objects too";
  EXPECT_EQ(scene.FindByName("Crate"), nullptr) << "templates are not live objects";

  // No flush follows, so the object is still in memory and the searches have to leave it out by
  // its destroyed state alone.
  scene.Destroy(second);
  EXPECT_EQ(scene.FindWithTag("Patient"), third) << "destroyed objects vanish from searches at once";
  EXPECT_EQ(scene.FindFirstOfType<Other>(), thirdOther);
  EXPECT_EQ(scene.FindByName("Second"), nullptr);
  EXPECT_EQ(scene.FindByPath("Second"), nullptr);
}

TEST_F(SceneTest, TagAndPathSearchesFollowRetaggingReparentingAndDestruction) {
  scene.BeginLoad();
  GameObject* early = scene.CreateObject("Early");
  GameObject* late = scene.CreateObject("Late");
  late->tag = "Player";
  GameObject* tmpl = scene.CreateTemplate("Car");
  tmpl->tag = "Player";
  scene.FinishLoad();
  EXPECT_EQ(scene.FindWithTag("Player"), late);

  early->tag = "Player";  // an earlier object takes the tag: creation order decides
  EXPECT_EQ(scene.FindWithTag("Player"), early);
  EXPECT_EQ(scene.FindAllWithTag("Player"), (std::vector<GameObject*>{early, late}));
  late->tag = "Cargo";
  EXPECT_EQ(scene.FindAllWithTag("Player"), std::vector<GameObject*>{early});
  EXPECT_EQ(scene.FindWithTag("Cargo"), late);
  EXPECT_EQ(scene.FindWithTag("Untagged"), nullptr);
  EXPECT_EQ(std::string(early->tag), "Player");

  GameObject* copy = scene.Instantiate(*tmpl, {}, Quat(1, 0, 0, 0));
  EXPECT_EQ(scene.FindAllWithTag("Player"), (std::vector<GameObject*>{early, copy})) << "a copy carries its tag";
  // Early is tagged Cargo after Late was, yet comes first in the result: the list follows creation
  // order and not the order of tagging.
  early->tag = late->tag;
  EXPECT_EQ(scene.FindAllWithTag("Cargo"), (std::vector<GameObject*>{early, late}));

  // Paths follow re-parenting and destruction.
  late->SetParent(early);
  EXPECT_EQ(scene.FindByPath("Late"), nullptr);
  EXPECT_EQ(scene.FindByPath("Early/Late"), late);
  // Late is a child of Early by now and goes with it, which is why the search for Cargo below
  // finds nothing.
  scene.Destroy(early);
  scene.FlushDestroyed();
  EXPECT_EQ(scene.FindByPath("Early"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Cargo"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Player"), copy);
  // Takes the name of an object that was just freed, so a path lookup that kept its old answer
  // would show up here.
  GameObject* again = scene.CreateObject("Early");
  EXPECT_EQ(scene.FindByPath("Early"), again);
  EXPECT_EQ(scene.FindWithTag(""), again) << "an empty tag finds untagged objects";
  copy->tag.clear();  // edited in place, not assigned: it must still not match its old tag
  EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
}

// What a search would find walking every component or object, for the indexes to be held to.
template <class T>
T* WalkForFirstOfType(const Scene& scene) {
  // The cast accepts derived types, so a Derived component answers a search for Other. The first
  // match in the order of components() is the one the index has to give.
  for (Component* c : scene.components())
    if (c->gameObject()->activeInHierarchy())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}
// Compares the registered name exactly, so a Derived component is not found as "Other", unlike in
// the walk by type.
Component* WalkForFirstNamed(const Scene& scene, const std::string& name) {
  for (Component* c : scene.components())
    if (c->gameObject()->activeInHierarchy() && c->typeName() == name) return c;
  return nullptr;
}
// Visibility is not asked about, unlike in the two walks above: a camera on a hidden object is
// listed too. Templates stay out because objects() does not hold them.
std::vector<GameObject*> WalkForCameras(const Scene& scene) {
  std::vector<GameObject*> out;
  for (auto& o : scene.objects())
    if (o->camera) out.push_back(o.get());
  return out;
}

// Registered under a name of its own while still being an Other, so searches by type and by name
// must differ on it.
class Derived : public Other {};

TEST_F(SceneTest, TypeAndCameraIndexesFindWhatAWalkOverTheSceneFinds) {
  registry.Add<Derived>("Derived");
  scene.BeginLoad();
  GameObject* a = scene.CreateObject("A");
  a->AddComponent(registry.Create("Derived"));
  GameObject* b = scene.CreateObject("B");
  b->AddComponent(registry.Create("Other"));
  b->camera = Camera{};
  GameObject* tmpl = scene.CreateTemplate("T");
  tmpl->AddComponent(registry.Create("Derived"));
  tmpl->camera = Camera{};
  scene.FinishLoad();
  // Repeats every search after each step. This also means that each type has been searched for
  // before the next change, so the later steps test that a list is kept up to date and not just
  // built correctly.
  auto same = [&](const std::string& step) {
    EXPECT_EQ(scene.FindFirstOfType<Other>(), WalkForFirstOfType<Other>(scene)) << step;
    EXPECT_EQ(scene.FindFirstOfType<Derived>(), WalkForFirstOfType<Derived>(scene)) << step;
    EXPECT_EQ(scene.FindFirstOfType<Probe>(), WalkForFirstOfType<Probe>(scene)) << step;
    EXPECT_EQ(scene.FindFirstOfTypeName("Other"), WalkForFirstNamed(scene, "Other")) << step;
    EXPECT_EQ(scene.FindFirstOfTypeName("Derived"), WalkForFirstNamed(scene, "Derived")) << step;
    EXPECT_EQ(scene.cameraObjects(), WalkForCameras(scene)) << step;
  };
  same("as loaded");  // the first searches list each type
  EXPECT_EQ(scene.FindFirstOfType<Other>(), a->components()[0].get()) << "a derived type counts as its base";
  a->SetActive(false);
  same("the first hidden");
  // With A hidden no active Derived is left, so the copy's component has to enter a list that was
  // already searched without result.
  GameObject* copy = scene.Instantiate(*tmpl, {}, Quat(1, 0, 0, 0));
  same("a copy of the template added");
  // Every search for a Probe has come back empty so far; an index that remembered that answer
  // would miss this one.
  AddProbe(b, "late");
  same("a component of a listed type added late");
  b->camera = std::nullopt;
  a->camera = Camera{};
  same("cameras taken and given");
  // Compared once before the flush and once after it: first the copy must be skipped while still
  // in memory, then no list may keep a pointer to it.
  scene.Destroy(copy);
  same("the copy destroyed");
  scene.FlushDestroyed();
  same("the copy freed");
  a->SetActive(true);
  same("the first shown again");
  EXPECT_EQ(scene.FindFirstOfType<Derived>(), a->components()[0].get());
  // B gave up its camera, the copy is gone and the template's camera never counted, which leaves
  // A.
  EXPECT_EQ(scene.cameraObjects(), std::vector<GameObject*>{a});
}

TEST_F(SceneTest, DestructionIsDeferredToTheFlushAndReachesTheSubtreeOnce) {
  scene.BeginLoad();
  GameObject* root = scene.CreateObject("Job");
  GameObject* child = scene.CreateObject("Patient", root);
  AddProbe(root, "root");
  AddProbe(child, "child");
  GameObject* keeper = scene.CreateObject("Keeper");
  Probe* keeperProbe = AddProbe(keeper, "keeper");
  keeperProbe->target = ObjectRef(child->shared_from_this());
  scene.FinishLoad();
  events.clear();

  // A weak pointer watches the root without keeping it alive; a shared one would hold the memory
  // past the flush and the check for expiry would fail.
  std::weak_ptr<GameObject> alive = root->shared_from_this();
  scene.Destroy(root);
  scene.Destroy(root);  // twice is harmless
  EXPECT_TRUE(child->destroyed());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(keeperProbe->target.get(), nullptr) << "a reference to a destroyed object reads empty";
  EXPECT_TRUE(events.empty()) << "OnDestroy waits for the end of the frame";
  EXPECT_FALSE(alive.expired()) << "memory stays until the flush";

  scene.FlushDestroyed();
  // One call each despite the double Destroy, with the parent told before its child.
  EXPECT_EQ(events, (std::vector<std::string>{"root:Destroy", "child:Destroy"}));
  EXPECT_TRUE(alive.expired());
  // Only Keeper and its probe remain.
  EXPECT_EQ(scene.objects().size(), 1u);
  EXPECT_EQ(scene.components().size(), 1u);
}

TEST_F(SceneTest, DestroyingDuringIterationIsSafe) {
  scene.BeginLoad();
  std::vector<GameObject*> objs;
  for (int i = 0; i < 4; ++i) {
    objs.push_back(scene.CreateObject("O" + std::to_string(i)));
    AddProbe(objs.back(), "p" + std::to_string(i));
  }
  scene.FinishLoad();
  // ForEachRunning passes over components that have not been started, so the four probes need this
  // call before the walk.
  scene.StartPending();
  std::vector<std::string> visited;
  scene.ForEachRunning([&](Component& c) {
    auto& p = static_cast<Probe&>(c);
    visited.push_back(p.label);
    // O2 goes while p0 is being visited, before the walk reaches it, so p2 must be missing from
    // the visited labels.
    if (p.label == "p0") scene.Destroy(objs[2]);                      // a later one goes
    if (p.label == "p1") AddProbe(scene.CreateObject("New"), "new");  // one is added
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"p0", "p1", "p3"}))
      << "a destroyed component gets no further call; a new one waits for its start";
  scene.FlushDestroyed();
  // Four objects, less O2, plus New, makes four again.
  EXPECT_EQ(scene.objects().size(), 4u);
}

TEST_F(SceneTest, TemplateCopiesRemapReferencesIntoTheCopy) {
  scene.BeginLoad();
  GameObject* outside = scene.CreateObject("Hospital");
  GameObject* tmpl = scene.CreateTemplate("Mission4Obj");
  tmpl->SetLocalPosition({5, 0, 7});
  GameObject* patient = scene.CreateTemplate("Patient", tmpl);
  patient->tag = "Patient";
  patient->SetLocalPosition({0, 1, 2});
  GameObject* pickup = scene.CreateTemplate("Pickup", tmpl);
  Probe* inner = AddProbe(pickup, "pickup");
  // Points from one part of the template to another, so in a copy it has to lead to the copied
  // patient. The reference to Hospital below leaves the template and must come through unchanged.
  inner->target = ObjectRef(patient->shared_from_this());
  Probe* toOutside = AddProbe(tmpl, "root");
  toOutside->target = ObjectRef(outside->shared_from_this());
  pickup->ui = UiElement{};
  pickup->ui->kind = UiKind::Button;
  // References held by a button's actions need the same redirecting as component fields, hence one
  // of each.
  pickup->ui->actions.push_back({ObjectRef(patient->shared_from_this()), "SetActive", true, 0});
  scene.FinishLoad();
  EXPECT_TRUE(events.empty()) << "templates never wake";

  GameObject* copy = scene.Instantiate(*tmpl, tmpl->position(), QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(copy->name, "Mission4Obj");
  EXPECT_EQ(events, (std::vector<std::string>{"root:Awake", "pickup:Awake"}));
  GameObject* copiedPatient = copy->FindChild("Patient");
  GameObject* copiedPickup = copy->FindChild("Pickup");
  ASSERT_NE(copiedPatient, nullptr);
  ASSERT_NE(copiedPickup, nullptr);
  EXPECT_EQ(copiedPickup->GetComponent<Probe>()->target.get(), copiedPatient);
  EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), outside) << "references outside the copy stay";
  EXPECT_EQ(copiedPickup->ui->actions[0].target.get(), copiedPatient);
  EXPECT_EQ(copiedPickup->GetComponent<Probe>()->label, "pickup") << "field values are copied";
  // Heading 90 turns the patient's local (0, 1, 2) into world +x.
  Vec3 p = copiedPatient->position();
  // Heading 90 sends the local z of 2 to world x, so the offset is (2, 1, 0); added to the copy's
  // place (5, 0, 7) it gives (7, 1, 7).
  EXPECT_NEAR(p.x, 7, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
  EXPECT_NEAR(p.z, 7, 1e-4);
  EXPECT_EQ(scene.FindWithTag("Patient"), copiedPatient);
  EXPECT_EQ(inner->target.get(), patient) << "the template itself is untouched";
}

// The world pose worked out afresh up the parents, as the object itself does on first asking.
Mat4 FreshWorld(const GameObject& o) {
  // Applies from right to left: scale, then rotation, then translation. The parents' matrix is
  // multiplied on from the left, so the recursion ends at the root.
  Mat4 local = glm::translate(Mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
               glm::scale(Mat4(1), o.localScale());
  return o.parent() ? FreshWorld(*o.parent()) * local : local;
}
// Sends the local position through the parents' matrix with a w of 1, so that their translation
// counts. The comparisons are exact, and another order of the same arithmetic could round
// differently.
Vec3 FreshPosition(const GameObject& o) {
  return o.parent() ? Vec3(FreshWorld(*o.parent()) * Vec4(o.localPosition(), 1)) : o.localPosition();
}
// Multiplies quaternions only, the parent's on the left, so scale has no part in the result.
Quat FreshRotation(const GameObject& o) {
  return o.parent() ? FreshRotation(*o.parent()) * o.localRotation() : o.localRotation();
}

TEST_F(SceneTest, AnObjectsWorldPoseIsAFreshWalkUpItsParentsAfterEveryKindOfMove) {
  // The pose each object keeps between asks must be the one a walk up its parents gives now,
  // bit for bit: asked, then a grandparent moved, turned or scaled, a parent re-parented, a
  // copy made and placed.
  scene.BeginLoad();
  GameObject* top = scene.CreateObject("Top");
  GameObject* mid = scene.CreateObject("Mid", top);
  GameObject* leaf = scene.CreateObject("Leaf", mid);
  GameObject* other = scene.CreateObject("Other");
  GameObject* tmpl = scene.CreateTemplate("Kit");
  scene.CreateTemplate("Part", tmpl)->SetLocalPosition({0, 1, 2});
  scene.FinishLoad();
  top->SetLocalPosition({3, 0, -2});
  mid->SetLocalRotation(QuatFromEuler({0, 30, 0}));
  leaf->SetLocalPosition({1, 2, 3});
  other->SetLocalPose({-7, 1, 4}, QuatFromEuler({10, 0, 5}));
  // Asking for the poses also makes the objects keep them. Each call therefore checks the last
  // move and leaves behind values that the next move must make stale.
  auto expectFresh = [&](const char* after) {
    for (const GameObject* o : {top, mid, leaf, other}) {
      EXPECT_EQ(o->LocalToWorld(), FreshWorld(*o)) << o->name << " after " << after;
      EXPECT_EQ(o->rotation(), FreshRotation(*o)) << o->name << " after " << after;
      EXPECT_EQ(o->position(), FreshPosition(*o)) << o->name << " after " << after;
    }
  };
  expectFresh("the first placing");
  top->SetPosition({10, 0, 0});
  expectFresh("the top moved");
  top->SetRotation(QuatFromEuler({0, 0, 45}));
  expectFresh("the top turned");
  top->SetLocalScale({2, 2, 2});
  expectFresh("the top scaled");
  // Leaf gets a new grandparent without being touched itself, so its kept pose has to be dropped
  // by way of Mid.
  mid->SetParent(other);
  expectFresh("the middle re-parented, keeping its world pose");
  mid->SetParent(top, false);
  expectFresh("the middle re-parented, keeping its local pose");
  leaf->LookAt({0, 0, 0});
  expectFresh("the leaf turned to look");
  other->Rotate({0, 15, 0});
  expectFresh("the other turned about itself");

  GameObject* copy = scene.Instantiate(*tmpl, {4, 0, 4}, QuatFromEuler({0, 90, 0}));
  GameObject* part = copy->FindChild("Part");
  ASSERT_NE(part, nullptr);
  // The first ask gives the part a pose to keep; the copy is then moved so that the second ask
  // would catch an old one.
  EXPECT_EQ(part->LocalToWorld(), FreshWorld(*part));
  copy->SetPosition({-4, 0, 1});
  EXPECT_EQ(part->LocalToWorld(), FreshWorld(*part)) << "after the copy moved";
  EXPECT_EQ(part->rotation(), FreshRotation(*part));
}

TEST_F(SceneTest, ACopyWakesAndListsItsComponentsInTheTemplatesTreeOrder) {
  scene.BeginLoad();
  // Children made before their parent, so memory order and tree order disagree.
  GameObject* a = scene.CreateTemplate("A");
  GameObject* b = scene.CreateTemplate("B");
  GameObject* root = scene.CreateTemplate("Root");
  // The tree order is Root, A, B, while the probes are added in the order b, a, root. Only a walk
  // down the tree gives the order expected below.
  a->SetParent(root, false);
  b->SetParent(root, false);
  AddProbe(b, "b");
  AddProbe(a, "a");
  AddProbe(root, "root");
  scene.FinishLoad();
  scene.Instantiate(*root, {}, Quat(1, 0, 0, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"root:Awake", "a:Awake", "b:Awake"}));
  std::vector<std::string> order;
  for (Component* c : scene.components()) order.push_back(static_cast<Probe*>(c)->label);
  EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "b"}));
}

// A routine that records its steps and waits in between.
Routine Steps(std::vector<std::string>& log, double wait) {
  // The log is a reference that stays in the suspended routine, so the caller's vector must live
  // until the routine has finished or been cancelled.
  log.push_back("before");
  co_await WaitSeconds(wait);
  log.push_back("after");
}

TEST_F(SceneTest, RoutinesRunToTheFirstWaitAtOnceAndResumeByGameTime) {
  scene.BeginLoad();
  GameObject* o = scene.CreateObject("Board");
  Probe* p = AddProbe(o, "board");
  scene.FinishLoad();
  std::vector<std::string> log;
  p->StartRoutine(Steps(log, 0.5));
  EXPECT_EQ(log, std::vector<std::string>{"before"});
  // 0.49 falls short of the wait of 0.5, so the routine must stay parked with one entry in its
  // log.
  scene.routines().Tick(0.49);
  EXPECT_EQ(log.size(), 1u);
  scene.routines().Tick(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
  // A routine that has run to its end is dropped from the scene's list and not kept as a finished
  // entry.
  EXPECT_EQ(scene.routines().size(), 0u);
}

TEST_F(SceneTest, HidingDestroyingOrUnloadingCancelsRoutines) {
  scene.BeginLoad();
  GameObject* parent = scene.CreateObject("Canvas");
  GameObject* hiddenLater = scene.CreateObject("Text", parent);
  GameObject* destroyedLater = scene.CreateObject("Job");
  GameObject* unloaded = scene.CreateObject("Board");
  Probe* a = AddProbe(hiddenLater, "a");
  Probe* b = AddProbe(destroyedLater, "b");
  Probe* c = AddProbe(unloaded, "c");
  scene.FinishLoad();
  std::vector<std::string> la, lb, lc;
  a->StartRoutine(Steps(la, 1));
  b->StartRoutine(Steps(lb, 1));
  c->StartRoutine(Steps(lc, 1));
  parent->SetActive(false);  // hiding the parent cancels the child's routine
  scene.Destroy(destroyedLater);
  parent->SetActive(true);  // showing again does not bring it back
  scene.routines().Tick(2);
  // One entry means the routine got to its wait and never past it; two mean it ran through. The
  // third routine, whose object was left alone, shows that the tick was long enough to resume the
  // others.
  EXPECT_EQ(la.size(), 1u);
  EXPECT_EQ(lb.size(), 1u);
  EXPECT_EQ(lc.size(), 2u);

  std::vector<std::string> ld;
  c->StartRoutine(Steps(ld, 1));
  scene.routines().CancelAll();
  scene.routines().Tick(10);
  EXPECT_EQ(ld.size(), 1u);

  unloaded->SetActive(false);
  std::vector<std::string> le;
  // Calling Steps only makes the routine. Its body must not begin until StartRoutine lets it, or
  // "before" would already be in the log.
  c->StartRoutine(Steps(le, 1));
  EXPECT_TRUE(le.empty()) << "a hidden component starts no routine";
}

TEST_F(SceneTest, UnloadingTellsEveryWokenComponentOnceIncludingThoseDestroyedThisFrame) {
  // A scene apart from the fixture's, so that the test can end its life with reset() and read the
  // list afterwards.
  auto local = std::make_unique<Scene>(nullptr, "local", 0);
  local->BeginLoad();
  GameObject* kept = local->CreateObject("Kept");
  GameObject* doomed = local->CreateObject("Doomed");
  GameObject* sleeping = local->CreateObject("Sleeping");
  AddProbe(kept, "kept");
  AddProbe(doomed, "doomed");
  AddProbe(sleeping, "sleeping");
  // Hidden before FinishLoad, so this probe never wakes and must get no destroy call either.
  sleeping->SetActive(false);
  local->FinishLoad();
  events.clear();
  local->Destroy(doomed);  // the scene goes before the frame's end
  local.reset();
  // Sorted because the order among the components is not what is being checked, only that each
  // woken one is told once.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"doomed:Destroy", "kept:Destroy"}));
}

}  // namespace
}  // namespace ll

namespace ll {
namespace {

TEST_F(SceneTest, ARegisteredDefaultReachesEveryNewComponentAndBadOnesAreRefused) {
  // SetDefault answers with an error text, and an empty one means the default was taken.
  EXPECT_EQ(registry.SetDefault("Probe", "label", "keyed"), "");
  auto made = registry.Create("Probe");
  EXPECT_EQ(static_cast<Probe*>(made.get())->label, "keyed");

  struct Case {
    const char* type;
    const char* field;
    Json value;
  };
  // One case for each way to be refused: an unknown type, an unknown field, and a number for a
  // field that holds text.
  for (const Case& c : {Case{"Nothing", "label", "x"}, Case{"Probe", "nothing", "x"}, Case{"Probe", "label", 3}})
    EXPECT_NE(registry.SetDefault(c.type, c.field, c.value), "") << c.type << "." << c.field;
  // The last refused case named this very field, so a value changed before the refusal would show
  // here.
  EXPECT_EQ(static_cast<Probe*>(registry.Create("Probe").get())->label, "keyed") << "a refused default changes nothing";
}

}  // namespace
}  // namespace ll
