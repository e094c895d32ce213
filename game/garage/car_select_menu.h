// The showroom carousel of the menu scene: one vehicle copy on display at a time, forward and
// back buttons, buy panels and play buttons, the paint panels of vehicles 1 to 4, and the
// loading screen before the driving scene.
//
// There is no position counter: the position is carried by the copy on display and by which
// buttons are shown, and each move has its own operation (Next3Vehicle goes from 2 to 3).
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class CarSelectMenu : public Component {
 public:
  static constexpr int kSlots = 6;
  // Slots 2..kSlots are bought; slots 1..kPaintableSlots have a paint panel.
  static constexpr int kFirstBoughtSlot = 2;
  static constexpr int kPaintableSlots = 4;
  static constexpr double kLoadingSeconds = 3.0;
  static constexpr int kDrivingScene = 1;
  // A slot's ownership flag.
  static constexpr int kOwned = 1;
  static constexpr int kNotOwned = 0;

  ObjectRef SpawnPos;
  ObjectRef ShowroomCam;
  std::array<ObjectRef, kSlots> Vehicle;     // Vehicle1 .. Vehicle6
  std::array<ObjectRef, kSlots - 1> Next;    // Next2 .. Next6
  std::array<ObjectRef, kSlots - 1> Back;    // Back1 .. Back5
  std::array<ObjectRef, kSlots - 1> Locked;  // Locked2 .. Locked6
  std::array<ObjectRef, kSlots> Select;      // Select1 .. Select6
  std::array<int, kSlots - 1> locked{};      // locked2 .. locked6
  ObjectRef obj;
  ObjectRef LoadingScreen;
  std::array<ObjectRef, kPaintableSlots> ColorChanger;  // ColorChanger1 .. ColorChanger4

  void Start() override;

  // Next2Vehicle .. Next6Vehicle: from slot-1 to slot.
  void NextVehicle(int slot);
  // Back1Vehicle .. Back5Vehicle: from slot+1 to slot.
  void BackVehicle(int slot);
  // confirmbuyveh2 .. confirmbuyveh6: the wallet accepted the buy of that slot.
  void confirmbuyveh(int slot);
  // PlayVeh1 .. PlayVeh6: drive that slot.
  void PlayVeh(int slot);
  // Shows the loading screen and loads the driving scene kLoadingSeconds later.
  void LoadSceneGameplay();

  static void Register(Registry& registry);

  // The scene objects of a slot's controls; null where the slot has none.
  GameObject* NextButton(int slot) const;
  GameObject* BackButton(int slot) const;
  GameObject* BuyPanel(int slot) const;
  GameObject* PlayButton(int slot) const;
  GameObject* PaintPanel(int slot) const;

 private:
  int& OwnedFlag(int slot) { return locked[slot - kFirstBoughtSlot]; }

  // Puts a copy of `source` on display at SpawnPos.
  void PlaceCopy(GameObject& source);
  // Replaces the copy on display by one of the slot's template and resets the camera.
  void MoveTo(int slot);
  // Swaps buy panel and play button after the slot's flag; `showPaint` also shows an owned
  // slot's paint panel.
  void OwnershipStep(int slot, bool showPaint);
  Routine LoadGameplay();
};

}  // namespace ll
