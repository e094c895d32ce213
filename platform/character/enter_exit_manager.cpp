// The enter/exit manager: the wait timer, the forward probe and the get-in and exit actions.
#include "platform/character/enter_exit_manager.h"

#include <algorithm>

#include "platform/character/player_character.h"
#include "platform/character/vehicle_enter_exit.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

EnterExitManager* EnterExitManager::Of(const Scene& scene) { return scene.FindFirstOfType<EnterExitManager>(); }

PlayerCharacter* EnterExitManager::Character() const {
  GameObject* o = playerCharacter.get();
  return o ? o->GetComponent<PlayerCharacter>() : nullptr;
}

bool EnterExitManager::OnFoot() const {
  const PlayerCharacter* character = Character();
  return character && !character->driving() && character->gameObject()->activeInHierarchy();
}

std::optional<RayHit> EnterExitManager::Probe() const {
  PlayerCharacter* character = Character();
  if (!character || character->driving() || !character->gameObject()->activeInHierarchy()) return std::nullopt;
  const Vec3 dir = character->ProbeDirection();
  // The stretch inside the character's own capsule is skipped so that it never sees itself; the
  // reach stays the probe's length from the character.
  const float skin = std::min(character->radius, probeLength);
  return engine().physics().Raycast(character->ProbeOrigin() + dir * skin, dir, probeLength - skin);
}

void EnterExitManager::Update() {
  waitTime += engine().deltaTime();
  if (framesSeen_ < kStartSeatFrames) ++framesSeen_;
  PlayerCharacter* character = Character();
  if (!character) return;
  if (!enterExitKey.empty() && engine().input().Pressed(enterExitKey)) {
    if (character->driving())
      ExitVehicle();
    else
      EnterVehicle();
  }
  if (GameObject* car = character->vehicle.get()) {
    lastSeatPosition_ = car->position();
    lastSeatRotation_ = car->rotation();
    seatSeen_ = true;
    return;  // the get-in control keeps its state while driving
  }
  // A vehicle removed with its driver aboard must not take the player with it: the character
  // steps out where the vehicle was last seen.
  if (seatSeen_ && !character->gameObject()->activeSelf())
    character->StepOut(lastSeatPosition_, lastSeatRotation_, VehicleEnterExit::kDefaultExitDistance);
  seatSeen_ = false;
  if (GameObject* button = GetInVehBut.get()) button->SetActive(Probe().has_value());
}

void EnterExitManager::EnterVehicle() {
  PlayerCharacter* character = Character();
  if (!character || character->driving() || waitTime < kEventWait) return;
  std::optional<RayHit> hit = Probe();
  VehicleEnterExit* seat = hit ? VehicleEnterExit::Above(hit->object) : nullptr;
  if (!seat || !character->GetIn(*seat)) return;
  waitTime = 0;
  if (GameObject* button = GetInVehBut.get()) button->SetActive(false);
}

void EnterExitManager::ExitVehicle() {
  PlayerCharacter* character = Character();
  if (!character || !character->driving() || waitTime < kEventWait) return;
  character->GetOut();
  waitTime = 0;
}

void EnterExitManager::OfferStartSeat(VehicleEnterExit& seat) {
  if (!startSeated || seatedAtStart_ || framesSeen_ >= kStartSeatFrames) return;
  PlayerCharacter* character = Character();
  if (!character || character->driving()) return;
  seatedAtStart_ = character->GetIn(seat);
}

void EnterExitManager::Register(Registry& registry) {
  registry.Add<EnterExitManager>("EnterExitManager")
      .Field("waitTime", &EnterExitManager::waitTime)
      .Field("playerCharacter", &EnterExitManager::playerCharacter)
      .Field("GetInVehBut", &EnterExitManager::GetInVehBut)
      .Field("probeLength", &EnterExitManager::probeLength)
      .Field("startSeated", &EnterExitManager::startSeated)
      .Field("enterExitKey", &EnterExitManager::enterExitKey)
      .Op("EnterVehicle", &EnterExitManager::EnterVehicle)
      .Op("ExitVehicle", &EnterExitManager::ExitVehicle);
}

}  // namespace ll
