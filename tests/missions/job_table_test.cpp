// The jobs table of the driving scene: every job written once, with the rewards a delivery pays,
// and the board's buttons and finish panels made from it under the names scripts rely on.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <fstream>

#include "game/driving/route_guide.h"
#include "game/missions/job_board_status.h"
#include "game/missions/job_button.h"
#include "game/missions/pickjob.h"
#include "game/state/job_table.h"
#include "platform/core/registry.h"
#include "tests/missions/driving_scene.h"

namespace ll {
namespace {

// Every test gets its own engine from SetUp, with the driving scene loaded, vehicle slot 1 placed
// and one frame already run. The tests then go from data to screen: table rows against the
// dispatcher's templates, panel objects looked up by path, and finally a board opened and job 4
// pressed, so that its caption can be compared with the route guide. Paths and operation names are
// built from the one-based job number, so renaming an object in the scene fails here.
class JobTableTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = StartDrivingScene(1); }
  GameObject* Find(const std::string& path) { return engine->scene()->FindByPath(path); }
  std::unique_ptr<Engine> engine;
};

TEST_F(JobTableTest, TenJobsEachWithItsSiteItsPlaceAndItsReward) {
  constexpr std::array<int, kJobCount> kRewards = {100, 120, 150, 170, 190, 100, 120, 130, 160, 180};
  const Scene& scene = *engine->scene();
  auto* dispatcher = scene.FindFirstOfType<Pickjob>();
  ASSERT_NE(dispatcher, nullptr);
  ASSERT_EQ(JobTable(scene).size(), size_t(kJobCount));
  for (int n = 1; n <= kJobCount; ++n) {
    SCOPED_TRACE("job " + std::to_string(n));
    const Job* job = FindJob(scene, n);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->reward, kRewards[n - 1]);
    EXPECT_EQ(scene.FindTemplate(job->site), dispatcher->MissionObj[n - 1].get())
        << "the table names the template placed";
    EXPECT_FALSE(job->place.empty());
    EXPECT_GT(job->startCondition, 0);
  }
  EXPECT_EQ(FindJob(scene, 4)->place, "School");
  EXPECT_EQ(FindJob(scene, 0), nullptr);
  EXPECT_EQ(FindJob(scene, kJobCount + 1), nullptr);
}

// A whole number is read whole: past the 32 bits of a balance it is refused by name, not cut
// down to a reward that looks right (4294967396 read as 100 before).
TEST(JobTableRows, NumbersOutOfRangeAreRefusedByName) {
  Registry registry;
  RegisterJobTable(registry);
  const TableInfo* table = registry.FindTable("jobs");
  ASSERT_NE(table, nullptr);
  Json good = Json::parse(std::ifstream(std::string(LL_DATA_DIR) + "/common/jobs.json"))["tables"]["jobs"][0];
  const struct {
    const char* key;
    Json value;
    const char* error;  // empty: read
  } cases[] = {
      {"reward", 2147483647, ""},
      {"reward", 0, ""},
      {"reward", Json::parse("4294967396"), "row 1: \"reward\": expected a whole number from 0 to 2147483647"},
      {"reward", Json::parse("-4294967196"), "row 1: \"reward\": expected a whole number from 0 to 2147483647"},
      {"reward", Json::parse("18446744073709551615"),
       "row 1: \"reward\": expected a whole number from 0 to 2147483647"},
      {"reward", 2147483648LL, "row 1: \"reward\": expected a whole number from 0 to 2147483647"},
      {"reward", -1, "row 1: \"reward\": expected a whole number from 0 to 2147483647"},
      {"number", Json::parse("4294967297"), "row 1: \"number\": expected a whole number from 1 to 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    Json row = good;
    row[c.key] = c.value;
    std::any read;
    EXPECT_EQ(table->read(Json::array({row}), read), c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(std::any_cast<std::vector<Job>&>(read)[0].reward, row["reward"].get<int>());
    }
  }
}

TEST_F(JobTableTest, BoardButtonsAndFinishPanelsComeFromTheTableUnderTheirOwnNames) {
  for (int n = 1; n <= kJobCount; ++n) {
    SCOPED_TRACE("job " + std::to_string(n));
    const std::string panel = n <= 5 ? "Canvas/MissionsPanel1/" : "Canvas/MissionsPanel2/";
    GameObject* button = Find(panel + "JobButton" + std::to_string(n));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ui && button->ui->actions.size() == 2);
    EXPECT_EQ(button->ui->actions[0].op, "GetMission" + std::to_string(n));
    EXPECT_EQ(button->ui->actions[1].target.get(), button->parent()) << "a job's button closes its own page";
    ASSERT_NE(button->GetComponent<JobButton>(), nullptr);
    EXPECT_EQ(button->GetComponent<JobButton>()->job, n);
    const std::string finish = "Canvas/FinishMission" + std::to_string(n) + "Panel";
    ASSERT_NE(Find(finish), nullptr);
    GameObject* doubler = Find(finish + "/DoubleReward" + std::to_string(n));
    ASSERT_NE(doubler, nullptr);
    EXPECT_EQ(doubler->ui->actions[0].op, "Mission" + std::to_string(n) + "Double");
    EXPECT_NE(Find(finish + "/CloseFinish" + std::to_string(n)), nullptr);
  }
}

// Every job's site is stamped from the one template at the place and angles its row gives, and
// its pickup lies over its bay by the road.
TEST_F(JobTableTest, EachSiteStandsWhereItsRowPutsItOverItsBay) {
  const Scene& scene = *engine->scene();
  for (const Job& job : JobTable(scene)) {
    SCOPED_TRACE(job.site);
    const GameObject* site = scene.FindTemplate(job.site);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->position(), job.position);
    const Euler angles = site->euler();
    EXPECT_NEAR(glm::distance(Vec3(angles.pitch, angles.heading, angles.roll), job.rotation), 0, 1e-3f);
    for (const char* part : {"Patient", "PatientIcon", "Pickup"}) EXPECT_NE(site->FindChild(part), nullptr) << part;
    const GameObject* bay = scene.FindByName("Bay_" + job.site);
    ASSERT_NE(bay, nullptr);
    const Vec3 pickup = site->FindChild("Pickup")->position();
    EXPECT_LT(glm::distance(Vec2(pickup.x, pickup.z), Vec2(bay->position().x, bay->position().z)), 2.5f);
  }
}

// A site's place and angles are three numbers each, read as given or refused by name; the board's
// pages hold whole job numbers in order.
TEST(JobTableRows, PlacesAnglesAndPagesAreCheckedByName) {
  Registry registry;
  RegisterJobTable(registry);
  Json good = Json::parse(std::ifstream(std::string(LL_DATA_DIR) + "/common/jobs.json"))["tables"]["jobs"][0];
  const struct {
    const char* key;
    Json value;
    const char* error;
  } jobs[] = {
      {"position", {1.5, 0, -2}, ""},
      {"rotation", {0, 90}, "row 1: \"rotation\": expected three numbers"},
      {"position", {0, "up", 0}, "row 1: \"position\": expected three numbers from -10000 to 10000"},
      {"position", {0, 0, 1e30}, "row 1: \"position\": expected three numbers from -10000 to 10000"},
  };
  for (const auto& c : jobs) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    Json row = good;
    row[c.key] = c.value;
    std::any read;
    EXPECT_EQ(registry.FindTable("jobs")->read(Json::array({row}), read), c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(std::any_cast<std::vector<Job>&>(read)[0].position, Vec3(1.5f, 0, -2));
    }
  }
  const struct {
    Json row;
    const char* error;
  } pages[] = {
      {{{"page", 2}, {"first", 6}, {"last", 10}}, ""},
      {{{"page", 1}, {"first", 6}, {"last", 5}}, "row 1: \"first\": a page's first job comes before its last"},
      {{{"page", 1}, {"first", 1}, {"last", 11}}, "row 1: \"last\": expected a whole number from 1 to 10"},
      {{{"page", 1}, {"first", 1}}, "row 1: \"last\": expected a whole number from 1 to 10"},
      {{{"page", 1}, {"first", 1}, {"last", 5}, {"size", 3}}, "row 1: unknown key \"size\""},
  };
  for (const auto& c : pages) {
    SCOPED_TRACE(c.row.dump());
    std::any read;
    EXPECT_EQ(registry.FindTable("boardPages")->read(Json::array({c.row}), read), c.error);
  }
}

// An open board names each job's place, its distance and its pay, and says which job runs.
TEST_F(JobTableTest, AnOpenBoardNamesPlaceDistanceAndPayAndTheRunningJob) {
  const Job& school = *FindJob(*engine->scene(), 4);
  // The caption rounds the distance, 418 becoming 420, and puts the label on a second line.
  EXPECT_EQ(JobButton::Caption(school, 418), "School, 420 m, 170$\n" + school.label);
  EXPECT_EQ(JobBoardStatus::Line(nullptr).find("Running"), std::string::npos);
  EXPECT_NE(JobBoardStatus::Line(&school).find("School"), std::string::npos);

  GameObject* panel = Find("Canvas/MissionsPanel1");
  panel->SetActive(true);
  engine->Frame(1.0f / 60);
  // A result of 0 from rfind at position 0 means the text starts with the place name.
  EXPECT_EQ(Find("Canvas/MissionsPanel1/JobButton4")->ui->text.rfind("School, ", 0), 0u);
  // Copied before the press, since the second opening may write the button's text again.
  const std::string caption = Find("Canvas/MissionsPanel1/JobButton4")->ui->text;
  EXPECT_NE(caption.find(" m, 170$"), std::string::npos);
  ASSERT_TRUE(engine->PressButton(*Find("Canvas/MissionsPanel1/JobButton4")));
  panel->SetActive(true);
  engine->Frame(1.0f / 60);
  // The board's distance is the one the guide then counts down from, not a guess across blocks.
  auto* guide = engine->scene()->FindFirstOfType<RouteGuide>();
  ASSERT_NE(guide, nullptr);
  // The caption dates from before the press and the distance from after it, so they agree only as
  // rounded text.
  EXPECT_EQ(caption, JobButton::Caption(school, guide->distance));
  EXPECT_EQ(Find("Canvas/MissionsPanel1/BoardStatus1")->ui->text, JobBoardStatus::Line(&school));
}

}  // namespace
}  // namespace ll
