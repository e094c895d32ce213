// The game's scenes drawn in a real window: pictures that show the scene, the player's vehicle
// where it stands, and the quality levels.
#include <cmath>
#include <set>

#include "platform/core/scene.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

// How many distinct colours (quantised) the picture holds: a blank or uniform frame has one.
size_t DistinctColours(const Picture& p) {
  std::set<int> seen;
  for (int y = 0; y < p.height; y += 4)
    for (int x = 0; x < p.width; x += 4) {
      const uint8_t* c = p.At(x, y);
      seen.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
    }
  return seen.size();
}

// A camera on the screen when the scene brings none of its own: behind and above `target`.
GameObject* ScreenCamera(Scene& scene, Vec3 target) {
  for (auto& o : scene.objects())
    if (o->camera && o->camera->enabled && o->camera->target == "screen" && o->activeInHierarchy()) return o.get();
  GameObject* cam = scene.CreateObject("TestCamera");
  cam->camera = Camera{};
  cam->SetPosition(target + Vec3(0, 6, -12));
  cam->LookAt(target);
  return cam;
}

}  // namespace

TEST_F(WindowTest, MenuSceneDrawsAPictureNotAPlainFill) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  if (Scene* s = engine_->scene()) ScreenCamera(*s, Vec3(0));
  Frames(10);
  EXPECT_GT(DistinctColours(picture()), 8u);
}

TEST_F(WindowTest, DrivingSceneShowsTheVehicleBodyColourAroundTheSpawnPoint) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 3); }));
  Scene& scene = *engine_->scene();
  Frames(2);
  GameObject* vehicle = scene.FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  GameObject* cam = ScreenCamera(scene, vehicle->position());
  Frames(20);
  const Picture& p = picture();
  EXPECT_GT(DistinctColours(p), 8u);
  // The Sprinter's yellow body: red and green well above blue, in sun or in shade.
  Vec2 at = ToScreen(*cam->camera, vehicle->position() + Vec3(0, 1, 0), window_->size());
  int yellow = 0;
  for (int dy = -40; dy <= 40; dy += 2)
    for (int dx = -40; dx <= 40; dx += 2) {
      int x = int(at.x) + dx, y = int(at.y) + dy;
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const uint8_t* c = p.At(x, y);
      if (c[0] > 60 && c[1] > 50 && c[2] * 2 < c[1] && c[2] * 2 < c[0]) ++yellow;
    }
  EXPECT_GT(yellow, 20) << "around (" << at.x << ", " << at.y << ")";
}

}  // namespace ll

namespace ll {

TEST_F(WindowTest, ArrowKeyOrWDrivesTheVehicleForward) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(5);
  GameObject* vehicle = engine_->scene()->FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  Vec3 start = vehicle->position();
  PushKey(SDLK_w, true);
  Frames(120);
  PushKey(SDLK_w, false);
  Frames(1);
  EXPECT_GT(glm::length(vehicle->position() - start), 2.0f);
  EXPECT_FALSE(engine_->input().Held("W"));
}

// The shaders are kept to what GLES 3.0 accepts: build them in a GLES 3.0 context too.
TEST(GlesShaders, TheRendererBuildsInAGles3Context) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* w = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  ASSERT_NE(ctx, nullptr) << SDL_GetError();
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
  Log log;
  log.SetEcho(false);
  {
    GlRenderer renderer;
    EXPECT_EQ(renderer.Init(LL_DATA_DIR, &log, true), "");
    InterfaceLayer interface;
    EXPECT_EQ(interface.Init(true, &log), "");
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_GL_ResetAttributes();
  SDL_Quit();
}

}  // namespace ll
