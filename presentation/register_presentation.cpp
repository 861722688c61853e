/*
 * Runs each presentation component's reflect(), which enters the type in the registry under its
 * name; a new component needs its own line here.
 */
#include "presentation/register_presentation.h"

#include "presentation/intro_path_camera.h"
#include "presentation/moving_looking_event.h"
#include "presentation/scene_effects.h"

namespace bolt::presentation {

void registerPresentationTypes() {
  IntroPathCamera::reflect();
  MovingLookingEvent::reflect();
  MovementCamera::reflect();
  ShakeCameraC::reflect();
  MinimapOnOffC::reflect();
  EnviromentLighting::reflect();
  SetParticleSortingLayer::reflect();
  FixSlowDistortionOnMobile::reflect();
}

}  // namespace bolt::presentation
