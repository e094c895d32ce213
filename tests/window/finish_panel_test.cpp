// The finish panel of every job in real windows, measured with the interface's own font: the
// title naming the place and the longest rating a delivery can earn stay inside their
// rectangles, so neither runs over the line below it.
#include <imgui.h>

#include <string>

#include "game/missions/job_rating.h"
#include "game/missions/patient_condition.h"
#include "platform/console/state_dump.h"
#include "platform/ui/ui_layout.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

class FinishPanelTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // `text` drawn in the element `name` at its smallest size, wrapped at its width, inside its rectangle.
  void ExpectFits(const nlohmann::json& dump, const std::string& name, const std::string& text) {
    const GameObject* object = engine_->scene()->FindByName(name);
    ASSERT_TRUE(object && object->ui) << name;
    const nlohmann::json* rect = nullptr;
    for (const auto& o : dump["objects"])
      if (o["name"] == name && o.contains("ui") && !o["ui"]["rect"].is_null()) rect = &o["ui"]["rect"];
    ASSERT_TRUE(rect) << name << " is not shown";
    const float width = (*rect)[2], height = (*rect)[3];
    const Vec2 window{float(windowWidth_), float(windowHeight_)};
    const float pixels = TextPixels(float(object->ui->fontSize), UiScale(window));
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];  // the interface's font, loaded first
    const ImVec2 extent = font->CalcTextSizeA(pixels, FLT_MAX, width, text.c_str());
    EXPECT_LE(extent.x, width) << name << " \"" << text << "\"";
    EXPECT_LE(extent.y, height) << name << " \"" << text << "\" runs over its rectangle";
  }
};

}  // namespace

TEST_P(FinishPanelTest, TitleAndLongestRatingStayInsideTheirRectangles) {
  std::tie(windowWidth_, windowHeight_) = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  DeliveryRating longest{.mission = 1, .stars = 1, .seconds = 599, .condition = 5,
                         .lostWaiting = 55, .lostJolts = 20, .lostCollisions = 20};
  for (int job = 1; job <= 10; ++job) {
    const std::string n = std::to_string(job);
    GameObject* panel = engine_->scene()->FindByName("FinishMission" + n + "Panel");
    ASSERT_TRUE(panel) << n;
    panel->SetActive(true);
    Frames(1);
    nlohmann::json dump = DumpState(*engine_);
    const GameObject* title = engine_->scene()->FindByName("FinishTitle" + n);
    ASSERT_TRUE(title && title->ui);
    ExpectFits(dump, "FinishTitle" + n, title->ui->text);
    ExpectFits(dump, "FinishRating" + n, JobRating::Summary(longest));
    panel->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FinishPanelTest, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}));

}  // namespace ll
