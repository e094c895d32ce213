// The way there as a player sees it: a blue line on the road ahead of the vehicle, a blue band on
// the minimap; the band sits in the map layer, which only the map cameras draw.
#include "game/driving/route_guide.h"
#include "platform/core/scene.h"
#include "platform/window/ui_painter.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

bool RouteBlue(const uint8_t* c) { return c[2] > 150 && c[2] > c[0] + 80 && c[1] + 10 < c[2] + 60; }

// Route-blue pixels in the picture's rectangle (window pixels).
int BlueIn(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) n += RouteBlue(p.At(x, y));
  return n;
}

}  // namespace

TEST_F(WindowTest, TheRouteShowsOnTheRoadAndTheMinimapAndTheMapLayerOnlyOnTheMaps) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Scene& scene = *engine_->scene();
  Frames(5);
  ASSERT_TRUE(engine_->CallOperation(*scene.FindByPath("Missions"), "GetMission4"));
  Frames(10);
  const Picture& p = picture();
  // The road ahead: the middle of the picture below the mirror, above the dashboard.
  const int roadX0 = p.width / 4, roadX1 = p.width * 3 / 4, roadY0 = p.height * 3 / 10, roadY1 = p.height * 8 / 10;
  const int onRoad = BlueIn(p, roadX0, roadY0, roadX1, roadY1);
  EXPECT_GT(onRoad, 300);
  // The minimap, where the interface shows it (the reference layout is the window's size).
  const float mapX = kMinimapOffset.x - kMinimapSize.x / 2, mapY = p.height / 2.0f + kMinimapOffset.y - kMinimapSize.y / 2;
  EXPECT_GT(BlueIn(p, int(mapX), int(mapY), int(mapX + kMinimapSize.x), int(mapY + kMinimapSize.y)), 100);

  // The band's material on a wall right in front of the screen camera: drawn there only when the
  // wall is in the world layer.
  GameObject* route = scene.FindByPath("RouteMapLine");
  ASSERT_TRUE(route && route->renderer);
  GameObject* camera = nullptr;
  for (auto& o : scene.objects())
    if (o->camera && o->camera->enabled && o->camera->target == "screen" && o->activeInHierarchy()) camera = o.get();
  ASSERT_NE(camera, nullptr);
  GameObject* wall = scene.CreateObject("TestWall");
  wall->renderer = MeshRenderer{};
  wall->renderer->size = Vec3(40, 40, 0.1f);
  wall->renderer->material = route->renderer->material;
  wall->renderer->layer = kMapLayer;
  for (int layer : {kMapLayer, kWorldLayer}) {
    SCOPED_TRACE(layer == kMapLayer ? "map layer" : "world layer");
    wall->renderer->layer = layer;
    for (int i = 0; i < 3; ++i) {  // the camera follows the vehicle: the wall stays in front of it
      wall->SetPosition(camera->position() + camera->forward() * 4.0f);
      wall->SetRotation(camera->rotation());
      Frames(1);
    }
    int blue = BlueIn(picture(), roadX0, roadY0, roadX1, roadY1);
    if (layer == kMapLayer) EXPECT_LT(blue, onRoad + 2000);
    else EXPECT_GT(blue, (roadX1 - roadX0) * (roadY1 - roadY0) / 2);
  }
}

}  // namespace ll
