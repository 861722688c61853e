// The hit-point meter: what it writes, the bar, and the one death of what it guards.
#include "world/hit_point.h"

#include <fstream>

#include "platform/render/register_render.h"
#include "platform/render/world_text.h"
#include "tests/world/world_fixture.h"
#include "world/enemy.h"

namespace bolt::world::test {
namespace {

// Dies once, as a tank does, and counts the calls that reach it.
class CountingEnemy : public Enemy {
 public:
  // Two counters, because a call that reaches Dead() is not always a death: deadCalls counts each
  // call, deaths the one that gets past the guard.
  int deadCalls = 0;
  int deaths = 0;
  void Dead() override {
    ++deadCalls;
    if (dead) return;
    dead = true;
    ++deaths;
  }
  static void reflect() { Registry::get().type<CountingEnemy>("CountingEnemy").base<Enemy>(); }
};

// 1234567 has seven digits and is written in full; 12345678 has eight, so it is rounded to seven
// and takes an exponent of at least two digits.
TEST(HitPointText, GeneralFormatWithSevenSignificantDigits) {
  const struct {
    float amount;
    const char* text;
  } cases[] = {{10, "10"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {1234567, "1234567"}, {12345678, "1.234568E+07"},
               {-3, "-3"},  {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(hitPointText(c.amount), c.text) << c.amount;
}

class HitPointTest : public WorldTest {
 protected:
  // The types are registered before a pop-up can be made from the template, and the meter's fields
  // are set before the first frame, after which CurrentPoint holds the maximum of 40.
  HitPointTest() {
    render::registerRenderTypes();
    CountingEnemy::reflect();
    std::ofstream(dir / "templates" / "PopUp.json")
        << R"({"objects": [{"name": "PopUp", "children": [{"name": "Number", "components": [{"type": "WorldText"}]}]}]})";
    target = engine.create("Tank");
    // Away from the origin on purpose: a pop-up left at the origin would be 5 units off and fail
    // the 0.4 limit.
    target->setPosition({3, 0, 4});
    bar = engine.create("Bar");
    meter = target->add<HitPoint>();
    meter->MaxHitPoint = 40;
    meter->popUp = TemplateRef{{"template:PopUp"}};
    meter->CurrentHitPoint = bar->ref();
    enemy = target->add<CountingEnemy>();
    frames(1);
  }
  // Looks at the scene's roots in order; the overkill test counts on the newest pop-up being last.
  std::vector<Object*> popUps() {
    std::vector<Object*> found;
    for (Object* root : engine.activeScene().roots())
      if (root->name() == "PopUp") found.push_back(root);
    return found;
  }

  Object* target = nullptr;
  Object* bar = nullptr;
  HitPoint* meter = nullptr;
  CountingEnemy* enemy = nullptr;
};

// 40 - 10 leaves 30, and 30 / 40 = 0.75 is both the ratio and the bar's width. The pop-up is
// looked for at 2.9 s and again at 3.1 s.
TEST_F(HitPointTest, AHitScalesTheBarAndFloatsItsAmountNearTheTargetForThreeSeconds) {
  EXPECT_FLOAT_EQ(meter->CurrentPoint, 40);
  meter->ApplyDamage(10);
  EXPECT_FLOAT_EQ(meter->_hitRatio, 0.75f);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0.75f);
  ASSERT_EQ(popUps().size(), 1u);
  Object* popUp = popUps().front();
  EXPECT_EQ(popUp->children().front()->get<render::WorldText>()->text, "10");
  EXPECT_LE(length(popUp->position() - target->position()), 0.4f + 1e-4f);
  play(2.9f);
  EXPECT_EQ(popUps().size(), 1u);
  play(0.2f);
  EXPECT_TRUE(popUps().empty());
  EXPECT_EQ(enemy->deadCalls, 0);
}

// 40 - 12.5 leaves 27.5, so the hit of 100 stops at 0 but still shows 100. That hit and the next
// reach Dead(), which makes two calls and one death.
TEST_F(HitPointTest, AnOverkillShowsTheWholeHitEmptiesTheBarAndKillsOnce) {
  meter->ApplyDamage(12.5f);
  meter->ApplyDamage(100);
  EXPECT_FLOAT_EQ(meter->CurrentPoint, 0);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0);
  EXPECT_EQ(popUps().back()->children().front()->get<render::WorldText>()->text, "100");
  meter->ApplyDamage(5);  // a dead target is still hit, and still dies only once
  EXPECT_FLOAT_EQ(meter->CurrentPoint, 0);
  EXPECT_EQ(enemy->deadCalls, 2);
  EXPECT_EQ(enemy->deaths, 1);
}

}  // namespace
}  // namespace bolt::world::test
