// Smoothing the frame time and drawing its label.
#include "game/garage/fps_display.h"

#include <cmath>
#include <cstdio>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void FPSDisplay::Start() { engine().SetTargetFrameRate(kTargetFrameRate); }

void FPSDisplay::Update() { deltaTime += (engine().time().unscaledDeltaTime - deltaTime) * kSmoothing; }

std::string FPSDisplay::Label(float seconds) {
  // Before the first measured frame there is no rate to show; 0 rather than an endless one.
  long fps = seconds > 0 ? std::lround(1.0 / seconds) : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%ld fps)", double(seconds) * 1000.0, fps);
  return text;
}

void FPSDisplay::OnGUI(Gui& gui) {
  const int screenWidth = int(gui.screenSize.x);
  const int screenHeight = int(gui.screenSize.y);
  const int fontSize = screenHeight * kHeightPercent / 100;
  gui.DrawLabel(Vec4(0, 0, screenWidth, fontSize), Label(deltaTime), fontSize, kTextColor);
}

void FPSDisplay::Register(Registry& registry) {
  registry.Add<FPSDisplay>("FPSDisplay").Field("deltaTime", &FPSDisplay::deltaTime);
}

}  // namespace ll
