/*
 * Tracks which lights and render settings are enabled, and flattens them into the one
 * SceneLighting value used for drawing. Each component joins a roster when enabled and leaves it
 * when disabled, with worldSlot_ as its handle. sceneLighting picks one member from each roster,
 * starts from the settings, lets a skybox material replace two of the sky colours, and fills in
 * the sun last.
 */
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"

namespace bolt::render {

Vec3 Light::direction() const { return object().forward(); }

void Light::onEnable() { RenderWorld::of(engine()).lights.add(this, worldSlot_); }

void Light::onDisable() {
  // The slot starts at -1, so a light that never joined the roster has nothing to remove.
  if (worldSlot_ >= 0) RenderWorld::of(engine()).lights.remove(worldSlot_);
}

void Light::reflect() {
  Registry::get().type<Light>("Light").field("color", &Light::color).field("intensity", &Light::intensity);
}

void RenderSettings::onEnable() { RenderWorld::of(engine()).settings.add(this, worldSlot_); }

void RenderSettings::onDisable() {
  if (worldSlot_ >= 0) RenderWorld::of(engine()).settings.remove(worldSlot_);
}

void RenderSettings::reflect() {
  Registry::get()
      .type<RenderSettings>("RenderSettings")
      .field("ambientColor", &RenderSettings::ambientColor)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStart", &RenderSettings::fogStart)
      .field("fogEnd", &RenderSettings::fogEnd)
      .field("skyColor", &RenderSettings::skyColor)
      .field("horizonColor", &RenderSettings::horizonColor)
      .field("groundColor", &RenderSettings::groundColor)
      .field("ambientIntensity", &RenderSettings::ambientIntensity)
      .field("skybox", &RenderSettings::skybox);
}

namespace {

// The earliest-created of the enabled members, so the choice does not depend on enable order.
template <class T>
T* first(const Roster<T>& roster) {
  // Stays null for an empty roster, so callers must check the result.
  T* best = nullptr;
  for (T* c : roster.items())
    if (!best || c->object().serial() < best->object().serial()) best = c;
  return best;
}

}  // namespace

// Null when no settings are enabled, whereas sceneLighting falls back to default values.
RenderSettings* activeRenderSettings(Engine& engine) { return first(RenderWorld::of(engine).settings); }

SceneLighting sceneLighting(Engine& engine) {
  RenderWorld& world = RenderWorld::of(engine);
  const RenderSettings defaults;  // only its field initialisers are read; it joins no scene
  const RenderSettings* s = first(world.settings);
  if (!s) s = &defaults;
  // Filled by position, so the order must match SceneLighting's fields. The sun starts black,
  // leaving a scene without a light with ambient only, and its direction is non-zero so that it
  // can still be normalised.
  SceneLighting l{s->ambientColor, s->fog, s->fogColor, s->fogStart, s->fogEnd,
                  s->skyColor, s->horizonColor, s->groundColor, Vec3(0, -1, 0), Color(0, 0, 0, 1)};
  // Intensity scales the colour channels but not the alpha.
  l.ambient = Color(Vec3(s->ambientColor) * s->ambientIntensity, s->ambientColor.w);
  if (!s->skybox.empty()) {
    // The sky material's colour serves as the zenith and its emission as the horizon; the ground
    // colour still comes from the settings.
    const Material& sky = MaterialLibrary::of(engine).get(s->skybox);
    l.sky = sky.color;
    l.horizon = sky.emission;
  }
  if (const Light* sun = first(world.lights)) {
    l.sunDirection = sun->direction();
    l.sunColor = Color(Vec3(sun->color) * sun->intensity, 1);
  }
  return l;
}

}  // namespace bolt::render
