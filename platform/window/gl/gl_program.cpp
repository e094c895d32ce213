/*
 * Compiles a vertex and a fragment stage from generated GLSL and links them into one program. A
 * failure in either step writes the driver's message to the log, when there is one, and gives 0
 * with the GL objects made on the way deleted.
 */
#include "platform/window/gl/gl_program.h"

#include <string>

#include "platform/core/log.h"

namespace ll {

namespace {

GLuint CompileStage(ShaderProgramKind kind, int litFeatures, bool es, bool vertex, Log* log) {
  std::string text = ShaderSource(kind, vertex, es, litFeatures);
  const char* src = text.c_str();
  GLuint s = gl::CreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char info[2048] = {};
  gl::GetShaderInfoLog(s, sizeof info, nullptr, info);
  if (log) log->Error(std::string("shader did not compile: ") + info);
  gl::DeleteShader(s);
  return 0;
}

}  // namespace

GLuint CompileProgram(ShaderProgramKind kind, int litFeatures, bool es, Log* log) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = CompileStage(kind, litFeatures, es, true, log), fs = CompileStage(kind, litFeatures, es, false, log);
  if (!vs || !fs) {
    if (vs) gl::DeleteShader(vs);
    if (fs) gl::DeleteShader(fs);
    return 0;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // GL keeps an attached shader until its program goes, so from here the program id is all there
  // is to own.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char info[2048] = {};
  gl::GetProgramInfoLog(p, sizeof info, nullptr, info);
  if (log) log->Error(std::string("shader program did not link: ") + info);
  gl::DeleteProgram(p);
  return 0;
}

}  // namespace ll
