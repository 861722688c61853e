#pragma once
// The kit fixture plus a navmesh: a walled 40 x 40 floor, a hero on a mover, and AI
// characters built the way the arena's templates build them (sheet, agent, AI, a hit volume).
#include <functional>
#include <string>

#include "platform/kits/combat/companion_ai.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "tests/kits/kit_fixture.h"

namespace bolt::kits::combat::test {

class AiTest : public KitTest {
 protected:
  AiTest() {
    nav::registerNavTypes();
    nav::NavWorld::install(engine);
    Object* level = make("Level", {0, 0, 0});
    Object* floor = make("Floor", {0, -0.5f, 0}, "", level);
    add<physics::BoxCollider>(floor, [](physics::BoxCollider& b) { b.size = {40, 1, 40}; });
    add<nav::NavSurface>(level);
  }

  TestSheet* hero(Vec3 at) { return character("Hero", "Player", at); }

  /// A fighter with a sheet (base attack `atk`, summed attack `totalAtk`), an agent, the AI
  /// and an inactive swing volume in front of it whose rolls add nothing to the attack.
  template <class Ai>
  Ai* fighter(const std::string& name, const std::string& tag, Vec3 at, const std::string& side, int atk, int totalAtk,
              const std::function<void(Ai&)>& init = {}) {
    Object* o = make(name, at, tag);
    add<TestSheet>(o, [&](TestSheet& s) {
      s.atk = atk;
      s.totalAtk = totalAtk;
    });
    add<nav::NavAgent>(o, [](nav::NavAgent& a) {
      a.speed = 4;
      a.acceleration = 20;
    });
    Object* volume = make(name + "Swing", at + Vec3(0, 1, 1.1f), "", o);
    add<physics::BoxCollider>(volume, [](physics::BoxCollider& b) {
      b.isTrigger = true;
      b.size = {1.4f, 1.4f, 1.8f};
    });
    add<HitVolume>(volume, [&](HitVolume& h) {
      h.shooterTag = side;
      h.showPopup = false;
    });
    return add<Ai>(o, [&](Ai& ai) {
      ai.attackVolume = volume->ref();
      if (init) init(ai);
    });
  }
  EnemyAI* enemy(Vec3 at, int atk = 7, const std::function<void(EnemyAI&)>& init = {}) {
    return fighter<EnemyAI>("Grunt", "Enemy", at, "Enemy", atk, 99, init);
  }
  CompanionAI* companion(Vec3 at, int totalAtk = 6, const std::function<void(CompanionAI&)>& init = {}) {
    return fighter<CompanionAI>("Buddy", "Ally", at, "Player", 99, totalAtk, init);
  }
  static TestSheet* sheetOf(Component* c) { return c->object().get<TestSheet>(); }
  static float flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
};

}  // namespace bolt::kits::combat::test
