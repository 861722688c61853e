/*
 * Calls the static reflect function of the render types one after another, Material first; a
 * further type needs its header and its own call here.
 */
#include "platform/render/register_render.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/world_text.h"

namespace bolt::render {

void registerRenderTypes() {
  Material::reflect();
  Camera::reflect();
  MeshRenderer::reflect();
  Light::reflect();
  RenderSettings::reflect();
  ParticleSystem::reflect();
  WorldText::reflect();
}

}  // namespace bolt::render
