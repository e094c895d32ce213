// The finish panel of every job in real windows, measured with the interface's own font: the
// title naming the place, the row of stars and the longest rating a delivery can earn stay inside
// their rectangles, so none runs over the line below it, and the stars stand at least twice as
// tall as the rating's letters.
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
  // `text` drawn in the element `name` at its smallest size, wrapped at its width, inside its
  // rectangle; returns its extent in pixels.
  ImVec2 ExpectFits(const nlohmann::json& dump, const std::string& name, const std::string& text) {
    const GameObject* object = engine_->scene()->FindByName(name);
    EXPECT_TRUE(object && object->ui) << name;
    if (!object || !object->ui) return {};
    const nlohmann::json* rect = nullptr;
    for (const auto& o : dump["objects"])
      if (o["name"] == name && o.contains("ui") && !o["ui"]["rect"].is_null()) rect = &o["ui"]["rect"];
    EXPECT_TRUE(rect) << name << " is not shown";
    if (!rect) return {};
    const float width = (*rect)[2], height = (*rect)[3];
    const Vec2 window{float(windowWidth_), float(windowHeight_)};
    const float pixels = TextPixels(float(object->ui->fontSize), UiScale(window));
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];  // the interface's font, loaded first
    const ImVec2 extent = font->CalcTextSizeA(pixels, FLT_MAX, width, text.c_str());
    EXPECT_LE(extent.x, width) << name << " \"" << text << "\"";
    EXPECT_LE(extent.y, height) << name << " \"" << text << "\" runs over its rectangle";
    return extent;
  }
};

}  // namespace

TEST_P(FinishPanelTest, TitleAndLongestRatingStayInsideTheirRectangles) {
  std::tie(windowWidth_, windowHeight_) = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  DeliveryRating longest{.mission = 1,
                         .stars = 1,
                         .seconds = 599,
                         .condition = 5,
                         .lostWaiting = 55,
                         .lostJolts = 20,
                         .lostCollisions = 20};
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
    // The stars stand out: in the usual window, at least twice the height of the rating's letters
    // (a small window keeps small text readable, which narrows the gap).
    const ImVec2 stars = ExpectFits(dump, "FinishStars" + n, JobRating::StarRow(5));
    const ImVec2 line = ImGui::GetIO().Fonts->Fonts[0]->CalcTextSizeA(
        TextPixels(float(engine_->scene()->FindByName("FinishRating" + n)->ui->fontSize),
                   UiScale({float(windowWidth_), float(windowHeight_)})),
        FLT_MAX, 0, "5 of 5 stars");
    if (windowWidth_ == int(kReferenceWidth)) {
      EXPECT_GE(stars.y, 2 * line.y) << "the stars of job " << n;
    }
    panel->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FinishPanelTest, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}));

}  // namespace ll
