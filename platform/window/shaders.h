// The renderer's GLSL, written once and given the version line of the context at hand: desktop
// OpenGL 3.3 core reads "#version 330 core", the phone's GLES 3.0 "#version 300 es".
#pragma once

#include <string>

namespace ll {

enum class ShaderProgramKind { Lit, ShadowDepth };

// The full text of one stage (vertex when `vertex`, else fragment) for one context kind.
std::string ShaderSource(ShaderProgramKind kind, bool vertex, bool es);

// Most point lights a lit draw takes; the nearest to the camera win.
inline constexpr int kMaxPointLights = 4;

}  // namespace ll
