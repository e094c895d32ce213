// The cargo loop with parts of the scene missing or empty: nothing happens that could lock the
// delivery up or lose a piece the player has carried, and the game keeps running.
#include <map>
#include <vector>

#include "game/cargo/activate_arrow.h"
#include "game/cargo/arrow_look_at.h"
#include "game/cargo/load_finish.h"
#include "game/cargo/load_in_truck.h"
#include "game/cargo/load_west.h"
#include "tests/city/city_scene_fixture.h"

namespace ll {
namespace {

class CargoEdgesTest : public CitySceneTest {};

// Five load icons with the given LoadWest fields on the first, and one unload point.
std::string LoadPoints(const std::string& unloadIcons) {
  std::string s;
  // Each icon carries its own component naming all five icons, so a test can start a load from
  // whichever it likes. `unloadIcons` is pasted between the brackets: quoted names with commas, or
  // nothing for an empty list.
  for (const char* where : {"East", "Center", "West", "North", "South"}) {
    if (!s.empty()) s += ", ";
    s += std::string(R"({"name": "LoadIcon_)") + where +
         R"(", "components": [{"type": "LoadWest", "fields": {"UnloadIcons": [)" + unloadIcons +
         R"(], "LoadIcon_East": "LoadIcon_East", "LoadIcon_Center": "LoadIcon_Center", "LoadIcon_West": "LoadIcon_West",
         "LoadIcon_North": "LoadIcon_North", "LoadIcon_South": "LoadIcon_South"}}]})";
  }
  // The text ends without a comma, so whatever a test appends must begin with one.
  return s + R"(, {"name": "Truck"})";
}

TEST_F(CargoEdgesTest, EachOfFiveUnloadPointsIsChosenAboutOneTimeInFive) {
  std::string points;
  // The points start inactive, so one found by tag after a load is the one that load switched on.
  for (const char* where : {"East", "Center", "West", "North", "South"})
    points += std::string(R"(, {"name": "Unload)") + where + R"(", "tag": "Unload", "active": false})";
  Load(LoadPoints(R"("UnloadEast", "UnloadCenter", "UnloadWest", "UnloadNorth", "UnloadSouth")") + points);
  constexpr int kLoads = 5000;
  std::map<std::string, int> chosen;
  auto& load = *Object("LoadIcon_South").GetComponent<LoadWest>();
  for (int i = 0; i < kLoads; ++i) {
    // A load switches the load icons off, so this one is switched back on before it is used again.
    Object("LoadIcon_South").SetActive(true);
    load.OnTriggerEnter(Object("Truck"));
    std::vector<GameObject*> shown = engine_->scene()->FindAllWithTag("Unload");
    ASSERT_EQ(shown.size(), 1u) << "one unload point per load";
    ++chosen[shown[0]->name];
    // The chosen point is hidden again; otherwise the next round would find two and fail the check
    // for one.
    shown[0]->SetActive(false);
  }
  // A point that was never chosen has no entry in the map, and the loop below would pass over it.
  // The tolerance there comes from the square root of 5000 * 0.2 * 0.8, about 28.3, times 4.5, or
  // about 127.
  ASSERT_EQ(chosen.size(), 5u);
  // 1000 expected each; 4.5 standard deviations either side.
  for (auto& [name, n] : chosen) EXPECT_NEAR(n, kLoads / 5, 130) << name;
}

TEST_F(CargoEdgesTest, NoUnloadPointsToChooseFromLeavesTheLoadPointsReady) {
  Load(LoadPoints("") + R"(, {"name": "UnloadEast", "tag": "Unload", "active": false})");
  // "UnloadEast" exists in the scene but is not in the list, so there is nothing to choose. Hiding
  // the load icons all the same would leave the player with neither a place to load nor one to
  // unload.
  Object("LoadIcon_East").GetComponent<LoadWest>()->OnTriggerEnter(Object("Truck"));
  for (const char* icon : {"LoadIcon_East", "LoadIcon_Center", "LoadIcon_West", "LoadIcon_North", "LoadIcon_South"})
    EXPECT_TRUE(Object(icon).activeInHierarchy()) << icon;
}

TEST_F(CargoEdgesTest, LoadingWithNoTruckNoArrowAndNoCargoStillStartsTheDelivery) {
  Load(
      LoadPoints(R"("UnloadEast")") +
      R"(, {"name": "UnloadEast", "tag": "Unload", "active": false}, {"name": "Loader", "components": [{"type": "LoadInTruck", "fields": {"SpawnPoint": "Truck"}}]})");
  Object("LoadIcon_West").GetComponent<LoadWest>()->OnTriggerEnter(Object("Truck"));
  EXPECT_TRUE(Object("UnloadEast").activeInHierarchy());
  EXPECT_FALSE(Object("LoadIcon_West").activeInHierarchy());
  EXPECT_FALSE(Object("LoadIcon_Center").activeInHierarchy());
  // The truck is the loader's spawn point, so a loaded piece would appear among its children.
  EXPECT_TRUE(Object("Truck").children().empty()) << "an empty cargo list loads nothing";
}

TEST_F(CargoEdgesTest, TheArrowWithNoTargetKeepsItsHeading) {
  Load(R"({"name": "Switch", "components": [{"type": "ActivateArrow", "fields": {"Arrow": "Arrow"}}]},
          {"name": "Arrow", "active": false, "euler": [0, 40, 0], "components": [{"type": "ArrowLookAt"}]})");
  Component<ActivateArrow>("Switch").ActivateArrowObj();
  EXPECT_TRUE(Object("Arrow").activeInHierarchy());
  // Switching the arrow on found no target to give it, and the half second that follows must cope
  // with the empty reference on every update.
  EXPECT_FALSE(Component<ArrowLookAt>("Arrow").LoadIcon);
  Run(0.5);
  EXPECT_NEAR(Object("Arrow").euler().heading, 40, 1e-3f);
}

TEST_F(CargoEdgesTest, APieceAtAnUnloadPointWithNoWalletStaysAboardUnpaid) {
  Load(R"({"name": "Piece", "components": [{"type": "LoadFinish"}]}, {"name": "UnloadEast", "tag": "Unload"})");
  Component<LoadFinish>("Piece").OnTriggerEnter(Object("UnloadEast"));
  // The frame gives a removal that is put off until later the chance to happen before the piece is
  // looked for.
  engine_->Frame(kFrame);
  EXPECT_NE(engine_->scene()->FindByName("Piece"), nullptr);
}

TEST_F(CargoEdgesTest, APieceIsTurnedLikeTheLoaderAndRidesOnTheSpawnPoint) {
  // The loader faces 90 and the truck 30, so the heading checked at the end shows which of them
  // the piece was turned by.
  Load(R"({"name": "Loader", "euler": [0, 90, 0], "components": [{"type": "LoadInTruck",
             "fields": {"Cargo": ["Box"], "SpawnPoint": "Truck/Spawn"}}]},
          {"name": "Truck", "position": [5, 0, 5], "euler": [0, 30, 0], "children": [{"name": "Spawn", "position": [0, 2, -1]}]})",
       R"({"name": "Box", "tag": "Cargo", "components": [{"type": "LoadFinish"}, {"type": "DestroyObject"}]})");
  Component<LoadInTruck>("Loader").Load();
  GameObject& spawn = Object("Spawn");
  ASSERT_EQ(spawn.children().size(), 1u);
  GameObject& piece = *spawn.children()[0];
  EXPECT_LT(glm::distance(piece.position(), spawn.position()), 1e-4f);
  EXPECT_NEAR(piece.euler().heading, 90, 1e-3f) << "the loader's rotation, not the spawn point's";
}

}  // namespace
}  // namespace ll
