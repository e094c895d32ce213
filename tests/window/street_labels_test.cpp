// The city map's street names in a window: every road's name is drawn on the map's picture,
// the north-south ones turned to read upwards, and no two names cover each other.
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "tests/window/window_fixture.h"

namespace ll {
namespace {

class StreetLabelsTest : public WindowTest {};

TEST_F(StreetLabelsTest, EveryRoadsNameIsOnTheMapClearOfTheOthers) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(10);
  QuickKeyTap(SDLK_m);
  Frames(3);
  const GameObject* picture = engine_->scene()->FindByPath("Canvas/CityMapSheet/CityMapPicture");
  ASSERT_NE(picture, nullptr);
  UiRect area{};
  for (const PlacedElement& e : LayOutInterface(*engine_->scene(), window_->size()))
    if (e.object == picture) area = e.rect;
  ASSERT_GT(area.width, 0) << "the map is open";

  const char* names[] = {"Orchard Road", "Mill Lane",   "High Street", "Station Road", "Harbour Road",
                         "Stadium Way",  "School Road", "King Street", "Park Road",    "Market Street"};
  std::vector<UiRect> drawn;
  for (const char* name : names) {
    const InterfacePainter::DrawnText* found = nullptr;
    for (const auto& t : window_->painter().drawnTexts())
      if (t.text == name) found = &t;
    ASSERT_NE(found, nullptr) << name << " is not drawn";
    const UiRect& r = found->rect;
    EXPECT_TRUE(r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
                r.y + r.height <= area.y + area.height)
        << name << " lies off the map";
    EXPECT_EQ(found->object->ui->angle != 0, r.height > r.width) << name << " is turned the way its road runs";
    for (const UiRect& other : drawn) EXPECT_FALSE(Overlap(r, other)) << name << " covers another name";
    drawn.push_back(r);
  }
}

}  // namespace
}  // namespace ll
