// Dirt on the player's vehicle: its body material shows the dirt texture 300 seconds after the
// scene starts or after the last wash. The dirt state is never saved.
#pragma once

#include <array>

#include "platform/core/component.h"

namespace ll {

class Registry;
struct Material;
struct Texture;

class CarGetsDirty : public Component {
 public:
  // How long a clean vehicle stays clean.
  static constexpr double kDirtDelaySeconds = 300.0;
  static constexpr int kModels = 6;

  Texture* Dirt = nullptr;
  Material* T1mat = nullptr;
  Material* T5mat = nullptr;
  Material* Sprintermat = nullptr;
  Material* IvecoDailymat = nullptr;
  Material* FordTransitmat = nullptr;
  Material* UAZmat = nullptr;
  bool T1 = false;
  bool T5 = false;
  bool sprinter = false;
  bool fordtransit = false;
  bool UAZ = false;
  bool ivecodaily = false;

  void Start() override;
  // Clean now, and count the 300 seconds again from zero (the end of a wash).
  void Reset();

  // The dirt routines, one per model; all share DirtRoutine.
  Routine T1Dirty() { return DirtRoutine(&CarGetsDirty::T1mat); }
  Routine T5Dirty() { return DirtRoutine(&CarGetsDirty::T5mat); }
  Routine sprinterDirty() { return DirtRoutine(&CarGetsDirty::Sprintermat); }
  Routine ivecodailyDirty() { return DirtRoutine(&CarGetsDirty::IvecoDailymat); }
  Routine fordtransitDirty() { return DirtRoutine(&CarGetsDirty::FordTransitmat); }
  Routine UAZDirty() { return DirtRoutine(&CarGetsDirty::UAZmat); }

  static void Register(Registry& registry);

 private:
  // Clears every body material, then starts the routine of the first model flag set.
  void StartUp();
  void ClearAll();
  Routine DirtRoutine(Material* CarGetsDirty::*material);
  // A routine started before the last Reset finds a newer generation and does nothing.
  unsigned generation_ = 0;
};

}  // namespace ll
