// Building one of the renderer's programs from its GLSL for the context at hand.
#pragma once

#include "platform/window/gl_api.h"
#include "platform/window/shaders.h"

namespace ll {

class Log;

// The linked program of that kind (a lit one with `litFeatures`), or 0 with the compiler's or
// linker's message in `log`.
GLuint CompileProgram(ShaderProgramKind kind, int litFeatures, bool es, Log* log);

}  // namespace ll
