// The renderer's GLSL, written once and given the version line of the context at hand: desktop
// OpenGL 3.3 core reads "#version 330 core", the phone's GLES 3.0 "#version 300 es".
#pragma once

#include <string>

namespace ll {

// Lit and ShadowDepth draw scene objects; Present puts a screen picture into the window,
// PresentMultisampled averages a multisampled one's samples on the way (desktop OpenGL only), and
// Upscale brings a picture drawn below the window's size up to it; Overlay lays a window-sized
// picture whose colours are weighted by their cover over boxes of the window, and
// PresentOverlaid and UpscaleOverlaid do what Present and Upscale do with that picture laid over.
enum class ShaderProgramKind {
  Lit,
  ShadowDepth,
  Present,
  PresentMultisampled,
  Upscale,
  Overlay,
  PresentOverlaid,
  UpscaleOverlaid
};

// What a lit program does beyond colour, sun, lamps and fog; one program for each combination.
enum LitFeatures : int {
  kLitTextured = 1,  // multiplies by the material's texture
  kLitShadowed = 2,  // looks the sun's shadow map up
  kLitLamps = 4,     // adds the nearest point and spot lights (for things within reach of one)
  kLitVariants = 8,
};

// The full text of one stage (vertex when `vertex`, else fragment) for one context kind; a lit
// program's `litFeatures` are LitFeatures bits.
std::string ShaderSource(ShaderProgramKind kind, bool vertex, bool es, int litFeatures = 0);

// Most point and spot lights a lit draw takes; the nearest to the camera win.
inline constexpr int kMaxPointLights = 4;

}  // namespace ll
