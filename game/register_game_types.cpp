// Adding a component type to the game means adding it here.
#include "game/register_game_types.h"

#include <stdexcept>
#include <string>

#include "game/ads/banner_ad.h"
#include "game/ads/rewarded_video.h"
#include "game/ads/simple_ads.h"
#include "game/driving/cabin_lights_script.h"
#include "game/driving/day_clock.h"
#include "game/driving/drive_demo.h"
#include "game/cargo/activate_arrow.h"
#include "game/cargo/arrow_look_at.h"
#include "game/cargo/destroy_object.h"
#include "game/cargo/load_finish.h"
#include "game/cargo/load_in_truck.h"
#include "game/cargo/load_west.h"
#include "game/cargo/unload.h"
#include "game/driving/car_gets_dirty.h"
#include "game/driving/car_wash.h"
#include "game/driving/city_map.h"
#include "game/driving/control_chooser.h"
#include "game/driving/driving_only_controls.h"
#include "game/driving/follow_gps.h"
#include "game/driving/fuel_dashboard.h"
#include "game/driving/fuel_station.h"
#include "game/driving/guide_marker.h"
#include "game/driving/interior.h"
#include "game/driving/route_guide.h"
#include "game/driving/street_labels.h"
#include "game/driving/back_on_road.h"
#include "game/driving/map_marks.h"
#include "game/driving/load_car_selected.h"
#include "game/driving/siren_trigger.h"
#include "game/driving/mirror_the_cam.h"
#include "game/driving/options_menu.h"
#include "game/driving/sound_options.h"
#include "game/driving/key_remap.h"
#include "game/driving/night_lights.h"
#include "game/driving/render_scale_option.h"
#include "game/driving/rotate.h"
#include "game/driving/service_afford_hints.h"
#include "game/driving/time_controller.h"
#include "game/driving/water.h"
#include "game/garage/afford_hints.h"
#include "game/garage/car_select_menu.h"
#include "game/garage/career_page.h"
#include "game/garage/color_changer.h"
#include "game/garage/disable_fps_cont.h"
#include "game/garage/fps_display.h"
#include "game/garage/loading_progress.h"
#include "game/garage/menu_wheels.h"
#include "game/garage/open_links.h"
#include "game/garage/pause_script.h"
#include "game/garage/showroom_info.h"
#include "game/missions/drop_patient.h"
#include "game/missions/job_board_status.h"
#include "game/missions/job_button.h"
#include "game/missions/job_rating.h"
#include "game/state/job_table.h"
#include "game/missions/leave_job_prompt.h"
#include "game/missions/patient_condition.h"
#include "game/missions/pick_patient.h"
#include "game/missions/pick_patient_ui.h"
#include "game/missions/pickjob.h"
#include "game/missions/show_jobs.h"
#include "game/shift/register_shift_types.h"
#include "game/state/wallet/cash.h"
#include "game/state/wallet/free_cash.h"
#include "game/state/keys.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_manager.h"
#include "game/traffic/traffic_verbs.h"
#include "platform/catalog/platform_types.h"
#include "platform/core/registry.h"

namespace ll {

// Fills one registry with the types a scene can name, by passing it in turn to the types' static
// Register methods and to a few free functions that take the same registry. The full setup has
// three steps in a fixed order: the platform's types, the game's types, then a default that ties a
// platform component to one of the game's store keys. The registry is the only state the steps
// share, and a failure in the last one surfaces as an exception instead of leaving the key unset.
void RegisterGameTypes(Registry& registry) {
  Cash::Register(registry);
  FreeCash::Register(registry);
  // The strings inside these Register methods are the names the registry knows, here "ShowJobs"
  // with "MissionsPanel1" and "misspanelunu". Renaming a C++ member leaves them as they were,
  // while changing a string breaks whatever still uses the old one.
  ShowJobs::Register(registry);
  // This call does more than add a component type: it also adds the dump's "job" section, so
  // leaving it out would remove that section along with the dispatcher.
  Pickjob::Register(registry);
  LeaveJobPrompt::Register(registry);
  DrivingOnlyControls::Register(registry);
  PickPatient::Register(registry);
  // The pick button finds its pickup through the type name "PickPatient" and runs the operation
  // "PickPatientMission1" on it. It includes no header of that class, so a name changed on one
  // side only still compiles, and the button then no longer reaches the pickup.
  PickPatient_UI::Register(registry);
  DropPatient::Register(registry);
  JobButton::Register(registry);
  JobBoardStatus::Register(registry);
  RegisterJobTable(registry);
  JobRating::Register(registry);
  // The dispatcher looks for this component on its own game object and tests the result for null,
  // so a scene that leaves it out can still run board jobs, only without a condition to follow.
  PatientCondition::Register(registry);
  SimpleAds::Register(registry);
  RewardedVideo::Register(registry);
  BannerAd::Register(registry);
  CarSelectMenu::Register(registry);
  AffordHints::Register(registry);
  ServiceAffordHints::Register(registry);
  CareerPage::Register(registry);
  ShowroomInfo::Register(registry);
  OptionsMenu::Register(registry);
  SoundOptions::Register(registry);
  ControlChooser::Register(registry);
  KeyRemap::Register(registry);
  ColorChanger::Register(registry);
  LoadingProgress::Register(registry);
  MenuWheels::Register(registry);
  OpenLinks::Register(registry);
  PauseScript::Register(registry);
  DisableFPSCont::Register(registry);
  FPSDisplay::Register(registry);
  LoadCarSelected::Register(registry);
  FuelDashboard::Register(registry);
  DriveDemo::Register(registry);
  FuelStation::Register(registry);
  SirenTrigger::Register(registry);
  CabinLightsScript::Register(registry);
  Interior::Register(registry);
  GuideMarker::Register(registry);
  RouteGuide::Register(registry);
  BackOnRoad::Register(registry);
  MapMarks::Register(registry);
  CityMap::Register(registry);
  StreetLabels::Register(registry);
  // The living city: dirt and car wash, mirror and map cameras, the sun, markers, cargo.
  CarGetsDirty::Register(registry);
  CarWash::Register(registry);
  Water::Register(registry);
  MirrorTheCam::Register(registry);
  FollowGPS::Register(registry);
  TimeController::Register(registry);
  DayClock::Register(registry);
  Rotate::Register(registry);
  NightLights::Register(registry);
  RenderScaleOption::Register(registry);
  LoadWest::Register(registry);
  LoadInTruck::Register(registry);
  LoadFinish::Register(registry);
  DestroyObject::Register(registry);
  Unload::Register(registry);
  ActivateArrow::Register(registry);
  ArrowLookAt::Register(registry);
  // Traffic and people in the streets.
  TrafficLight::Register(registry);
  TrafficCar::Register(registry);
  Pedestrian::Register(registry);
  TrafficManager::Register(registry);
  AddTrafficVerbs(registry);
  // The shift of calls.
  RegisterShiftTypes(registry);
}

namespace {

// The engine components that keep something under one of the game's keys are told its name here.
void NameGameKeys(Registry& registry) {
  // SetDefault reports failure through the text it returns, and an empty text means the default
  // was set. A failure here means that the type or field name no longer matches what was
  // registered, which is a mistake in the program and not in its data, hence a logic_error that
  // carries the registry's own message. Both names are plain strings, so the compiler cannot catch
  // a rename.
  if (std::string error = registry.SetDefault("VehicleCamera", "viewKey", keys::kCam); !error.empty())
    throw std::logic_error("the game's keys: " + error);
}

}  // namespace

// The key default has to come last, because it changes a type that must already be in the
// registry. Callers that use RegisterGameTypes alone get neither the platform's types nor that
// default.
void RegisterAllTypes(Registry& registry) {
  RegisterPlatformTypes(registry);
  RegisterGameTypes(registry);
  NameGameKeys(registry);
}

}  // namespace ll
