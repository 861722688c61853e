// The level power, the power allowances and the skill pick-ups, in a small scene: three heroes
// with the markers they carry, the buttons, and effect templates named apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/progress_keys.h"
#include "combat/power_handler.h"
#include "combat/power_pickups.h"
#include "combat/powers_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;
using kits::combat::PlayerController;

// Runs the power components in a scene built by hand, where effect copies have distinct names and
// a search among the roots tells what was spawned. handler() stores level and hero, creates
// buttons, heroes and sounds, and lets one frame pass; marker() hangs tagged objects on heroes[1],
// so it needs handler() first. The allowance and pick-up tests do without handler() and call the
// component methods directly. kSkillCount sets both the number of skill templates and the slots
// per hero, so each slot has a template to spawn.
constexpr int kSkillCount = 8;

// The buttons, heroes and sounds are plain pointers to objects in the scene. handler() overwrites
// them on each call, and they must not be used once the scene's objects have been destroyed.
class PowersTest : public CombatTest {
 protected:
  PowersTest() {
    kits::combat::registerCombatKitTypes();
    for (const char* name : {"Slam", "Burst", "Cracks"}) writeTemplate(name, std::string(R"({"name": ")") + name + "\"}");
    // Skill n spawns a copy named "Skill<n>", so a test sees which index fired.
    for (int i = 0; i < kSkillCount; ++i) writeTemplate("Skill" + std::to_string(i), R"({"name": "Skill)" + std::to_string(i) + "\"}");
    // kSampleRate / 5 zero samples make a silent clip of 0.2 s for one channel. The length
    // matters: the tests look at isPlaying about 0.1 s after the strike, when a shorter clip could
    // have ended.
    engine.service<audio::AudioSystem>()->clips().add("clip:blip", audio::AudioClip{.address = {}, .samples = std::vector<int16_t>(audio::kSampleRate / 5)});
  }

  // Hidden only by default: with active set to true the object starts shown, which the allowance
  // test and the otherShown cases use.
  Object* hidden(const std::string& name, bool active = false) {
    Object* o = engine.create(name);
    o->setActive(active);
    return o;
  }
  audio::AudioSource* sound(const std::string& name) {
    Object* o = engine.create(name);
    return static_cast<audio::AudioSource*>(o->add(Registry::get().of<audio::AudioSource>(), [](Component& c) {
      auto& s = static_cast<audio::AudioSource&>(c);
      s.clip = ClipRef{{"clip:blip"}};
      // With this off, a playing source can be put down to the power under test and not to the
      // start of the scene.
      s.playOnAwake = false;
    }));
  }
  /// A hero with a controller whose skill i spawns "Skill<i>".
  Object* hero(const std::string& name, const std::string& tag = "Player") {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->add(Registry::get().of<PlayerController>(), [](Component& c) {
      auto& pc = static_cast<PlayerController&>(c);
      for (int i = 0; i < kSkillCount; ++i) {
        kits::combat::SkillSlot s;
        s.name = "Skill" + std::to_string(i);
        s.spawn = TemplateRef{{"template:Skill" + std::to_string(i)}};
        // Slots are appended in order, so a slot's index in skills equals the number in its name
        // and in its template.
        pc.skills.push_back(s);
      }
    });
    return o;
  }

  /// The gameplay scene's handler for `level`, hero 1 in play at (5, 0, 7).
  Power_Handler* handler(int level, bool otherShown = false) {
    // Level and hero are stored before the component is added and the first frame runs, because
    // the handler chooses its button and its hero from them. The hero number counts from zero: 1
    // stands for heroes[1], the second entry in Transformers.
    base::keys::CurrentLevel.set(level);
    base::keys::CurrentItemInPlay.set(1);
    btn1 = hidden("Power_btn_1", otherShown);
    btn2 = hidden("Power_btn_2", otherShown);
    heroes = {hero("Hero0"), hero("Hero1"), hero("Hero2")};
    heroes[1]->setPosition({5, 0, 7});
    sound1 = sound("Sound1");
    sound2 = sound("Sound2");
    auto* h = static_cast<Power_Handler*>(engine.create("Powers")->add(Registry::get().of<Power_Handler>(), [&](Component& c) {
      auto& p = static_cast<Power_Handler&>(c);
      for (Object* o : heroes) p.Transformers.push_back(o->ref());
      p.Power_btn_1 = btn1->ref();
      p.Power_btn_2 = btn2->ref();
      p.particle_Template_1 = TemplateRef{{"template:Slam"}};
      p.particle_Template_2 = TemplateRef{{"template:Burst"}};
      p.cracks_collider = TemplateRef{{"template:Cracks"}};
      p.sound_power_1 = sound1;
      p.sound_power_2 = sound2;
      p.Projectile_position = Vec3(0, 1, 3);
    }));
    frames(1);
    return h;
  }
  /// A marker on the hero in play, as the hero templates carry them.
  Object* marker(const std::string& tag, Vec3 local) {
    Object* m = engine.create(tag + "_marker");
    m->setTag(tag);
    m->setParent(heroes[1], false);
    // Set after the parenting, so that the position is measured from the hero and the marker moves
    // and turns with it.
    m->setLocalPosition(local);
    return m;
  }
  // q and -q describe the same rotation, so the sign of the dot product is dropped. For unit
  // quaternions the dot is the cosine of half the angle between them, and 0.99999 allows about
  // half a degree.
  static bool sameTurn(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.99999f; }
  // Returns the first root of that name, or null. Objects awaiting removal are skipped, so an
  // effect whose time is up counts as gone.
  Object* copyOf(std::string_view name) {
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && !o->pendingRemoval()) return o;
    return nullptr;
  }

  Object *btn1 = nullptr, *btn2 = nullptr;
  std::vector<Object*> heroes;
  audio::AudioSource *sound1 = nullptr, *sound2 = nullptr;
};

TEST_F(PowersTest, OddLevelsOfferTheSecondPowerEvenLevelsTheFirstAndTheOtherKeepsItsState) {
  struct Case {
    int level;
    bool otherShown;
    bool first, second;
  };
  // With otherShown both buttons start shown and both must still be shown afterwards: the handler
  // turns its own button on but does not turn the other off.
  for (const Case& c : {Case{1, false, false, true}, Case{2, false, true, false}, Case{39, false, false, true},
                        Case{40, false, true, false}, Case{1, true, true, true}, Case{2, true, true, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Power_Handler* h = handler(c.level, c.otherShown);
    EXPECT_EQ(btn1->activeSelf(), c.first);
    EXPECT_EQ(btn2->activeSelf(), c.second);
    EXPECT_EQ(h->player.get(), heroes[1]) << "the stored hero's entry";
    // The next case builds buttons and heroes with the same names and tags, so the old ones must
    // go first. The frame lets the removal take effect.
    for (Object* o : engine.activeScene().roots()) o->destroy();
    frames(1);
  }
}

TEST_F(PowersTest, TheSlamStrikesHalfASecondAfterThePressAndItsButtonNeverComesBack) {
  Power_Handler* h = handler(2);
  Object* m = marker("particle_Obj_1", {0, 0.1f, 1.5f});
  // The handler finds the marker by its tag during a frame, so one has to pass before the press.
  frames(1);
  h->Power1();
  EXPECT_FALSE(btn1->activeSelf());
  play(0.4f);
  EXPECT_FALSE(sound1->isPlaying());
  EXPECT_EQ(copyOf("Slam"), nullptr);
  play(0.2f);
  EXPECT_TRUE(sound1->isPlaying());
  Object* slam = copyOf("Slam");
  Object* cracks = copyOf("Cracks");
  ASSERT_TRUE(slam && cracks);
  EXPECT_NEAR(glm::distance(slam->position(), m->position()), 0.0f, 1e-4f);
  // The slam appears at the marker, but the cracks appear at the hero's own x and z, with y at
  // 0.02.
  EXPECT_NEAR(glm::distance(cracks->position(), Vec3(5, 0.02f, 7)), 0.0f, 1e-4f);
  for (Object* o : {slam, cracks}) EXPECT_TRUE(sameTurn(o->rotation(), eulerDegrees(Vec3(90, 0, 0)))) << o->name();
  // The strike came 0.5 s after the press. This wait reaches 1.7 s, or 1.2 s after the strike,
  // when the cracks are over and the slam is not; the next 2 s reach 3.2 s after it, past the
  // slam's 3 s.
  play(1.1f);
  EXPECT_EQ(copyOf("Cracks"), nullptr) << "the cracks last 1 s";
  EXPECT_NE(copyOf("Slam"), nullptr);
  play(2.0f);
  EXPECT_EQ(copyOf("Slam"), nullptr) << "the slam lasts 3 s";
  EXPECT_FALSE(btn1->activeSelf());
  EXPECT_FALSE(btn2->activeSelf());
}

TEST_F(PowersTest, TheBurstLeavesTheMarkerPlacedAtTheProjectilePositionWithNoRotation) {
  Power_Handler* h = handler(1);
  Object* m = marker("particle_Obj_2", {2, 2, 2});
  // The marker starts in another place and turned by 45 degrees under a hero turned by 90. The
  // strike has to move it and clear its own turn, which leaves the hero's 90 degrees, while the
  // burst takes no rotation from either.
  m->setLocalRotation(eulerDegrees(Vec3(0, 45, 0)));
  heroes[1]->setRotation(eulerDegrees(Vec3(0, 90, 0)));
  frames(1);
  h->Power2();
  EXPECT_FALSE(btn2->activeSelf());
  play(0.4f);
  EXPECT_EQ(copyOf("Burst"), nullptr);
  play(0.2f);
  EXPECT_TRUE(sound2->isPlaying());
  EXPECT_NEAR(glm::distance(m->localPosition(), Vec3(0, 1, 3)), 0.0f, 1e-5f);
  EXPECT_TRUE(sameTurn(m->rotation(), heroes[1]->rotation())) << "turned only with the hero";
  Object* burst = copyOf("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(glm::distance(burst->position(), m->position()), 0.0f, 1e-4f);
  EXPECT_TRUE(sameTurn(burst->rotation(), Quat(1, 0, 0, 0)));
  play(3.0f);
  EXPECT_EQ(copyOf("Burst"), nullptr);
  EXPECT_FALSE(btn2->activeSelf());
}

TEST_F(PowersTest, TheHeroIsPutBackToHeightOneHundredOnTheNextFrame) {
  struct Case {
    float height, after;
  };
  handler(3);
  // 100.5 is a small excess and 100 is the limit itself, which stays. Heights below it are left
  // alone, negative ones included, and x and z must come through unchanged.
  for (const Case& c : {Case{150, 100}, Case{100.5f, 100}, Case{100, 100}, Case{99, 99}, Case{-4, -4}}) {
    heroes[1]->setPosition({5, c.height, 7});
    frames(1);
    EXPECT_EQ(heroes[1]->position(), Vec3(5, c.after, 7)) << "from " << c.height;
  }
  heroes[0]->setPosition({0, 300, 0});
  frames(1);
  EXPECT_EQ(heroes[0]->position().y, 300) << "only the hero in play is capped";
}

TEST_F(PowersTest, MarkersAreLookedUpByTagUntilFoundAndTheMapMarkerNeverTurns) {
  Power_Handler* h = handler(1);
  // Three frames pass without any marker, so a lookup made only once at the start would miss those
  // created next.
  frames(3);
  EXPECT_TRUE(h->map_obj.isNull());
  Object* map = marker("follow_me", {0, 3, 0});
  Object* one = marker("particle_Obj_1", {0, 0, 1});
  Object* two = marker("particle_Obj_2", {0, 1, 2});
  frames(1);
  EXPECT_EQ(h->map_obj.get(), map);
  // Level 1 offers only the second power, yet the first power's marker is looked up as well.
  EXPECT_EQ(h->particle_Obj_1.get(), one);
  EXPECT_EQ(h->particle_Obj_2.get(), two);
  map->setLocalRotation(eulerDegrees(Vec3(0, 70, 0)));
  frames(1);
  EXPECT_TRUE(sameTurn(map->localRotation(), Quat(1, 0, 0, 0)));
}

TEST_F(PowersTest, EachAllowanceSoundsWhileItLastsThenHidesItsButton) {
  // Pointers to members let one loop body check three sets of method, counter and button.
  struct Case {
    void (PowersController::*use)();
    int PowersController::*counter;
    ObjectRef PowersController::*button;
    int allowance;
  };
  const Case cases[] = {{&PowersController::FireBall_Power, &PowersController::fireBall, &PowersController::FireBallButton, 2},
                        {&PowersController::Fire_Power, &PowersController::fire, &PowersController::FireButton, 2},
                        {&PowersController::MegicSpell_Power, &PowersController::spell, &PowersController::MegicSpellButton, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("allowance " + std::to_string(c.allowance));
    Object* button = hidden("Button", true);
    audio::AudioSource* s = sound("Sound");
    auto* p = static_cast<PowersController*>(engine.create("Powers")->add(Registry::get().of<PowersController>(), [&](Component& comp) {
      auto& pc = static_cast<PowersController&>(comp);
      pc.*c.button = button->ref();
      // One source can stand in for all three sounds because each case calls a single method.
      pc.Sound_Fire = pc.Sound_FireBall = pc.Sound_Spell = s;
    }));
    int sounded = 0;
    // Goes two calls past the allowance. With 2, calls 1 and 2 sound and keep the button, call 3
    // hides it in silence, and call 4 changes nothing but the counter, which goes on to 4.
    for (int call = 1; call <= c.allowance + 2; ++call) {
      (p->*c.use)();
      sounded += s->isPlaying();
      // No frame passes between calls, so a clip left playing would be counted again for the next
      // call.
      s->Stop();
      EXPECT_EQ(button->activeSelf(), call <= c.allowance) << "call " << call;
      EXPECT_EQ(p->*c.counter, call);
    }
    EXPECT_EQ(sounded, c.allowance);
  }
}

TEST_F(PowersTest, PickUpsFireTheirSkillIndexOnlyForTheTagTheyWait) {
  struct Case {
    bool onHero;  // powersss on the hero's child volume; power standing in the level
    std::string entering;
    int skill;  // -1: nothing happens
  };
  for (const Case& c : {Case{false, "Player", kPowerSkillIndex}, Case{false, "Enemy", -1}, Case{false, "Power", -1},
                        Case{true, "Power", kPowerSssSkillIndex}, Case{true, "Player", -1}, Case{true, "", -1}}) {
    SCOPED_TRACE(std::string(c.onHero ? "powersss" : "power") + " touched by '" + c.entering + "'");
    Object* owner = hero("Hero");
    Object* volume = engine.create("Volume");
    Component* pickup;
    if (c.onHero) {
      volume->setParent(owner, false);
      pickup = volume->add<powersss>();
    } else {
      pickup = volume->add<power>();
    }
    // For power the hero itself walks in, since its controller has to fire the skill. For powersss
    // the hero already owns the volume, and a separate object enters.
    Object* other = c.entering == "Player" && !c.onHero ? owner : engine.create("Other");
    other->setTag(c.entering);
    Component* collider = other->add<audio::AudioSource>();  // any component stands for the collider
    frames(1);
    // What a pick-up takes is gone after the frame: only a reference can tell.
    const ObjectRef taken = (c.onHero ? other : volume)->ref();
    pickup->onTriggerEnter(*collider);
    // Both calls come before a frame has removed anything, so the pick-up itself has to ignore the
    // second one; the log count of 1 checks this.
    pickup->onTriggerEnter(*collider);  // a second collider in the same step
    frames(1);
    for (int i = 0; i < kSkillCount; ++i)
      EXPECT_EQ(copyOf("Skill" + std::to_string(i)) != nullptr, i == c.skill) << "skill index " << i;
    const bool fired = c.skill >= 0;
    // What disappears differs: powersss removes the object that entered, while power removes the
    // object it sits on.
    EXPECT_EQ(taken.get() == nullptr, fired);
    EXPECT_EQ(logged(c.onHero ? "Lag gya" : "getting power"), fired ? 1 : 0);
    for (Object* o : engine.activeScene().roots()) o->destroy();
    frames(1);
    // The counts above are per case, so lines from one case must not reach the next.
    engine.log().clear();
  }
}

}  // namespace
}  // namespace bolt::combat
