// The windowed game. Index: opening (SDL, context, ImGui, renderer, sound, first scene); one frame
// (events, input, engine frame with its cameras, interface, present); screenshots; the run loop.
#include "platform/window/window_app.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/window/sound_output.h"

namespace ll {

namespace {

// A frame longer than this is counted as this long, so a stall does not fling the vehicle.
constexpr float kMaxFrameSeconds = 0.1f;

void ToggleFullscreen(SDL_Window* window) {
  bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Hands the window's events to the interface and the input; false once the window asked to close.
bool PollEvents(SDL_Window* window, Vec2 windowSize, SdlInput& input) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
      ToggleFullscreen(window);
    input.Handle(e, windowSize);
  }
  return open;
}

// What the renderer may spend on the next frame: the player's fixed scale, or the governor's.
RenderBudget BudgetFor(int fixedScale, FrameGovernor& governor) {
  if (fixedScale < kMinRenderScale || fixedScale > kMaxRenderScale) return governor.budget();
  governor.Reset();  // a fixed choice spends all the level allows; automatic starts afresh from it
  RenderBudget b;
  b.scale = float(fixedScale) / 100.0f;
  return b;
}

// The interface's opaque parts in whole drawable pixels, each pixel wholly inside.
void ToDrawablePixels(const std::vector<UiRect>& rects, Vec2 windowSize, int dw, int dh, std::vector<PixelBox>& out) {
  out.clear();
  const float sx = windowSize.x > 0 ? float(dw) / windowSize.x : 1,
              sy = windowSize.y > 0 ? float(dh) / windowSize.y : 1;
  for (const UiRect& r : rects) {
    const int x0 = int(std::ceil(r.x * sx)), y0 = int(std::ceil(r.y * sy));
    out.push_back({x0, y0, int(std::floor((r.x + r.width) * sx)) - x0, int(std::floor((r.y + r.height) * sy)) - y0});
  }
}

// The window's picture as it is about to be shown, rows from the top.
void ReadWindowPicture(SDL_Window* window, Picture& p) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  p.width = w, p.height = h;
  std::vector<uint8_t> bottomUp(size_t(w) * size_t(h) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  p.rgb.resize(bottomUp.size());
  const size_t row = size_t(w) * 3;
  for (int y = 0; y < h; ++y) std::copy_n(&bottomUp[size_t(h - 1 - y) * row], row, &p.rgb[size_t(y) * row]);
}

}  // namespace

GameWindow::GameWindow(Engine& engine) : engine_(engine) {}

GameWindow::~GameWindow() {
  engine_.SetRenderBackend(nullptr);
  engine_.onInput = nullptr;
  sound_.reset();
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  interface_.reset();  // their GL objects go while the context still stands
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  input_.CloseDevices();
  SDL_Quit();
}

std::string GameWindow::Open(const WindowOptions& options) {
  options_ = options;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The tap that brings the window back after the player was away (a long pause: the game on
  // hold, another window in front) is a tap like any other, so Resume takes the first one.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    return std::string("cannot start SDL video: ") + SDL_GetError();
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) input_.OpenDevices();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Lifeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                             flags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
  SDL_GL_MakeCurrent(window_, context_);
  // Some servers hand back an older or indirect context despite the request: check what came.
  int major = 0, minor = 0;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 33)
    return std::string("the OpenGL context is \"") + (version ? version : "unknown") + "\", not 3.3 or later";
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  if (std::string e = renderer_->Init(options.dataDir, &engine_.log(), false); !e.empty()) return e;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the layout is the scene's, nothing to remember
  ImGui::StyleColorsDark();
  painter_.LoadFont();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  imgui_ = true;
  if (std::string e = interface_->Init(false, &engine_.log()); !e.empty()) return e;

  if (options.sound) {
    sound_ = std::make_unique<SoundOutput>();
    if (std::string e = sound_->Open(); !e.empty()) {
      engine_.log().Warning(e + "; playing without sound");
      sound_.reset();
    }
  }
  painter_.onClick = [this] {
    if (sound_) sound_->mixer().Click();
  };
  engine_.SetRenderBackend(renderer_.get());
  engine_.onInput = [this] {
    input_.Apply(engine_.input(), painter_.onScreen(), lastInterface_.pointerTaken, lastInterface_.adCovers,
                 engine_.time().unscaledDeltaTime);
  };
  if (!engine_.LoadSceneNow(options.scene))
    return "the scene of build index " + std::to_string(options.scene) + " did not load";
  return "";
}

Vec2 GameWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

bool GameWindow::Step(float seconds) {
  auto start = std::chrono::steady_clock::now();
  if (!PollEvents(window_, size(), input_)) quit_ = true;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  renderer_->BeginFrame(dw, dh, engine_.qualityLevel(), BudgetFor(engine_.renderScale(), governor_));
  if (Scene* s = engine_.scene()) renderer_->FitCameras(*s);
  engine_.Frame(std::clamp(seconds, 0.0f, kMaxFrameSeconds));
  // The cameras' pictures rasterise on the driver's threads while the interface is laid out.
  glFlush();

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const Vec2 windowSize = size();
  lastInterface_ = painter_.Draw(engine_, *renderer_, input_, windowSize);
  input_.EndFrame();
  ImGui::Render();
  ToDrawablePixels(painter_.opaque(), windowSize, dw, dh, covered_);
  // The interface's pieces, the still ones from the picture kept of them (laid over the screen
  // picture as it goes into the window, where it can be); then the ad overlay.
  interface_->Prepare(painter_.pieces(), *ImGui::GetDrawData());
  renderer_->CoverWithInterface(covered_, interface_->picture(), &interface_->cover());
  const bool laid = renderer_->EndFrame();
  glViewport(0, 0, dw, dh);
  interface_->Draw(painter_.pieces(), *ImGui::GetDrawData(), laid);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  renderer_->StageDone("interface");
  if (keepPicture_) ReadWindowPicture(window_, lastPicture_);
  if (testLoadMs_ > 0) std::this_thread::sleep_for(std::chrono::duration<float, std::milli>(testLoadMs_));
  if (options_.vsync) glFinish();  // the work is done here; the swap may wait for the display
  auto worked = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(window_);
  auto presented = std::chrono::steady_clock::now();
  if (!options_.vsync) worked = presented;
  if (options_.onPresented) {
    auto since = presented_ ? lastPresented_ : start;
    options_.onPresented(std::chrono::duration<double, std::milli>(presented - since).count(),
                         int(std::lround(renderer_->renderScale() * 100)));
  }
  lastPresented_ = presented;
  presented_ = true;
  governor_.AddFrame(std::chrono::duration<float, std::milli>(worked - start).count());
  if (sound_) sound_->Update(engine_);
  return !quit_ && !engine_.quitRequested();
}

std::string GameWindow::SaveScreenshot(const std::string& file) const {
  const Picture& p = lastPicture_;
  if (p.rgb.empty()) return "no picture has been kept to write";
  if (!stbi_write_png(file.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3)) return "cannot write " + file;
  return "";
}

int GameWindow::Run() {
  bool shooting = !options_.screenshot.empty();
  if (shooting) KeepPictures(true);
  auto last = std::chrono::steady_clock::now();
  for (int frame = 1;; ++frame) {
    auto now = std::chrono::steady_clock::now();
    float seconds =
        options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds : std::chrono::duration<float>(now - last).count();
    last = now;
    bool go = Step(seconds);
    if (shooting && frame >= options_.frames) {
      std::string e = SaveScreenshot(options_.screenshot);
      if (!e.empty()) {
        engine_.log().Error(e);
        return 1;
      }
      return 0;
    }
    if (!go) return 0;
  }
}

// Exit code 2 means the window did not open; Run gives 1 for a screenshot that could not be
// written and 0 otherwise. The window is local, so on either return its destructor detaches it
// from the engine.
int RunWindowed(Engine& engine, const WindowOptions& options) {
  GameWindow window(engine);
  if (std::string e = window.Open(options); !e.empty()) {
    engine.log().Error(e);
    return 2;
  }
  return window.Run();
}

}  // namespace ll
