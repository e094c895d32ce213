// What traffic looks like, from the primitive meshes: a few kinds of car body in a few paints,
// with head lamps, tail lamps that brighten when braking and amber turn signals, all lit by
// their own materials (no lights, so they cost no more to draw than any box); people as figures
// of several heights and builds, skin and hair, in a few colours of clothes.
#pragma once

#include <random>

namespace ll {

class AssetLibrary;
class GameObject;
class LaneNetwork;
class Scene;
class TrafficCar;

// Gives a car's root object its parts; sets the car's size and lamp parts.
void DressCar(Scene& scene, AssetLibrary& assets, GameObject& root, TrafficCar& car, std::mt19937& random);
// Gives a person's root object a figure of a random build and clothes; returns the object that
// draws it.
GameObject* DressPedestrian(Scene& scene, AssetLibrary& assets, GameObject& root, std::mt19937& random);
// The tail lamps lit while the car brakes (at `accel`) or stands, and the turn signal blinking
// (at game `time`) before and through a turn or while pulling over for a siren.
void ShowLamps(AssetLibrary& assets, TrafficCar& car, float accel, const LaneNetwork& net, double time);

}  // namespace ll
