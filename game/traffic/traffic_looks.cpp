// Car bodies and people from primitives, and the lamps a car shows as it drives.
#include "game/traffic/traffic_looks.h"

#include <array>
#include <cmath>
#include <string>

#include "game/traffic/traffic_car.h"
#include "platform/core/assets.h"
#include "platform/core/scene.h"
#include "platform/navigation/lane_network.h"

namespace ll {

namespace {

struct BodyKind {
  Vec3 body;        // width, height, length of the lower body
  Vec3 cabin;       // of the cabin on top
  // Subtracted along z, where the front is positive: 0.5 puts the hatchback's cabin behind the
  // middle, and the pick-up's -0.8 puts it ahead, leaving the rear open.
  float cabinBack;  // how far the cabin sits back from the middle
};
// Saloon, hatchback, van, pick-up.
constexpr std::array<BodyKind, 4> kKinds = {{
    {{1.85f, 0.75f, 4.4f}, {1.65f, 0.6f, 2.2f}, 0.2f},
    {{1.8f, 0.75f, 3.8f}, {1.65f, 0.65f, 2.1f}, 0.5f},
    {{1.95f, 0.9f, 4.8f}, {1.9f, 1.05f, 3.6f}, 0.45f},
    {{1.9f, 0.85f, 5.0f}, {1.8f, 0.7f, 1.8f}, -0.8f},
}};
constexpr int kPaints = 7;
// People: heights, builds (slight to broad) and the numbered materials of scenes/driving/traffic.json.
constexpr float kShortest = 1.55f, kTallest = 1.9f;
constexpr std::array<float, 4> kBuilds = {0.86f, 1.0f, 1.12f, 1.27f};
constexpr int kSkins = 4, kHairs = 4, kClothes = 8, kLegs = 5, kShoes = 3;
constexpr float kWheelRadius = 0.36f;
constexpr float kBlinkSeconds = 0.4f;
constexpr float kSignalReach = 35;        // signals this far before a turn
constexpr float kBrakeLampDecel = -0.6f;  // m/s^2: braking harder than this lights the tail lamps
constexpr float kGroundClearance = 0.25f;

// Positions are relative to the root and name the part's centre, with size as its full extent. The
// child is returned so that DressCar can keep hold of the lamps.
GameObject* Part(Scene& scene, GameObject& root, const char* name, const char* mesh, const Vec3& size, const Vec3& at,
                 Material* material) {
  GameObject* o = scene.CreateObject(name, &root);
  o->SetLocalPosition(at);
  MeshRenderer r;
  r.mesh = mesh;
  r.size = size;
  r.material = material;
  o->renderer = r;
  return o;
}

// Both ends of the distribution are included, hence count - 1; count must be at least 1 or the
// range is invalid.
int Pick(std::mt19937& random, int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

}  // namespace

void DressCar(Scene& scene, AssetLibrary& assets, GameObject& root, TrafficCar& car, std::mt19937& random) {
  const BodyKind& k = kKinds[size_t(Pick(random, int(kKinds.size())))];
  Material* paint = assets.GetOrAddMaterial("TrafficPaint" + std::to_string(1 + Pick(random, kPaints)));
  const float bodyY = kGroundClearance + k.body.y / 2;
  const float half = k.body.z / 2;
  Part(scene, root, "Body", "box", k.body, {0, bodyY, 0}, paint);
  Part(scene, root, "Cabin", "box", k.cabin, {0, kGroundClearance + k.body.y + k.cabin.y / 2, -k.cabinBack},
       assets.GetOrAddMaterial("TrafficGlass"));
  Material* tyre = assets.GetOrAddMaterial("TrafficTyre");
  const Vec3 wheel(k.body.x + 0.1f, kWheelRadius * 2, kWheelRadius * 2);  // both wheels of an axle as one
  Part(scene, root, "FrontWheels", "wheel", wheel, {0, kWheelRadius, half - 0.9f}, tyre);
  Part(scene, root, "RearWheels", "wheel", wheel, {0, kWheelRadius, -half + 0.9f}, tyre);
  const Vec3 lamp(k.body.x - 0.3f, 0.14f, 0.06f);
  Part(scene, root, "HeadLamps", "box", lamp, {0, bodyY + 0.1f, half + 0.02f},
       assets.GetOrAddMaterial("TrafficHeadLamp"));
  car.brakeLamps = Part(scene, root, "BrakeLamps", "box", lamp, {0, bodyY + 0.1f, -half - 0.02f},
                        assets.GetOrAddMaterial("TrafficTailLamp"));
  Material* amber = assets.GetOrAddMaterial("TrafficSignal");
  const Vec3 signal(0.08f, 0.14f, k.body.z - 0.6f);  // front and back of one side as one strip
  car.leftSignal = Part(scene, root, "SignalLeft", "box", signal, {-k.body.x / 2 - 0.03f, bodyY + 0.1f, 0}, amber);
  car.rightSignal = Part(scene, root, "SignalRight", "box", signal, {k.body.x / 2 + 0.03f, bodyY + 0.1f, 0}, amber);
  car.leftSignal->renderer->visible = false;
  car.rightSignal->renderer->visible = false;
  car.halfLength = half;
  car.halfWidth = k.body.x / 2;
}

void ShowLamps(AssetLibrary& assets, TrafficCar& car, float accel, const LaneNetwork& net, double time) {
  car.braking = accel < kBrakeLampDecel || car.speed < kCarRestSpeed;
  if (car.brakeLamps && car.brakeLamps->renderer) {
    static const std::string kLit = "TrafficBrakeLamp", kDim = "TrafficTailLamp";
    Material*& m = car.brakeLamps->renderer->material;
    if (car.braking != (m && m->name == kLit)) m = assets.GetOrAddMaterial(car.braking ? kLit : kDim);
  }
  const Lane& lane = net.lane(car.lane);
  int signal = 0;
  Turn turn = lane.isMovement()                                                    ? lane.turn
              : car.nextLane >= 0 && lane.path.length() - car.along < kSignalReach ? net.lane(car.nextLane).turn
                                                                                   : Turn::None;
  if (turn == Turn::Left) signal = -1;
  if (turn == Turn::Right) signal = 1;
  if (car.yielding && !car.oncoming && !lane.isMovement()) signal = 1;
  car.signal = signal;
  const bool lit = signal != 0 && std::fmod(time, 2.0 * kBlinkSeconds) < kBlinkSeconds;
  if (car.leftSignal) car.leftSignal->renderer->visible = signal < 0 && lit;
  if (car.rightSignal) car.rightSignal->renderer->visible = signal > 0 && lit;
}

GameObject* DressPedestrian(Scene& scene, AssetLibrary& assets, GameObject& root, std::mt19937& random) {
  Figure f;
  f.height = std::uniform_real_distribution<float>(kShortest, kTallest)(random);
  // The look comes from a generator of its own, seeded by one draw: the town's stream moves on
  // by as much as it always did for a person, so the traffic of a seed stays what it was.
  std::mt19937 look(random());
  auto numbered = [&](const char* stem, int count) {
    return assets.GetOrAddMaterial(stem + std::to_string(1 + Pick(look, count)));
  };
  f.breadth = kBuilds[size_t(Pick(look, int(kBuilds.size())))];
  const int skin = Pick(look, kSkins);
  f.skin =
      assets.GetOrAddMaterial(skin == 0 ? std::string("PedestrianSkin") : "PedestrianSkin" + std::to_string(1 + skin));
  f.hair = numbered("PedestrianHair", kHairs);
  f.top = numbered("PedestrianClothes", kClothes);
  f.sleeves = Pick(look, 2) == 0 ? f.skin : f.top;
  f.legs = numbered("PedestrianLegs", kLegs);
  f.shoes = numbered("PedestrianShoes", kShoes);
  GameObject* figure = scene.CreateObject("Figure", &root);
  MeshRenderer r;
  r.mesh = "figure";
  r.figure = f;
  figure->renderer = r;
  // Where the head is, for whatever looks for it by name; the figure draws it.
  scene.CreateObject("Head", &root)->SetLocalPosition({0, f.height - 0.12f, 0});
  return figure;
}

}  // namespace ll
