// DamageAreaC in a real physics world: each entry of the hero is one hit; nobody else is hurt.
#include "combat/damage_area.h"

#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

// Drives a damaging trigger volume by teleporting kinematic characters across its edge and reading
// their health afterwards. The constructor sets up physics and one lava volume, walker makes a
// character parked well clear of it, and walkIn and walkOut jump it in and out. Moving alone
// changes nothing: the frames each helper runs are what let physics notice the new overlap, so
// health is read only after them.
class DamageAreaTest : public CombatTest {
 protected:
  DamageAreaTest() {
    // The collider types have to be registered before the Registry lookups below ask for them.
    physics::registerPhysicsTypes();
    physics::PhysicsWorld::install(engine);
    Object* area = engine.create("Lava");
    area->add(Registry::get().of<physics::BoxCollider>(), [](Component& c) {
      auto& b = static_cast<physics::BoxCollider&>(c);
      b.size = Vec3(4, 2, 4);
      b.isTrigger = true;
    });
    damageArea = area->add<DamageAreaC>();
  }

  /// A character with a kinematic body, outside the volume.
  StatusC* walker(const std::string& name, const std::string& tag) {
    StatusC* s = character(name, tag, {}, false);
    Object& o = s->object();
    o.setPosition({10, 0, 0});
    o.add(Registry::get().of<physics::BoxCollider>());
    // A kinematic body goes only where setPosition puts it, so gravity and contacts cannot shift
    // it between the steps of a test.
    o.add(Registry::get().of<physics::Rigidbody>(),
          [](Component& c) { static_cast<physics::Rigidbody&>(c).isKinematic = true; });
    frames(2);
    return s;
  }
  void walkIn(StatusC* s) {
    s->object().setPosition({0, 0, 0});
    frames(3);
  }
  void walkOut(StatusC* s) {
    s->object().setPosition({10, 0, 0});
    frames(3);
  }

  DamageAreaC* damageArea = nullptr;
};

TEST_F(DamageAreaTest, EachEntryOfTheHeroIsOneHitOfElementZero) {
  EXPECT_EQ(damageArea->damage, 50);
  damageArea->damage = 30;
  StatusC* hero = walker("Hero", "Player");
  // Damage of 30 at 200 % is 60, so health runs 1000, 940, 880. Element 1 is set to 0, so a hit
  // booked on that element would change nothing and fail the test.
  hero->elementEffective[0].effective = 200;
  hero->elementEffective[1].effective = 0;
  hero->maxHealth = hero->health = 1000;
  walkIn(hero);
  EXPECT_EQ(hero->health, 940) << "element 0 at 200 %";
  frames(10);
  EXPECT_EQ(hero->health, 940) << "staying inside is no new hit";
  walkOut(hero);
  walkIn(hero);
  EXPECT_EQ(hero->health, 880);
  walkOut(hero);
  // The block is raised while the hero stands outside, so the next walkIn is a real new entry that
  // would otherwise leave 820.
  hero->block = true;
  walkIn(hero);
  EXPECT_EQ(hero->health, 880) << "a refused hit is simply ignored";
}

TEST_F(DamageAreaTest, EnemiesAlliesAndObjectsWithoutAStatusAreNotHurt) {
  StatusC* enemy = walker("Grunt", "Enemy");
  StatusC* ally = walker("Pet", "Ally");
  walkIn(enemy);
  walkIn(ally);
  EXPECT_EQ(enemy->health, 100);
  EXPECT_EQ(ally->health, 100);

  // The crate has the hero's tag and a body like a walker's, so only its lack of a StatusC sets it
  // apart from a hero who would be hurt.
  Object* crate = engine.create("Crate");
  crate->setTag("Player");
  crate->setPosition({10, 0, 0});
  crate->add(Registry::get().of<physics::BoxCollider>());
  crate->add(Registry::get().of<physics::Rigidbody>(),
             [](Component& c) { static_cast<physics::Rigidbody&>(c).isKinematic = true; });
  frames(2);
  crate->setPosition({0, 0, 0});
  frames(3);  // a hero-tagged object without a status: nothing, and no crash
  EXPECT_EQ(logged("element"), 0);
}

}  // namespace
}  // namespace bolt::combat
