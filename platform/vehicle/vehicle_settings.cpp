// The settings record and its place in the engine's run state.
#include "platform/vehicle/vehicle_settings.h"

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace ll {

bool VehicleSettings::SetMobileController(int kind) {
  // The accepted range is 0 to kMobileControllers - 1, so 3 is stored while 4 and -1 leave the old
  // scheme in place.
  if (kind < 0 || kind >= kMobileControllers) return false;
  mobileController = kind;
  return true;
}

bool VehicleSettings::SetBehavior(int index) {
  // Only numbers the handling table knows; ApplyHandling is the one judge of that.
  VehicleTuning probe;
  // The preset is written into a throwaway tuning, so only the range check matters here: 2 passes,
  // 3 is refused and behaviorIndex keeps its value.
  if (!ApplyHandling(probe, index)) return false;
  behaviorIndex = index;
  return true;
}

bool VehicleSettings::SetController(int index) {
  if (index < 0 || index >= kControllers) return false;
  controllerIndex = index;
  return true;
}

std::string& KeyBindings::operator[](int action) {
  // The order must match the action numbers in the header. The entries point at the members
  // themselves, so a write through the returned reference changes the binding.
  std::string* table[kActions] = {&throttle, &brake, &left, &right, &handbrake, &padHandbrake};
  // An action outside 0 to 5 falls back to throttle, so assigning through a bad number rebinds
  // throttle.
  return *table[action >= 0 && action < kActions ? action : 0];
}

nlohmann::json VehicleSettings::ToJson() const {
  return {{"keys",
           {{"throttle", keys.throttle},
            {"brake", keys.brake},
            {"left", keys.left},
            {"right", keys.right},
            {"handbrake", keys.handbrake},
            {"padHandbrake", keys.padHandbrake}}},
          {"mobileController", mobileController},
          {"gyroSensitivity", gyroSensitivity},
          {"buttonSensitivity", buttonSensitivity},
          {"behaviorIndex", behaviorIndex},
          {"controllerIndex", controllerIndex}};
}

VehicleSettings& VehicleSettingsOf(Engine& engine) { return engine.RunState<VehicleSettings>(); }

}  // namespace ll
