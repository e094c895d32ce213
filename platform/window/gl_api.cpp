// Fetching the OpenGL entry points through SDL, which knows the context's own loader.
#include "platform/window/gl_api.h"

#include <SDL.h>

namespace ll::gl {

#define LL_GL_DEFINE(ret, name, params) name##_fn name = nullptr;
LL_GL_FUNCTIONS(LL_GL_DEFINE)
LL_GL_DESKTOP_FUNCTIONS(LL_GL_DEFINE)
#undef LL_GL_DEFINE

std::string Load() {
#define LL_GL_FETCH(ret, fn, params)                                           \
  fn = reinterpret_cast<fn##_fn>(SDL_GL_GetProcAddress("gl" #fn));                  \
  if (!fn) return "gl" #fn;
  LL_GL_FUNCTIONS(LL_GL_FETCH)
#undef LL_GL_FETCH
#define LL_GL_FETCH_IF_THERE(ret, fn, params) fn = reinterpret_cast<fn##_fn>(SDL_GL_GetProcAddress("gl" #fn));
  LL_GL_DESKTOP_FUNCTIONS(LL_GL_FETCH_IF_THERE)
#undef LL_GL_FETCH_IF_THERE
  return "";
}

}  // namespace ll::gl
