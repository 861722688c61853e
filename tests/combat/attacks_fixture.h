#pragma once
// A hero with every marker the special moves look up, the moves' buttons, and an Attacks
// controller whose effect fields name small templates, one name per field.
#include <string>
#include <string_view>

#include "combat/attacks.h"
#include "platform/core/object.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/register_ui.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat::test {

/// How a move's button is blocked: still shown but not reacting, or hidden.
enum class Block { None, Disabled, Hidden };

class AttacksTest : public CombatTest {
 protected:
  static constexpr std::string_view kMarkerTags[] = {
      "Power1",   "Power2",      "Rocket2",      "ball_Power",   "ball_Power2",  "Shoot",
      "Shoot5",   "B_Shoot1",    "B_Shoot2",     "Car_Rock",     "Car_Rock1",    "Rocket_Deer",
      "Rocket_Deer1", "Rocket_Drone", "Rocket_Drone1", "Super_One_Location"};

  AttacksTest() {
    ui::registerUiTypes();
    kits::combat::registerCombatKitTypes();
    for (const char* name : {"Burst", "Twin", "BallShot", "Rocket", "Blast", "Fireball", "Nova"})
      writeTemplate(name, std::string(R"({"name": ")") + name +
                              R"(", "components": [{"type": "HitVolume", "fields": {"minDamage": 10, "maxDamage": 11}}]})");
  }

  /// The hero (turned, so that the hero's rotation differs from none), its markers unless
  /// `withMarkers` is off, the buttons and the controller, started.
  void build(bool withMarkers = true) {
    hero = &character("Hero", "Player", [](StatusC& s) { s.atk = 20; }, false)->object();
    hero->setEulerAngles(Vec3(0, 90, 0));
    plane = engine.create("Strike", hero);
    plane->setTag("E_Plane");
    plane->setActive(false);
    if (withMarkers)
      for (size_t i = 0; i < std::size(kMarkerTags); ++i) marker(kMarkerTags[i], Vec3(float(i), 1, 2));
    Object* holder = engine.create("Attacks");
    attacks = static_cast<Attacks*>(holder->add(Registry::get().of<Attacks>(), [&](Component& c) {
      auto& a = static_cast<Attacks&>(c);
      a.Players = {hero->ref()};
      a.Particles = {TemplateRef{{"template:Burst"}}};
      a.E_planes = {plane->ref()};
      a.robot_atk.path = "template:Twin";
      a.Ball_atk.path = "template:BallShot";
      a.Shakti.path = "template:Rocket";
      a.Shakti1.path = "template:Blast";
      a.firepartical.path = "template:Fireball";
      a.Super_One.path = "template:Nova";
      for (auto field : {&Attacks::btn_power1, &Attacks::btn_power3, &Attacks::Rocket_btn, &Attacks::Car_Rocket_btn,
                         &Attacks::Drone_Rocket_btn, &Attacks::Deer_ROCKER_BTN, &Attacks::Super_Hero_btn,
                         &Attacks::ball_power1, &Attacks::ballshootbtn, &Attacks::Button, &Attacks::Button3})
        a.*field = button()->ref();
      a.ballcanves = engine.create("ballcanves")->ref();
    }));
    frames(1);
  }

  Object* marker(std::string_view tag, Vec3 at, Object* parent = nullptr) {
    Object* m = engine.create(std::string(tag), parent ? parent : hero);
    m->setTag(std::string(tag));
    m->setPosition(at);
    return m;
  }
  Object* button() {
    Object* o = engine.create("Btn" + std::to_string(++buttons_));
    o->add<ui::Button>();
    return o;
  }

  /// Presses the move and runs the game on from there; `at(s)` plays to s seconds after it.
  void press(std::string_view move) {
    ASSERT_TRUE(attacks->play(move));
    pressedAt_ = engine.time().time;
  }
  void at(double seconds) {
    while (engine.time().time < pressedAt_ + seconds - 1e-6) engine.frame(kFrame);
  }

  /// Copies of the named effect out in the world (a copy back in the pool is switched off).
  int live(std::string_view name) {
    int n = 0;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && o->activeInHierarchy() && !o->pendingRemoval()) ++n;
    return n;
  }
  int made(std::string_view name) {
    int n = 0;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && !o->pendingRemoval()) ++n;
    return n;
  }
  Object* first(std::string_view name) {
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && o->activeInHierarchy()) return o;
    return nullptr;
  }

  Block blockOf(ObjectRef Attacks::*field) {
    Object* o = (attacks->*field).get();
    if (!o->activeSelf()) return Block::Hidden;
    return o->get<ui::Button>() && !o->get<ui::Button>()->interactable ? Block::Disabled : Block::None;
  }

  Object* hero = nullptr;
  Object* plane = nullptr;
  Attacks* attacks = nullptr;

 private:
  int buttons_ = 0;
  double pressedAt_ = 0;
};

}  // namespace bolt::combat::test
