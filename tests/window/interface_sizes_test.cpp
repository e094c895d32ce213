// The interface in real windows from the smallest to a large one, and a phone held upright, read
// back through the state dump's rectangles as QA scripts read them: with the banner up, no two
// shown buttons or sliders overlap and none enters the banner's strip, in the driving scene with
// the options closed and open, and in the garage; and every shown label stays inside its box.
#include <imgui.h>

#include <string>
#include <vector>

#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "game/shift/shift.h"
#include "platform/console/state_dump.h"
#include "platform/core/scene.h"
#include "platform/core/ui_parts.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/paint_context.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

struct Shown {
  std::string path;
  float x, y, w, h;
};

// The shown buttons and sliders under `under` (a path prefix), by the dump's rectangles.
std::vector<Shown> Controls(const nlohmann::json& dump, const std::string& under) {
  std::vector<Shown> out;
  for (const auto& o : dump["objects"]) {
    if (!o.contains("ui") || o["ui"]["rect"].is_null()) continue;
    const std::string kind = o["ui"]["kind"];
    const std::string path = o["path"];
    if ((kind != "button" && kind != "slider") || path.rfind(under, 0) != 0) continue;
    const auto& r = o["ui"]["rect"];
    out.push_back({path, r[0], r[1], r[2], r[3]});
  }
  return out;
}

bool Overlap(const Shown& a, const Shown& b) {
  return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

void ExpectClearLayout(const nlohmann::json& dump, const std::string& under, const std::string& what) {
  ASSERT_FALSE(dump["ads"]["bannerRect"].is_null()) << what << ": the banner is not up";
  const auto& banner = dump["ads"]["bannerRect"];
  const float stripBottom = float(banner[1]) + float(banner[3]);
  std::vector<Shown> controls = Controls(dump, under);
  ASSERT_FALSE(controls.empty()) << what;
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_GE(controls[i].y, stripBottom) << what << ": " << controls[i].path << " enters the banner's strip";
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(controls[i], controls[j]))
          << what << ": " << controls[i].path << " overlaps " << controls[j].path;
  }
}

class InterfaceSizesTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Every shown label under `under` (a path prefix) stays inside its box at the size it is drawn
  // at, with the window's own font: a label that wraps past its box spills onto its neighbours.
  void ExpectTextInsideItsBox(const std::string& under, const std::string& what) {
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const Vec2 window{float(windowWidth_), float(windowHeight_)};
    for (const PlacedElement& placed : LayOutInterface(*engine_->scene(), window)) {
      const UiElement& ui = *placed.object->ui;
      const std::string path = placed.object->Path();
      if (ui.text.empty() || path.rfind(under, 0) != 0 || (ui.kind != UiKind::Button && ui.kind != UiKind::Text))
        continue;
      const FittedText fitted = FitTextIn(font, placed.rect, ui.text, ui.fontSize, window);
      EXPECT_TRUE(fitted.extent.x <= placed.rect.width + 0.5f && fitted.extent.y <= placed.rect.height + 0.5f)
          << what << ": \"" << ui.text << "\" of " << path << " takes " << fitted.extent.x << "x" << fitted.extent.y
          << " px in a box of " << placed.rect.width << "x" << placed.rect.height;
    }
  }
};

}  // namespace

TEST_P(InterfaceSizesTest, ShownControlsKeepApartAndOutOfTheBannersStrip) {
  std::tie(windowWidth_, windowHeight_) = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  ASSERT_TRUE(FramesUntil(5, [&] { return !DumpState(*engine_)["ads"]["bannerRect"].is_null(); }));
  Frames(2);
  ExpectClearLayout(DumpState(*engine_), "Canvas", "driving");
  ExpectTextInsideItsBox("Canvas", "driving");
  // The open options are a sheet over the drive: their own controls keep apart.
  engine_->scene()->FindByName("OptionsPanel")->SetActive(true);
  Frames(2);
  ExpectClearLayout(DumpState(*engine_), "Canvas/OptionsPanel", "options");
  ExpectTextInsideItsBox("Canvas/OptionsPanel", "options");

  engine_->LoadScene(0);
  Frames(3);
  ASSERT_TRUE(FramesUntil(5, [&] { return !DumpState(*engine_)["ads"]["bannerRect"].is_null(); }));
  // A new player's garage also offers the one-time gift, with its line below.
  engine_->scene()->FindByName("FreeCashButton")->SetActive(true);
  Frames(1);
  ExpectClearLayout(DumpState(*engine_), "Canvas", "garage");
  ExpectTextInsideItsBox("Canvas", "garage");
}

// The patient's condition line, the board's and a call's, with its longest word and the warning
// under it: each stays on one line inside its box.
TEST_P(InterfaceSizesTest, ConditionLinesStayOnOneLineInTheirBoxes) {
  std::tie(windowWidth_, windowHeight_) = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  const Scene& scene = *engine_->scene();
  const auto* shift = scene.FindFirstOfType<Shift>();
  ASSERT_TRUE(shift && BoardPatient(scene));
  // 74 % is "weakening", the longest word; falling this fast shows the warning within a few frames.
  for (PatientCondition* patient : {BoardPatient(scene), shift->gameObject()->GetComponent<PatientCondition>()})
    patient->BeginCall(74, 600);
  Frames(10);
  for (const char* line : {"Canvas/ConditionText", "Canvas/CallConditionText"}) {
    const GameObject* text = scene.FindByPath(line);
    ASSERT_TRUE(text && text->activeSelf() && text->ui) << line;
    EXPECT_NE(text->ui->text.find("weakening"), std::string::npos) << text->ui->text;
    ExpectTextInsideItsBox(line, "condition");
  }
  for (const char* warning : {"Canvas/ConditionWarning", "Canvas/CallConditionWarning"}) {
    ASSERT_TRUE(scene.FindByPath(warning)->activeSelf()) << warning;
    ExpectTextInsideItsBox(warning, "condition");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, InterfaceSizesTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 720},
                                           std::pair{2560, 1440}, std::pair{720, 1280}));

}  // namespace ll
