// The board's jobs keep their own patient condition wherever the shift's objects stand in the
// scene: here the board's file is read after the shift's, so the shift's condition is the
// scene's first, and still a board job begins, boards and is rated on the dispatcher's own, the
// dump's "job" reads that one, and a call's patient never touches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/missions/drop_patient.h"
#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "game/register_game_types.h"
#include "game/shift/shift.h"
#include "platform/console/state_dump.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_engine.h"

namespace ll {
namespace {

namespace fs = std::filesystem;

// A copy of the game's data with the driving scene's list of files reordered: the board's last,
// after the shift's.
void WriteShiftFirstData(const fs::path& dir) {
  fs::copy(LL_DATA_DIR, dir, fs::copy_options::recursive);
  Json scene = Json::parse(std::ifstream(fs::path(LL_DATA_DIR) / "driving.json"));
  Json& include = scene["include"];
  auto missions = std::find(include.begin(), include.end(), Json("driving/missions.json"));
  ASSERT_NE(missions, include.end());
  include.erase(missions);
  include.push_back("driving/missions.json");
  std::ofstream(dir / "driving.json") << scene.dump(2);
}

TEST(BoardPatientTest, BoardJobsUseTheDispatchersOwnConditionWhenTheShiftLoadsFirst) {
  testing_support::TempDir dir("ll-shift-first");
  ASSERT_NO_FATAL_FAILURE(WriteShiftFirstData(dir.path()));
  auto engine = StartTestEngine({.dataDir = dir.path(), .types = RegisterAllTypes});
  engine->store().SetInt("carsel", 1);
  ASSERT_TRUE(engine->LoadSceneNow(1)) << engine->log().lines().back().text;
  engine->Frame(1.0f / 60);
  Scene& scene = *engine->scene();
  auto* shift = scene.FindFirstOfType<Shift>();
  auto* dispatcher = scene.FindFirstOfType<Pickjob>();
  ASSERT_TRUE(shift && dispatcher);
  PatientCondition* calls = shift->gameObject()->GetComponent<PatientCondition>();
  PatientCondition* board = dispatcher->gameObject()->GetComponent<PatientCondition>();
  ASSERT_TRUE(calls && board);
  // The order that a search for the first condition would get wrong.
  ASSERT_EQ(scene.FindFirstOfType<PatientCondition>(), calls);
  EXPECT_EQ(BoardPatient(scene), board);

  // A call's patient runs on the shift's condition alone.
  shift->firstCallSeconds = 0;
  shift->StartShift(10);
  engine->Frame(1.0f / 60);
  ASSERT_EQ(shift->state(), Shift::State::Offered);
  shift->AcceptCall();
  EXPECT_EQ(calls->phase(), PatientCondition::kToPatient);
  EXPECT_EQ(board->phase(), PatientCondition::kNone);
  EXPECT_EQ(DumpState(*engine)["job"]["phase"], "none");

  // A board job: taken (the call goes back), on board, delivered and rated on the board's.
  dispatcher->GetMission(4);
  engine->Frame(1.0f / 60);
  EXPECT_EQ(board->mission(), 4);
  EXPECT_EQ(board->phase(), PatientCondition::kToPatient);
  EXPECT_EQ(calls->phase(), PatientCondition::kNone);
  EXPECT_EQ(DumpState(*engine)["job"]["mission"], 4);
  dispatcher->ActivateDropIcon();
  EXPECT_EQ(board->phase(), PatientCondition::kToHospital);
  GameObject* drop = dispatcher->DropPatient.get();
  GameObject* player = scene.FindWithTag(kPlayerTag);
  ASSERT_TRUE(drop && player);
  drop->GetComponent<DropPatient>()->OnTriggerEnter(*player);
  engine->Frame(1.0f / 60);
  EXPECT_EQ(board->lastDelivery().mission, 4);
  EXPECT_EQ(calls->lastDelivery().mission, 0);
  EXPECT_EQ(engine->store().GetInt("jobsRated"), 1);
  const GameObject* rating = scene.FindByName("FinishRating4");
  ASSERT_TRUE(rating && rating->ui);
  EXPECT_NE(rating->ui->text.find("of 5 stars"), std::string::npos) << rating->ui->text;
}

}  // namespace
}  // namespace ll
