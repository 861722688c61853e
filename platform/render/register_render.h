#pragma once
// The render component types, registered for scene files and the driver.

namespace bolt::render {

/// Camera, MeshRenderer, Light, RenderSettings, ParticleSystem, WorldText and the Material record.
void registerRenderTypes();

}  // namespace bolt::render
