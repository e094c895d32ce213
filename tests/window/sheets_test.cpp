// One sheet at a time, in a window: the pause overlay, and each sheet opened above it (the options,
// their keys page, the city map), lies over what is beneath it so that no text of a lower sheet or
// of the driving screen is drawn inside the top one's rectangle, while every sheet beneath keeps
// its state (the pause overlay stays shown, the game stays paused). The map opened over a paused
// game is shown alone, without the minimap and the route's text; closing it brings the pause
// overlay back, and Resume takes the first tap however long the pause lasted.
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

bool Under(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

class SheetsTest : public WindowTest {
 protected:
  GameObject& Object(const std::string& path) {
    GameObject* o = engine_->scene()->FindByName(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  const PlacedElement* Placed(const GameObject& o) {
    for (const PlacedElement& e : LayOutInterface(*engine_->scene(), window_->size()))
      if (e.object == &o) placed_ = e, found_ = true;
    return found_ ? &placed_ : nullptr;
  }
  void ClickOn(const std::string& name) {
    found_ = false;
    const PlacedElement* e = Placed(Object(name));
    ASSERT_NE(e, nullptr) << name << " is not laid out";
    Click(e->rect.centre());
  }
  // The last frame drew no text of anything but `top` inside `top`'s rectangle.
  void ExpectOnlyItsOwnTextIn(const std::string& name) {
    GameObject& top = Object(name);
    found_ = false;
    const PlacedElement* sheet = Placed(top);
    ASSERT_NE(sheet, nullptr) << name << " is not shown";
    const UiRect area = sheet->rect;
    int own = 0;
    for (const auto& t : window_->painter().drawnTexts()) {
      const GameObject* o = t.object.get();
      if (Under(o, &top)) {
        ++own;
        continue;
      }
      EXPECT_FALSE(Overlap(t.rect, area))
          << "\"" << t.text << "\" of " << (o ? o->Path() : "?") << " shows through " << name;
    }
    EXPECT_GT(own, 0) << name << " drew no text of its own";
  }

  PlacedElement placed_{};
  bool found_ = false;
};

TEST_F(SheetsTest, EachSheetAboveThePauseOverlayHidesTheTextBeneathIt) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(10);
  // A delivered job's panel and the first drive's chooser lie beneath, shown as they were left.
  Object("FinishMission1Panel").SetActive(true);
  Object("ControlChooserPanel").SetActive(true);
  Frames(2);
  ExpectOnlyItsOwnTextIn("ControlChooserPanel");
  PushKey(SDLK_ESCAPE, true);
  Frames(1);
  PushKey(SDLK_ESCAPE, false);
  Frames(2);
  ASSERT_EQ(engine_->timeScale(), 0);
  ExpectOnlyItsOwnTextIn("PauseOverlay");
  ClickOn("PauseOptionsButton");
  Frames(2);
  ExpectOnlyItsOwnTextIn("OptionsPanel");
  ClickOn("KeysButton");
  Frames(2);
  ExpectOnlyItsOwnTextIn("KeysPanel");
  QuickKeyTap(SDLK_m);
  Frames(2);
  ExpectOnlyItsOwnTextIn("CityMapSheet");
  // Nothing beneath was closed: every sheet is as it was, the game still paused.
  for (const char* below : {"KeysPanel", "OptionsPanel", "PauseOverlay", "ControlChooserPanel", "FinishMission1Panel"})
    EXPECT_TRUE(Object(below).activeInHierarchy()) << below;
  EXPECT_EQ(engine_->timeScale(), 0);
}

TEST_F(SheetsTest, TheMapOverAPausedGameIsShownAloneAndResumeTakesTheFirstTap) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(10);
  ASSERT_NE(window_->renderer().PictureTexture("minimap"), 0u);
  ClickOn("PauseButton");
  ASSERT_EQ(engine_->timeScale(), 0);
  ClickOn("PauseMapButton");
  Frames(3);
  EXPECT_TRUE(Object("CityMapSheet").activeInHierarchy());
  EXPECT_EQ(Object("CityMapTitle").ui->text, "City map: the game is paused");
  EXPECT_NE(window_->renderer().PictureTexture("citymap"), 0u) << "the map's picture is drawn";
  EXPECT_EQ(window_->renderer().PictureTexture("minimap"), 0u) << "the minimap is off while the map is open";
  // Alone: no text but the map's own is drawn anywhere on the screen.
  for (const auto& t : window_->painter().drawnTexts())
    EXPECT_TRUE(Under(t.object.get(), &Object("CityMapSheet"))) << "\"" << t.text << "\" shows with the map";
  EXPECT_TRUE(Object("PauseOverlay").activeInHierarchy());
  EXPECT_EQ(engine_->timeScale(), 0);

  // Closed, the pause overlay is there again, and a long pause later the first tap on Resume
  // resumes.
  ClickOn("CloseMapButton");
  Frames(2);
  EXPECT_FALSE(Object("CityMapSheet").activeInHierarchy());
  ExpectOnlyItsOwnTextIn("PauseOverlay");
  for (int i = 0; i < 120; ++i) window_->Step(0.5f);
  ClickOn("PauseResumeButton");
  EXPECT_EQ(engine_->timeScale(), 1);
  EXPECT_FALSE(Object("PauseOverlay").activeInHierarchy());
  Frames(3);
  EXPECT_NE(window_->renderer().PictureTexture("minimap"), 0u) << "the minimap is back";
}

}  // namespace ll
