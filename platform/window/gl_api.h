// The OpenGL entry points the renderer uses beyond OpenGL 1.1, fetched from the current context
// once it exists. Desktop GL 3.3 core and GLES 3.0 offer all of them under the same names.
#pragma once

#include <SDL_opengl.h>

#include <string>

// X(return type, name without its "gl" prefix, parameters); called as gl::CreateShader(...).
// OpenGL 1.1 calls (glClear, glViewport, textures) go straight to the system library.
#define LL_GL_FUNCTIONS(X)                                                                          \
  X(GLuint, CreateShader, (GLenum type))                                                          \
  X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* text, const GLint* len))       \
  X(void, CompileShader, (GLuint s))                                                              \
  X(void, GetShaderiv, (GLuint s, GLenum p, GLint* v))                                            \
  X(void, GetShaderInfoLog, (GLuint s, GLsizei n, GLsizei* len, GLchar* log))                     \
  X(void, DeleteShader, (GLuint s))                                                               \
  X(GLuint, CreateProgram, (void))                                                                \
  X(void, AttachShader, (GLuint p, GLuint s))                                                     \
  X(void, LinkProgram, (GLuint p))                                                                \
  X(void, GetProgramiv, (GLuint p, GLenum n, GLint* v))                                           \
  X(void, GetProgramInfoLog, (GLuint p, GLsizei n, GLsizei* len, GLchar* log))                    \
  X(void, DeleteProgram, (GLuint p))                                                              \
  X(void, UseProgram, (GLuint p))                                                                 \
  X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                    \
  X(void, Uniform1i, (GLint l, GLint v))                                                          \
  X(void, Uniform1f, (GLint l, GLfloat v))                                                        \
  X(void, Uniform2f, (GLint l, GLfloat x, GLfloat y))                                             \
  X(void, Uniform3fv, (GLint l, GLsizei n, const GLfloat* v))                                     \
  X(void, Uniform4fv, (GLint l, GLsizei n, const GLfloat* v))                                     \
  X(void, UniformMatrix4fv, (GLint l, GLsizei n, GLboolean t, const GLfloat* v))                  \
  X(void, GenVertexArrays, (GLsizei n, GLuint* a))                                                \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* a))                                       \
  X(void, BindVertexArray, (GLuint a))                                                            \
  X(void, GenBuffers, (GLsizei n, GLuint* b))                                                     \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* b))                                            \
  X(void, BindBuffer, (GLenum t, GLuint b))                                                       \
  X(void, BufferData, (GLenum t, GLsizeiptr n, const void* d, GLenum u))                          \
  X(void, BufferSubData, (GLenum t, GLintptr o, GLsizeiptr n, const void* d))                     \
  X(void, EnableVertexAttribArray, (GLuint i))                                                    \
  X(void, VertexAttribPointer, (GLuint i, GLint n, GLenum t, GLboolean norm, GLsizei s, const void* p)) \
  X(void, VertexAttribDivisor, (GLuint i, GLuint d))                                              \
  X(void, DrawElementsInstanced, (GLenum m, GLsizei n, GLenum t, const void* i, GLsizei count))   \
  X(void, ActiveTexture, (GLenum t))                                                              \
  X(void, GenFramebuffers, (GLsizei n, GLuint* f))                                                \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* f))                                       \
  X(void, BindFramebuffer, (GLenum t, GLuint f))                                                  \
  X(void, FramebufferTexture2D, (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint level))         \
  X(void, FramebufferRenderbuffer, (GLenum t, GLenum a, GLenum rt, GLuint rb))                    \
  X(GLenum, CheckFramebufferStatus, (GLenum t))                                                   \
  X(void, GenRenderbuffers, (GLsizei n, GLuint* r))                                               \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* r))                                      \
  X(void, BindRenderbuffer, (GLenum t, GLuint r))                                                 \
  X(void, RenderbufferStorageMultisample, (GLenum t, GLsizei s, GLenum f, GLsizei w, GLsizei h))  \
  X(void, BlitFramebuffer, (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m, GLenum fl)) \
  X(void, DrawBuffers, (GLsizei n, const GLenum* b))                                              \
  X(void, ReadBuffer, (GLenum b))

// Desktop OpenGL only (GLES 3.0 has no multisampled textures): fetched where present, else null.
#define LL_GL_DESKTOP_FUNCTIONS(X) \
  X(void, TexImage2DMultisample, (GLenum t, GLsizei s, GLenum f, GLsizei w, GLsizei h, GLboolean fixed))

namespace ll::gl {

// Turns the two function lists above into typed function pointers that callers use like ordinary
// functions. The lists are the single source: this header expands them into declarations, and
// gl_api.cpp expands the same rows into null definitions and into the fetches in Load(), so a new
// entry point needs only a new row. The pointers are shared by the whole program and stay null
// until Load() runs with a context current, so no call through them may come earlier. If Load()
// returns a name, it stopped there, and the rows after that one were not fetched.
#define LL_GL_DECLARE(ret, name, params) using name##_fn = ret(APIENTRY*) params; extern name##_fn name;
// The row for CreateShader becomes "using CreateShader_fn = GLuint(APIENTRY*)(GLenum type); extern
// CreateShader_fn CreateShader;". The parameter list keeps its own parentheses in the row, so its
// commas do not split it into further macro arguments. APIENTRY gives the pointer the calling
// convention of the OpenGL library, which matters on 32-bit Windows. A row's name must be the real
// OpenGL name without "gl", since Load() builds the lookup string from it: a misspelt required
// name still compiles and shows up only when Load() reports it missing. A desktop-only row stays
// null without any report, so its callers must test the pointer first, as GlRenderer::Init does
// with TexImage2DMultisample.
LL_GL_FUNCTIONS(LL_GL_DECLARE)
LL_GL_DESKTOP_FUNCTIONS(LL_GL_DECLARE)
#undef LL_GL_DECLARE

// Fetches every entry point from the current context; returns the first missing name, or "". The
// desktop-only ones are left null where the context lacks them.
std::string Load();

}  // namespace ll::gl

