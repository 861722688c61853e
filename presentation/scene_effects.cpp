/*
 * Small independent components that each act on one part of the scene from a start, enable, update
 * or image hook. They share no state with each other: each reaches its target through its own
 * object, an object reference or an engine-wide lookup. Where that target is missing the effect is
 * skipped, and only the lighting logs it.
 */
#include "presentation/scene_effects.h"

#include <glm/gtc/quaternion.hpp>

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace bolt::presentation {

namespace {
constexpr float kOrbitDegreesPerSecond = 20;
}  // namespace

void MovementCamera::start() {
  // Taken once, so the circle stays where it is if the target moves later; without a target the
  // centre is the `point` set in the scene.
  if (const Object* t = target.get()) point = t->position();
}

void MovementCamera::update() {
  // At speedMove 1 a full circle takes 360 / 20 = 18 s; a negative speed circles the other way.
  const float angle = glm::radians(kOrbitDegreesPerSecond * speedMove * engine().time().deltaTime());
  const Quat turn = glm::angleAxis(angle, Vec3(0, 1, 0));
  Object& o = object();
  // The offset from the centre and the object's own rotation get the same turn, so the object
  // keeps its distance and height and goes on facing the centre at the same angle.
  o.setPositionAndRotation(point + turn * (o.position() - point), turn * o.rotation());
}

void MovementCamera::reflect() {
  Registry::get()
      .type<MovementCamera>("MovementCamera")
      .field("target", &MovementCamera::target)
      .field("speedMove", &MovementCamera::speedMove)
      .field("point", &MovementCamera::point);
}

void ShakeCameraC::start() {
  const render::Camera* main = render::Camera::main(engine());
  if (!main) return;
  // A main camera without an OrbitCamera is left alone, and as this runs only at start there is no
  // second try.
  if (auto* orbit = main->object().get<kits::combat::OrbitCamera>()) orbit->shake(shakeValue, shakeDuration);
}

void ShakeCameraC::reflect() {
  Registry::get()
      .type<ShakeCameraC>("ShakeCameraC")
      .field("shakeValue", &ShakeCameraC::shakeValue)
      .field("shakeDuration", &ShakeCameraC::shakeDuration);
}

void MinimapOnOffC::update() {
  const auto* in = engine().service<input::Input>();
  if (!in || !in->keyDown("m")) return;
  // Flips the object's own active flag, so the scene's initial setting decides whether the first
  // press shows or hides the map.
  if (Object* map = minimapCam.get()) map->setActive(!map->activeSelf());
}

void MinimapOnOffC::reflect() {
  Registry::get().type<MinimapOnOffC>("MinimapOnOffC").field("minimapCam", &MinimapOnOffC::minimapCam);
}

void EnviromentLighting::onEnable() {
  // Settings are written on enabling and not put back on disabling, so of several lights the one
  // enabled last decides. Field changes made while it is on wait for the next enabling.
  render::RenderSettings* settings = render::activeRenderSettings(engine());
  if (!settings) {
    engine().log().print("EnviromentLighting on {}: the scene has no RenderSettings", object().path());
    return;
  }
  settings->skybox = skybox;
  settings->ambientIntensity = brightness;
  settings->fogColor = fogColor;
  // The renderer reads the settings every frame, so the new light shows from the next one.
}

void EnviromentLighting::reflect() {
  Registry::get()
      .type<EnviromentLighting>("EnviromentLighting")
      .field("skybox", &EnviromentLighting::skybox)
      .field("brightness", &EnviromentLighting::brightness)
      .field("fog", &EnviromentLighting::fog)
      .field("fogColor", &EnviromentLighting::fogColor);
}

void SetParticleSortingLayer::start() {
  if (auto* particles = object().get<render::ParticleSystem>()) particles->sortingLayerName = sortingLayerName;
}

void SetParticleSortingLayer::reflect() {
  Registry::get()
      .type<SetParticleSortingLayer>("SetParticleSortingLayer")
      .field("sortingLayerName", &SetParticleSortingLayer::sortingLayerName);
}

void FixSlowDistortionOnMobile::renderImage(const render::Image& source, render::Image& destination) {
  destination = source;
}

void FixSlowDistortionOnMobile::reflect() { Registry::get().type<FixSlowDistortionOnMobile>("FixSlowDistortionOnMobile"); }

}  // namespace bolt::presentation
