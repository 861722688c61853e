// The small scene effects: the mini-map key, the orbiting camera, the shake, the level's
// lighting, the particles' sorting layer and the image pass.
#include <cmath>
#include <numbers>

#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"
#include "presentation/scene_effects.h"
#include "tests/presentation/presentation_fixture.h"

namespace bolt::presentation::test {
namespace {

class SceneEffectsTest : public PresentationTest {
 protected:
  // Holds the key for one frame and lets another pass after the release, so a second tap counts as
  // a new press. The name must be a known key, because the lookup's result is dereferenced
  // unchecked.
  void tap(const char* key) {
    auto* in = engine.service<input::Input>();
    in->pressKey(*input::keyFromName(key));
    frames(1);
    in->releaseKey(*input::keyFromName(key));
    frames(1);
  }
};

TEST_F(SceneEffectsTest, MShowsAndHidesTheMiniMapAndOtherKeysDoNot) {
  Object* map = make("MinMap");
  Object* hud = make("Hud");
  add<MinimapOnOffC>(hud, [&](MinimapOnOffC& m) { m.minimapCam = map->ref(); });
  frames(1);
  // Another key goes first, while the map is still shown, to prove that not just any press
  // switches it.
  tap("n");
  EXPECT_TRUE(map->activeSelf());
  tap("m");
  EXPECT_FALSE(map->activeSelf());
  frames(5);
  EXPECT_FALSE(map->activeSelf()) << "once per press, not per frame held";
  tap("m");
  EXPECT_TRUE(map->activeSelf());
  map->destroy();
  frames(1);
  tap("m");  // nothing to switch: nothing happens
}

// The camera starts 10 to the side of the target and 2 above it. The orbit has to keep both
// distances while only the angle changes.
TEST_F(SceneEffectsTest, MovementCameraCirclesThePointItTookAtStart) {
  Object* target = make("Target", {5, 0, 0});
  Object* cam = make("Cam", {15, 2, 0});
  // The camera is aimed once, before the orbit begins; the last check relies on the orbit turning
  // it by the same angle as it moves.
  cam->lookAt(target->position());
  add<MovementCamera>(cam, [&](MovementCamera& m) {
    m.target = target->ref();
    m.speedMove = 1.5f;
  });
  frames(1);
  target->setPosition({50, 0, 50});  // the pivot was taken at start
  play(2);
  const Vec3 offset = cam->position() - Vec3(5, 0, 0);
  EXPECT_NEAR(glm::length(Vec2(offset.x, offset.z)), 10, 1e-3f);
  EXPECT_NEAR(offset.y, 2, 1e-4f);
  // The camera began on the +x side, so the arc cosine of x over the radius is the angle swept.
  // The clamp keeps a rounding error just above 1 from giving NaN. Here 20 * 1.5 * 2 is 60
  // degrees, and the tolerance of 1 covers the half degree that a single extra frame would add.
  const float swept = std::acos(std::clamp(offset.x / 10, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
  EXPECT_NEAR(swept, 20 * 1.5f * 2, 1.0f) << "20 degrees a second times the speed";
  const Vec3 toPivot = glm::normalize(Vec3(5, 0, 0) - cam->position());
  EXPECT_GT(glm::dot(cam->forward(), toPivot), 0.999f) << "turning with its orbit, it keeps looking at the pivot";
}

TEST_F(SceneEffectsTest, ShakeCameraShakesTheMainOrbitCameraWhenItStarts) {
  Object* main = make("Main");
  main->setTag("MainCamera");
  add<render::Camera>(main);
  auto* orbit = add<kits::combat::OrbitCamera>(main);
  frames(1);
  ASSERT_EQ(orbit->shakeStrength(), 0.0f);
  // The shake sits on an object of its own, with no reference to the camera, so it has to find the
  // main camera by itself.
  add<ShakeCameraC>(make("Blast"), [](ShakeCameraC& s) { s.shakeValue = 0.8f; });
  frames(1);
  EXPECT_GT(orbit->shakeStrength(), 0.0f);
  play(0.5f);
  EXPECT_EQ(orbit->shakeStrength(), 0.0f) << "over after its duration";
}

TEST_F(SceneEffectsTest, LightingSetsTheSceneSkyAmbientAndFogWhenItComesOn) {
  Object* scene = make("Scene");
  add<render::RenderSettings>(scene, [](render::RenderSettings& s) { s.ambientColor = Color(0.4f, 0.5f, 0.6f, 1); });
  struct Case {
    const char* sky;
    float brightness;
    Color fog;
  };
  const Case cases[] = {{"material:sky_night", 0.55f, Color(0.1f, 0.1f, 0.2f, 1)},
                        {"material:sky_overcast", 1.2f, Color(0.6f, 0.62f, 0.66f, 1)},
                        {"material:sky_dusk", 1, Color(1, 1, 1, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sky);
    Object* level = make("Level");
    // Switched off before the lighting is added, so that it is the activation below that applies
    // it.
    level->setActive(false);
    add<EnviromentLighting>(level, [&](EnviromentLighting& l) {
      l.skybox = c.sky;
      l.brightness = c.brightness;
      l.fogColor = c.fog;
    });
    const render::SceneLighting before = render::sceneLighting(engine);
    level->setActive(true);  // the level controller shows the level
    // Read without running a frame: the new lighting has to be in place as soon as the level is
    // switched on.
    const render::SceneLighting l = render::sceneLighting(engine);
    const render::Material& sky = render::MaterialLibrary::of(engine).get(c.sky);
    EXPECT_EQ(l.sky, sky.color);
    EXPECT_EQ(l.horizon, sky.emission);
    // Compares with the level before as well, so a sky that was merely left over cannot pass.
    EXPECT_NE(l.sky, before.sky);
    // Brightness scales the scene's own ambient colour, not what the last level left. Red on the
    // second level is 0.4 * 1.2 = 0.48; building on the first level's 0.22 would give 0.264.
    EXPECT_LT(glm::length(Vec3(l.ambient) - Vec3(0.4f, 0.5f, 0.6f) * c.brightness), 1e-5f);
    EXPECT_EQ(l.fogColor, c.fog);
    level->destroy();
    frames(1);
  }
}

TEST_F(SceneEffectsTest, ParticlesDrawByTheirSortingLayer) {
  struct Case {
    const char* name;
    const char* layer;  // through SetParticleSortingLayer when given
    int order;
  };
  // Made in an order that differs from the drawing order.
  const Case cases[] = {{"Sparks", "Effects", 0}, {"Smoke", nullptr, 0}, {"Haze", "Background", 0},
                        {"Embers", "Effects", -1}, {"Odd", "NoSuchLayer", 1}};
  for (const Case& c : cases) {
    Object* o = make(c.name);
    add<render::ParticleSystem>(o, [&](render::ParticleSystem& p) { p.sortingOrder = c.order; });
    if (c.layer) add<SetParticleSortingLayer>(o, [&](SetParticleSortingLayer& s) { s.sortingLayerName = c.layer; });
  }
  frames(1);
  std::vector<std::string> drawn;
  for (const render::ParticleSystem* p : render::particleDrawOrder(render::RenderWorld::of(engine)))
    drawn.push_back(p->object().name());
  // Layers come first: Background, then the default, then Effects. Smoke names no layer and Odd an
  // unknown one, so both fall in the default and their orders 0 and 1 decide. Within Effects,
  // Embers at -1 goes before Sparks at 0.
  EXPECT_EQ(drawn, (std::vector<std::string>{"Haze", "Smoke", "Odd", "Embers", "Sparks"}));
}

TEST_F(SceneEffectsTest, TheImagePassHandsThePictureOnUnchanged) {
  auto* pass = add<FixSlowDistortionOnMobile>(make("Cam"));
  // Two pixels of four bytes each, with different alpha values, so a pass that forced the picture
  // opaque would be noticed.
  const render::Image source{2, 1, {10, 20, 30, 255, 40, 50, 60, 128}};
  render::Image out;
  pass->renderImage(source, out);
  EXPECT_EQ(out, source);
}

}  // namespace
}  // namespace bolt::presentation::test
