/*
 * Draws the 3D content of one camera: sky, instanced meshes, particles, world texts and lines. The
 * buffers and vertex arrays are built once in create, and the draw methods refill the streamed
 * ones from CPU data as needed. Each method sets the depth and blend state it needs and returns
 * how many draw calls it made, or 0 when it had nothing to draw. Depth writes are switched on
 * again before a method returns, since the next camera's depth clear needs them. The scratch
 * vector is shared by particles and lines, so its contents last just until the next use.
 */
#include "platform/render/gl_scene_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/object.h"
#include "platform/render/gl_draw2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/world_text.h"

namespace bolt::render {

namespace {

constexpr float kTextRaster = 64;  // pixel size world text is rasterised at

const void* offsetPtr(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Points attributes 2 to 7 at six consecutive Vec4s of InstanceData, starting at the given
// instance. The pointers go into the bound vertex array and refer to the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Attribute 5, for example, starts three Vec4s, or
// 48 bytes, after the base.
void setInstanceAttributes(size_t firstInstance) {
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint i = 0; i < 6; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(base + i * sizeof(Vec4)));
}

// glUniform writes to the program in use, so p.use() has to come before this and uniformMat4.
void uniformVec3(const GlProgram& p, const char* name, Vec3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); }
void uniformMat4(const GlProgram& p, const char* name, const Mat4& m) {
  glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

Result<std::unique_ptr<GlScenePass>> GlScenePass::create() {
  std::unique_ptr<GlScenePass> p(new GlScenePass());
  struct Source {
    GlProgram* into;
    const char* name;
    const char* vs;
    const char* fs;
  };
  const Source sources[] = {{&p->mesh_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment},
                            {&p->sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
                            {&p->particle_, "particle", shaders::kParticleVertex, shaders::kParticleFragment},
                            {&p->line_, "line", shaders::kLineVertex, shaders::kLineFragment},
                            {&p->quad_, "world quad", shaders::kQuadVertex, shaders::kQuadFragment}};
  for (const Source& s : sources) {
    auto built = GlProgram::build(s.name, s.vs, s.fs);
    if (!built) return Error{built.error()};
    *s.into = std::move(*built);
  }

  glGenBuffers(1, &p->instanceVbo_);
  for (int k = 0; k < kMeshKindCount; ++k) {
    const MeshData& data = primitiveMesh(static_cast<MeshKind>(k));
    GpuMesh& m = p->meshes_[static_cast<size_t>(k)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetPtr(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetPtr(offsetof(MeshVertex, normal)));
    // The index buffer binding is stored in the vertex array, so it is made while m.vao is bound
    // and is not undone here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // Attributes 0 and 1 have already captured m.vbo, so switching the array buffer now affects
    // just the per-instance attributes that follow. All mesh kinds share this one instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, p->instanceVbo_);
    for (GLuint i = 2; i < 8; ++i) {
      glEnableVertexAttribArray(i);
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(i, 1);
    }
    setInstanceAttributes(0);
  }

  // A unit quad's corners, shared by particles and world text.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &p->cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, p->cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);

  glGenVertexArrays(1, &p->particleVao_);
  glGenBuffers(1, &p->particleVbo_);
  glBindVertexArray(p->particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, p->cornerVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, p->particleVbo_);
  for (GLuint i = 1; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
    // A particle is 8 floats: attribute 1 takes position and size at offset 0, attribute 2 the
    // colour at offset 16. The fill order in particles() must match.
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), offsetPtr((i - 1) * 4 * sizeof(float)));
  }

  // World text has no instance buffer; uniforms place each quad.
  glGenVertexArrays(1, &p->quadVao_);
  glBindVertexArray(p->quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, p->cornerVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  glGenVertexArrays(1, &p->lineVao_);
  glGenBuffers(1, &p->lineVbo_);
  glBindVertexArray(p->lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, p->lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

  // A core profile needs some vertex array bound even for a draw without attributes, such as the
  // sky.
  glGenVertexArrays(1, &p->emptyVao_);
  glBindVertexArray(0);
  return p;
}

GlScenePass::~GlScenePass() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  const GLuint buffers[] = {instanceVbo_, cornerVbo_, particleVbo_, lineVbo_};
  glDeleteBuffers(4, buffers);
  const GLuint arrays[] = {emptyVao_, particleVao_, quadVao_, lineVao_};
  glDeleteVertexArrays(4, arrays);
}

// Replaces the buffer's contents and leaves it bound to GL_ARRAY_BUFFER. The capacity does not
// shrink: 1000 bytes allocate 4096, a later 10000 allocate 10000, and another 1000 keep 10000.
// Vertex arrays refer to the buffer by name, so they follow the new store without being set up
// again.
void GlScenePass::upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // A fresh store each time (orphaning): the previous camera's draws may still read the old one.
  capacity = std::max({bytes, capacity, size_t{4096}});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Fills the viewport's background with one triangle and no vertex data. Depth is neither tested
// nor written, so the freshly cleared depth stays ready for the meshes.
int GlScenePass::sky(const ViewSetup& v, const SceneLighting& l) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.use();
  uniformMat4(sky_, "uInverseViewProjection", glm::inverse(v.viewProjection));
  uniformVec3(sky_, "uSky", Vec3(l.sky));
  uniformVec3(sky_, "uHorizon", Vec3(l.horizon));
  uniformVec3(sky_, "uGround", Vec3(l.ground));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // glClear obeys the depth mask, so leaving it off would turn the next camera's depth clear into
  // a no-op.
  glDepthMask(GL_TRUE);
  return 1;
}

int GlScenePass::meshes(const FrameBuilder& frame, const ViewSetup& v, const SceneLighting& l) {
  if (frame.batches().empty()) return 0;
  // All batches go up in one upload; each draw then picks its own range out of it.
  upload(instanceVbo_, instanceCapacity_, frame.instances().data(), frame.instances().size() * sizeof(InstanceData));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors the left-handed world (see Camera::viewMatrix)
  mesh_.use();
  uniformMat4(mesh_, "uViewProjection", v.viewProjection);
  uniformVec3(mesh_, "uEye", v.eye);
  uniformVec3(mesh_, "uSunDirection", l.sunDirection);
  uniformVec3(mesh_, "uSunColor", Vec3(l.sunColor));
  uniformVec3(mesh_, "uAmbient", Vec3(l.ambient));
  glUniform1i(mesh_.uniform("uFog"), l.fog ? 1 : 0);
  uniformVec3(mesh_, "uFogColor", Vec3(l.fogColor));
  glUniform2f(mesh_.uniform("uFogRange"), l.fogStart, l.fogEnd);
  int calls = 0;
  for (const DrawBatch& b : frame.batches()) {
    if (b.transparent) {
      glEnable(GL_BLEND);
      // Alpha uses its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
      // 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // A transparent surface that wrote depth would hide whatever is drawn behind it later.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    const GpuMesh& m = meshes_[static_cast<size_t>(b.mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Plain instanced draws start at instance 0 in GL 3.3, so the pointers are moved instead: a
    // batch with first 10 reads from the eleventh InstanceData on.
    setInstanceAttributes(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++calls;
  }
  // The last batch may have been transparent, so its state is undone here.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  return calls;
}

// Draws the particles of every system the camera sees in one instanced call. The return value
// counts draw calls, while drawn receives the number of particles, and is set to 0 when there are
// none.
int GlScenePass::particles(const RenderWorld& world, const Camera& camera, const ViewSetup& v, int& drawn) {
  scratch_.clear();
  // One blended draw: later instances cover earlier ones, so the list order is the layer order.
  for (const ParticleSystem* ps : particleDrawOrder(world)) {
    if (!camera.seesLayer(ps->object().layer())) continue;
    for (const Particle& p : ps->particles()) {
      const Color c = ps->colorOf(p);
      scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, ps->sizeOf(p), c.x, c.y, c.z, c.w});
    }
  }
  // Eight floats make one particle, so 24 floats mean 3 instances.
  drawn = static_cast<int>(scratch_.size() / 8);
  if (drawn == 0) return 0;
  upload(particleVbo_, particleCapacity_, scratch_.data(), scratch_.size() * sizeof(float));
  glEnable(GL_DEPTH_TEST);
  // Meshes in front still hide particles, but without depth writes the particles blend with each
  // other rather than cutting each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  particle_.use();
  uniformMat4(particle_, "uViewProjection", v.viewProjection);
  // The camera's own axes span the quads, which keeps them facing the viewer.
  uniformVec3(particle_, "uRight", v.right);
  uniformVec3(particle_, "uUp", v.up);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, drawn);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

// Draws each visible text as a textured quad, one call per text. The texture comes from the 2D
// layer's cache at a fixed raster size, so texts that differ just in world size can share it.
int GlScenePass::texts(const RenderWorld& world, const Camera& camera, const ViewSetup& v, GlDraw2D& textSource) {
  int calls = 0;
  for (const WorldText* t : world.texts.items()) {
    const Object& o = t->object();
    if (t->text.empty() || !camera.seesLayer(o.layer())) continue;
    const TextureHandle tex = textSource.textTexture(t->text, kTextRaster, t->bold, 0, LineAlign::Center);
    if (!tex.valid()) continue;
    // The shared state is set up at the first text that really draws, so a scene without visible
    // text changes nothing.
    if (calls == 0) {
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      quad_.use();
      uniformMat4(quad_, "uViewProjection", v.viewProjection);
      glUniform1i(quad_.uniform("uTexture"), 0);
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(quadVao_);
    }
    const Vec3 scale = o.lossyScale();
    // Converts raster pixels to world units: with size 0.5, k is 0.5 / 64, and a texture 256
    // pixels wide becomes 2 units wide at scale 1. The corners run from -0.5 to 0.5, so the axes
    // carry the full width and height.
    const float k = t->size / kTextRaster;
    const Vec3 right = t->billboard ? v.right : o.right();
    const Vec3 up = t->billboard ? v.up : o.up();
    uniformVec3(quad_, "uCentre", o.position());
    uniformVec3(quad_, "uAxisX", right * (static_cast<float>(tex.width) * k * scale.x));
    uniformVec3(quad_, "uAxisY", up * (static_cast<float>(tex.height) * k * scale.y));
    glUniform4f(quad_.uniform("uColor"), t->color.x, t->color.y, t->color.z, t->color.w);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++calls;
  }
  if (calls > 0) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  return calls;
}

// Draws each non-empty batch with its own colour and its own upload. Blending is off, so the lines
// replace the colours beneath them.
int GlScenePass::lines(std::span<const LineBatch> batches, const ViewSetup& v) {
  int calls = 0;
  for (const LineBatch& b : batches) {
    scratch_.clear();
    for (const LineSegment& s : b.segments) scratch_.insert(scratch_.end(), {s.from.x, s.from.y, s.from.z, s.to.x, s.to.y, s.to.z});
    if (scratch_.empty()) continue;
    if (calls == 0) {
      glEnable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      line_.use();
      uniformMat4(line_, "uViewProjection", v.viewProjection);
      glBindVertexArray(lineVao_);
    }
    upload(lineVbo_, lineCapacity_, scratch_.data(), scratch_.size() * sizeof(float));
    glUniform4f(line_.uniform("uColor"), b.colour.x, b.colour.y, b.colour.z, b.colour.w);
    // Three floats make a vertex and two vertices a segment: 2 segments give 12 floats and 4
    // vertices.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scratch_.size() / 3));
    ++calls;
  }
  return calls;
}

}  // namespace bolt::render
