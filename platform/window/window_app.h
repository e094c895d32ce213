// The window backend: an SDL2 window with an OpenGL 3.3 core context, the GL renderer, the ImGui
// interface, input from the keyboard, game controllers, mouse and fingers, and sound. It runs the
// same Engine::Frame as the headless backend; only frame times, input and pixels differ.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/frame_governor.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/interface_layer.h"
#include "platform/window/sdl_input.h"
#include "platform/window/ui_painter.h"

namespace ll {

class Engine;
class SoundOutput;

struct WindowOptions {
  int width = 1280, height = 720;  // window points
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests and benchmarks: draw without showing the window
  bool sound = true;
  int scene = 0;           // build index to open on
  std::string dataDir;     // where textures are read from (the scene data folder)
  std::string screenshot;  // a PNG written after `frames` frames, then the run ends
  int frames = 1;
  float fixedFrameSeconds = 0;  // > 0: every frame counts this long (screenshots, tests)
  // Hears of each frame put on screen: the milliseconds since the one before it (the first: since
  // its own step began) and the render scale it was drawn at, in percent.
  std::function<void(double intervalMs, int scalePercent)> onPresented;
};

// An RGB picture read back from the window.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top
  // The pixel at (x, y) from the top left.
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

class GameWindow {
 public:
  explicit GameWindow(Engine& engine);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window, the context, the renderer, the interface and sound, and loads the scene.
  // Returns an error text, or "".
  std::string Open(const WindowOptions& options);
  // Runs one frame of `seconds` (events, engine frame, interface, present). False once the game
  // or the window asked to quit.
  bool Step(float seconds);
  // Runs until quit (or, with a screenshot asked for, until it is written). Returns the exit code.
  int Run();
  // While on, every frame's picture (interface included) is read back before it is shown.
  void KeepPictures(bool on) { keepPicture_ = on; }
  // The last frame's picture, when KeepPictures is on.
  const Picture& picture() const { return lastPicture_; }
  // Writes the last kept picture to a PNG; returns an error text, or "".
  std::string SaveScreenshot(const std::string& file) const;

  // The window's size in points (input and interface coordinates).
  Vec2 size() const;
  GlRenderer& renderer() { return *renderer_; }
  FrameGovernor& governor() { return governor_; }
  // Tests: every frame takes this many milliseconds longer, as a slower machine's would.
  void SetTestLoad(float ms) { testLoadMs_ = ms; }
  SDL_Window* sdlWindow() const { return window_; }
  Engine& engine() { return engine_; }
  SdlInput& input() { return input_; }
  const InterfacePainter& painter() const { return painter_; }

 private:
  Engine& engine_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool imgui_ = false;
  bool quit_ = false;
  std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
  std::unique_ptr<InterfaceLayer> interface_ = std::make_unique<InterfaceLayer>();
  SdlInput input_;
  InterfacePainter painter_;
  InterfacePainter::Result lastInterface_;
  std::vector<PixelBox> covered_;  // the interface's opaque parts this frame, kept between frames
  std::unique_ptr<SoundOutput> sound_;
  Picture lastPicture_;
  bool keepPicture_ = false;
  FrameGovernor governor_;
  float testLoadMs_ = 0;
  std::chrono::steady_clock::time_point lastPresented_;
  bool presented_ = false;
};

// Runs the game in a window until the player quits; the app's entry point for windowed play.
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace ll
