#pragma once
// GlProgram: a linked GLSL program, and the shader sources of the GL back-end.
#include <epoxy/gl.h>

#include <string>
#include <utility>

#include "platform/core/result.h"

namespace bolt::render {

/// Owns one GL program object; needs the GL context current when built and destroyed.
class GlProgram {
 public:
  GlProgram() = default;
  /// Compiles and links; the message carries the GLSL log and the program's name.
  static Result<GlProgram> build(const std::string& name, const char* vertex, const char* fragment);
  GlProgram(GlProgram&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  GlProgram& operator=(GlProgram&& o) noexcept {
    std::swap(id_, o.id_);
    return *this;
  }
  ~GlProgram();

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

namespace shaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const k2dVertex;
extern const char* const k2dFragment;
}  // namespace shaders

}  // namespace bolt::render
