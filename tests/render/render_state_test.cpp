// Render state that headless runs keep: particle playing, material swaps, overlays.
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_system.h"
#include "tests/render/render_fixture.h"

namespace bolt::test {
namespace {

using render::MeshRenderer;
using render::NullRenderer;
using render::ParticleSystem;

// One frame at sixty a second. A fixed step makes particle ages and counts the same on every run.
constexpr float kDt = 1.0f / 60.0f;

// Adds time stepping to the render fixture. It installs no renderer: each test that needs one
// brings its own NullRenderer.
class RenderState : public RenderFixture {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  // Runs the nearest whole number of frames. The added half keeps a quotient just under a whole
  // number from losing a frame: 0.4 s is 24 frames even if the division gives 23.999.
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
};

// Emission lasts 0.5 s and a particle 0.3 s, so the last one is gone by about 0.8 s. The checks
// fall at 0.4 s (emitting), 0.6 s (only leftovers) and 0.95 s (finished).
TEST_F(RenderState, AOneShotSystemPlaysUntilItsLastParticleDies) {
  render::install(engine, std::make_shared<NullRenderer>());
  loadScene(R"({"objects": [{"name": "Puff", "components": [{"type": "ParticleSystem", "fields":
      {"loop": false, "duration": 0.5, "emissionRate": 40, "burstCount": 5, "startLifetime": 0.3}}]}]})");
  auto* ps = engine.findPath("/Puff")->get<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying) << "plays on awake";
  EXPECT_EQ(ps->particleCount(), 5) << "the burst comes out at once";
  seconds(0.4f);
  EXPECT_TRUE(ps->isPlaying);
  // The burst has already died at 0.3 s. What is out now comes from the rate, about 40 x 0.3 = 12
  // particles.
  EXPECT_GT(ps->particleCount(), 5) << "still emitting";
  seconds(0.2f);
  EXPECT_TRUE(ps->isPlaying) << "emission is over, but particles are still out";
  seconds(0.35f);
  EXPECT_FALSE(ps->isPlaying);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  EXPECT_TRUE(ps->isPlaying) << "a finished one-shot plays again";
}

// Stop, a write to the field and switching the object off each end or start the effect
// differently: Stop lets live particles finish, while deactivation removes them.
TEST_F(RenderState, StopEndsPlayingAtOnceAndTheParticlesLiveOut) {
  render::install(engine, std::make_shared<NullRenderer>());
  loadScene(R"({"objects": [{"name": "Fire", "components": [{"type": "ParticleSystem", "fields":
      {"emissionRate": 60, "startLifetime": 0.5}}]}]})");
  auto* ps = engine.findPath("/Fire")->get<ParticleSystem>();
  seconds(6);
  EXPECT_TRUE(ps->isPlaying) << "a looping system keeps playing past its duration";
  const int out = ps->particleCount();
  // At 60 a second and 0.5 s each, about 30 particles are out at any time once the effect has
  // settled.
  EXPECT_GT(out, 20);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying);
  frames(1);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LE(ps->particleCount(), out) << "no new particles after Stop";
  // Longer than one lifetime, so even a particle born in the last frame before Stop has died.
  seconds(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);

  // Writing the field (as a scene file or the driver does) is Play without a restart.
  ps->isPlaying = true;
  frames(10);
  EXPECT_TRUE(ps->isPlaying);
  EXPECT_GT(ps->particleCount(), 0);
  engine.findPath("/Fire")->setActive(false);
  EXPECT_FALSE(ps->isPlaying) << "an object switched off stops its effect";
  // No frame has run since setActive, so the particles are cleared by the call itself.
  EXPECT_EQ(ps->particleCount(), 0);
}

// Compares two runs with the same seed, then compares the game's next random number with that of
// an engine that never had particles.
TEST_F(RenderState, ParticlesRepeatExactlyAndLeaveTheGamesRandomAlone) {
  // Builds a whole engine for each run, so nothing is shared but the seed. It returns the newest
  // entry's position and the first number drawn from the game's random service after 30 frames.
  auto run = [](uint64_t seed) {
    Engine e;
    e.log().echo = false;
    e.random().setSeed(seed);
    render::install(e, std::make_shared<NullRenderer>());
    auto* ps = e.create("Sparks")->add<ParticleSystem>();
    // A wide spread gives the random directions something to vary, so equal positions mean more.
    ps->spreadAngle = 90;
    for (int i = 0; i < 30; ++i) e.frame(kDt);
    return std::make_pair(ps->particles().back().position, e.random().range(0, 1000000));
  };
  const auto a = run(7), b = run(7);
  EXPECT_EQ(a.first, b.first);
  Engine plain;
  plain.random().setSeed(7);
  // Had the particles used the service, its sequence would have moved on and this first draw would
  // differ.
  EXPECT_EQ(a.second, plain.random().range(0, 1000000)) << "particles drew from the game's random service";
}

// Follows one renderer through material swaps and run-time properties, so each step relies on the
// index and overrides left by the step before.
TEST_F(RenderState, MaterialSwapsByIndexAndRunTimePropertiesSitOnTop) {
  write("materials/red.json", R"({"color": "#ff0000", "glossiness": 0.2})");
  write("materials/blue.json", R"({"color": "#0000ff", "emission": "#102030"})");
  render::install(engine, std::make_shared<NullRenderer>());
  loadScene(R"({"objects": [{"name": "Hero", "components": [{"type": "MeshRenderer", "fields":
      {"mesh": "capsule", "materials": ["material:red", "material:blue"]}}]}]})");
  auto* mr = engine.findPath("/Hero")->get<MeshRenderer>();
  EXPECT_EQ(mr->effectiveMaterial().color, Color(1, 0, 0, 1));

  mr->SetMaterialIndex(1);
  frames(1);
  EXPECT_EQ(mr->materialIndex, 1);
  EXPECT_EQ(mr->sharedMaterial().path, "material:blue");
  EXPECT_EQ(mr->effectiveMaterial().color, Color(0, 0, 1, 1));
  // The green byte of #102030 is 0x20, or 32, which gives 32 / 255, about 0.125. `y` is the second
  // channel.
  EXPECT_NEAR(mr->getColor("_EmissionColor").y, 0x20 / 255.0f, 1e-6f);

  // With two materials only 0 and 1 are valid. A refused index leaves the current one in place and
  // logs the reason.
  mr->SetMaterialIndex(4);
  EXPECT_EQ(mr->materialIndex, 1) << "an index outside the list is refused";
  EXPECT_TRUE(logged("material index 4 is outside its 2 materials"));

  mr->setColor("_Color", Color(1, 1, 1, 0.5f));
  mr->setFloat("_Glossiness", 0.9f);
  // The names with and without the underscore reach the same property: set as "_Color", read as
  // "color".
  EXPECT_EQ(mr->getColor("color"), Color(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(mr->getFloat("glossiness"), 0.9f);
  mr->setFloat("_Shininess", 1);
  EXPECT_TRUE(logged("no number property \"_Shininess\""));

  mr->SetMaterialIndex(0);
  EXPECT_EQ(mr->effectiveMaterial().color, Color(1, 0, 0, 1)) << "a new material drops the run-time changes";
  // 0.2 comes from red.json, so the 0.9 set at run time went away with the swap.
  EXPECT_FLOAT_EQ(mr->getFloat("_Glossiness"), 0.2f);

  // Index 0 is current, so the first slot changes from red to blue and the list ends up holding
  // blue twice.
  mr->setMaterial({{"material:blue"}});
  EXPECT_EQ(mr->materials, (std::vector<MaterialRef>{{{"material:blue"}}, {{"material:blue"}}}))
      << "setMaterial replaces the material shown now";
}

TEST_F(RenderState, MaterialFilesAreCheckedAndAMissingOneShowsMagenta) {
  // An empty `message` marks text that must load; otherwise it is a part of the error to expect.
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"color": "#00ff00"})", ""},
      {R"({"color": "#00ff00",)", "materials/m.json: malformed JSON"},
      {R"({"colour": "#00ff00"})", "colour"},
      {R"({"glossiness": "shiny"})", "expected a number"},
  };
  render::MaterialLibrary lib(content.path(), engine.log());
  for (const Case& c : cases) {
    // Each case overwrites the same file under the same reference, so load has to read it again
    // rather than return an earlier result.
    write("materials/m.json", c.text);
    auto m = lib.load("material:m");
    EXPECT_EQ(m.ok(), std::string(c.message).empty()) << c.text;
    if (!m.ok()) {
      EXPECT_NE(m.error().find(c.message), std::string::npos) << m.error();
    }
  }
  // In turn: no name, a path that climbs out of the materials folder, another kind of reference,
  // and no prefix at all.
  for (const char* bad : {"material:", "material:../scenes/Empty", "template:m", "m"})
    EXPECT_FALSE(lib.load(bad).ok()) << bad;

  // Unlike load, get hands back a material even on failure: the fallback, with the cause in the
  // log. An empty reference is no failure and gives the default material.
  EXPECT_EQ(lib.get("material:nowhere"), render::MaterialLibrary::fallback());
  EXPECT_TRUE(logged("material:nowhere: no file materials/nowhere.json"));
  EXPECT_EQ(lib.get(""), render::MaterialLibrary::defaultMaterial());
}

// Registers the overlay with the highest order first, to show that order decides, and that equal
// orders run in the sequence they were added.
TEST_F(RenderState, OverlaysRunInOrderUntilTheirSubscriptionGoes) {
  auto null = std::make_shared<NullRenderer>(Vec2(800, 600));
  render::install(engine, null);
  std::vector<int> calls;
  auto toasts = null->addOverlay(1000, [&](render::Draw2D&) { calls.push_back(1000); });
  render::Subscription ui = null->addOverlay(0, [&](render::Draw2D& d) {
    calls.push_back(0);
    d.pushClip({10, 10, 100, 100});
    d.fillRect({0, 0, 50, 50}, Color(1, 0, 0, 1));
    d.popClip();
    d.text({0, 0, 200, 20}, "Score \xff", {});
  });
  auto also = null->addOverlay(0, [&](render::Draw2D&) { calls.push_back(1); });
  engine.frame(kDt);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 1000}));
  // Only the rectangle and the text are recorded. Clips are not commands of their own but are
  // stored with each command they apply to.
  ASSERT_EQ(null->recorder().commands().size(), 2u);
  EXPECT_EQ(null->recorder().commands()[0].clip, (render::Rect{10, 10, 100, 100}));
  // The clip was popped before the text, so the text has the full 800 x 600 screen.
  EXPECT_EQ(null->recorder().commands()[1].clip, (render::Rect{0, 0, 800, 600}));
  EXPECT_EQ(null->recorder().commands()[1].text, "Score \xEF\xBF\xBD") << "bad UTF-8 becomes a replacement mark";

  calls.clear();
  ui.reset();
  engine.frame(kDt);
  EXPECT_EQ(calls, (std::vector<int>{1, 1000}));
  // The remaining overlays draw nothing, so a leftover command could only come from the previous
  // frame.
  EXPECT_TRUE(null->recorder().commands().empty()) << "each pass starts a fresh record";
}

TEST_F(RenderState, TheNullRendererRefusesScreenshotsAndMeasuresRealText) {
  NullRenderer null;
  auto shot = null.screenshot(content / "x.png");
  ASSERT_FALSE(shot.ok());
  EXPECT_NE(shot.error().find("headless"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(content / "x.png"));

  render::Draw2D& d = null.draw2d();
  const Vec2 one = d.measureText("Bolt", 20), two = d.measureText("Bolt Bolt", 20);
  EXPECT_GT(one.x, 20);
  // The bounds here are loose, 1.8 instead of 2, because exact widths depend on the font.
  EXPECT_GT(two.x, one.x * 1.8f);
  EXPECT_GT(d.measureText("Bolt", 40).x, one.x * 1.8f);
  // The limit has room for two and a half times "Bolt", too little for all four words, so at least
  // one break is needed.
  const Vec2 wrapped = d.measureText("one two three four", 20, one.x * 2.5f);
  EXPECT_LE(wrapped.x, one.x * 2.5f);
  EXPECT_GT(wrapped.y, one.y * 1.5f) << "wrapping makes more lines";
  EXPECT_FLOAT_EQ(d.measureText("a\nb", 20).y, 2 * d.measureText("a", 20).y);
  const uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_TRUE(d.uploadTexture({px, 1, 1, render::PixelFormat::RGBA8}).valid());
  // Two RGBA pixels need 8 bytes and only 4 are given, so the returned handle is invalid.
  EXPECT_FALSE(d.uploadTexture({px, 2, 1, render::PixelFormat::RGBA8}).valid()) << "too few pixels";
}

}  // namespace
}  // namespace bolt::test
