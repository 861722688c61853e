/*
 * Turns vertex and fragment source into a linked GL program, or into an error carrying the GLSL
 * log. Both stages are compiled before linking, and a failure on the way releases the GL objects
 * made so far. The resulting GlProgram owns the program id and deletes it when destroyed.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace bolt::render {

namespace {

std::string shaderLog(GLuint s) {
  GLint n = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
  // The reported length counts the closing zero and is 0 without a log, so one zeroed byte is kept
  // to give an empty string.
  std::vector<char> text(static_cast<size_t>(std::max(n, 1)));
  glGetShaderInfoLog(s, n, nullptr, text.data());
  return text.data();
}

std::string programLog(GLuint p) {
  GLint n = 0;
  glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
  std::vector<char> text(static_cast<size_t>(std::max(n, 1)));
  glGetProgramInfoLog(p, n, nullptr, text.data());
  return text.data();
}

Result<GLuint> compile(GLenum kind, const char* source, const std::string& name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = shaderLog(s);
    glDeleteShader(s);
    return fail(name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log);
  }
  return s;
}

}  // namespace

Result<GlProgram> GlProgram::build(const std::string& name, const char* vertex, const char* fragment) {
  auto vs = compile(GL_VERTEX_SHADER, vertex, name);
  if (!vs) return Error{vs.error()};
  auto fs = compile(GL_FRAGMENT_SHADER, fragment, name);
  if (!fs) {
    glDeleteShader(*vs);
    return Error{fs.error()};
  }
  GlProgram p;
  p.id_ = glCreateProgram();
  glAttachShader(p.id_, *vs);
  glAttachShader(p.id_, *fs);
  glLinkProgram(p.id_);
  // Attached shaders are just flagged here; GL frees them once the program goes.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(p.id_, GL_LINK_STATUS, &ok);
  if (!ok) return fail(name + " program: " + programLog(p.id_));
  return p;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

}  // namespace bolt::render
