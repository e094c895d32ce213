// Adding a component type to the game means adding it here.
#include "game/register_game_types.h"

#include "game/ads/banner_ad.h"
#include "game/ads/rewarded_video.h"
#include "game/ads/simple_ads.h"
#include "game/driving/fuel_dashboard.h"
#include "game/driving/load_car_selected.h"
#include "game/garage/car_select_menu.h"
#include "game/garage/color_changer.h"
#include "game/garage/disable_fps_cont.h"
#include "game/garage/fps_display.h"
#include "game/garage/loading_progress.h"
#include "game/garage/menu_wheels.h"
#include "game/garage/open_links.h"
#include "game/garage/pause_script.h"
#include "game/missions/drop_patient.h"
#include "game/missions/pick_patient.h"
#include "game/missions/pick_patient_ui.h"
#include "game/missions/pickjob.h"
#include "game/missions/show_jobs.h"
#include "game/state/cash.h"
#include "game/state/free_cash.h"
#include "platform/core/registry.h"

namespace ll {

void RegisterGameTypes(Registry& registry) {
  Cash::Register(registry);
  FreeCash::Register(registry);
  ShowJobs::Register(registry);
  Pickjob::Register(registry);
  PickPatient::Register(registry);
  PickPatient_UI::Register(registry);
  DropPatient::Register(registry);
  SimpleAds::Register(registry);
  RewardedVideo::Register(registry);
  BannerAd::Register(registry);
  CarSelectMenu::Register(registry);
  ColorChanger::Register(registry);
  LoadingProgress::Register(registry);
  MenuWheels::Register(registry);
  OpenLinks::Register(registry);
  PauseScript::Register(registry);
  DisableFPSCont::Register(registry);
  FPSDisplay::Register(registry);
  LoadCarSelected::Register(registry);
  FuelDashboard::Register(registry);
}

}  // namespace ll
