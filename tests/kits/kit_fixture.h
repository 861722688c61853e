/*
 * Gives each test its own engine, with physics, input, rendering and a temporary content folder
 * installed, so kit components run as they would in a scene. Tests build objects through the
 * helpers, which add components by their registered type and fill in fields during the add, then
 * advance time frame by frame. Hits reach the sheet through the Combatant interface, and tests
 * read the outcome from its public fields. The type registry is shared by the whole process, so
 * its class fields are reset both before and after a test.
 */
#pragma once
// An engine with a real physics world and input service, a content folder for templates, and a
// small status sheet that answers the kit's Combatant calls and journals what it was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/clip_library.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/render/render_world.h"
#include "tests/support/temp_dir.h"

namespace bolt::kits::combat::test {

/// A status sheet with the few numbers the kit reads; `refusal` makes every hit answer it.
class TestSheet : public Component, public Combatant {
 public:
  int atk = 0, matk = 0, totalAtk = 0, totalMatk = 0;
  int health = 100, maxHealth = 100, mana = 50;
  std::string refusal;
  bool frozen = false, silenced = false, controllable = true, dodging = false;
  // The last values start at -1 so that a hit of 0 can be told from no hit at all.
  int hits = 0, lastAmount = -1, lastElement = -1;
  bool lastMagic = false;
  int guards = 0, turrets = 0;
  std::string guardAnim = "(none)";

  int attackPower(bool magic, bool total) const override {
    // Four separate numbers, so a test can tell which was read: with atk 10 and totalAtk 40, a
    // physical request gives 10 for base and 40 for total.
    return total ? (magic ? totalMatk : totalAtk) : (magic ? matk : atk);
  }
  // Dodging is answered before `refusal`, and both return before anything is counted, so a refused
  // hit leaves the journal and health alone. The answer is the text a damage popup shows. It
  // carries the full amount even when health stops at 0: a hit of 30 on 10 health answers "30".
  std::string takeHit(int amount, int element, bool magic) override {
    if (dodging) return "Evaded";
    if (!refusal.empty()) return refusal;
    ++hits;
    lastAmount = amount;
    lastElement = element;
    lastMagic = magic;
    health = std::max(0, health - amount);
    return std::to_string(amount);
  }
  bool isDead() const override { return health <= 0; }
  bool isFrozen() const override { return frozen; }
  bool isSilenced() const override { return silenced; }
  bool isControllable() const override { return controllable; }
  void setDodging(bool on) override { dodging = on; }
  int currentHealth() const override { return health; }
  int maximumHealth() const override { return maxHealth; }
  void setCurrentHealth(int h) override { health = h; }
  bool spendMana(int cost) override {
    // A cost equal to the mana left is accepted and leaves 0; a refused cost takes nothing.
    if (cost > mana) return false;
    mana -= cost;
    return true;
  }

  void GuardUp(std::string anim) {
    ++guards;
    guardAnim = std::move(anim);
  }
  void turret() { ++turrets; }

  static void reflect() {
    // These two are not part of Combatant, so they are registered as ops to be callable by name.
    Registry::get()
        .type<TestSheet>("KitTestSheet")
        .op("GuardUp", &TestSheet::GuardUp)
        .op("turret", &TestSheet::turret);
  }
};

class KitTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = Time::kFixedDelta;

  KitTest() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    render::registerRenderTypes();
    registerCombatKitTypes();
    TestSheet::reflect();
    // Class fields outlive an engine, so values left by an earlier test would otherwise leak into
    // this one.
    Registry::get().resetAllClassFields();
    world = &physics::PhysicsWorld::install(engine);
    in = &input::install(engine, std::make_shared<input::Input>());
    render::RenderWorld::install(engine);  // for the damage popups' texts
    anim::ClipLibrary::install(engine, dir.path());
    // The folder has to exist before any template is written, because an ofstream does not create
    // missing directories.
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": []})";
    writeTemplate("Spark", R"({"name": "Spark", "tag": "spark"})");
    library = std::make_shared<data::SceneLibrary>(dir.path());
    EXPECT_TRUE(library->install(engine));
  }
  ~KitTest() override { Registry::get().resetAllClassFields(); }

  // Wraps a single object's JSON in the "objects" list of a template file; `name` becomes the file
  // name and is what a "template:" path refers to.
  void writeTemplate(const std::string& name, const std::string& node) {
    std::ofstream(dir / "templates" / (name + ".json")) << R"({"objects": [)" + node + "]}";
  }

  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    // The component is created from its registry entry, so T must have been registered first.
    // `init` runs inside the add.
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }
  // Callers that pass a parent give its position plus an offset, not the offset alone.
  Object* make(const std::string& name, Vec3 position, const std::string& tag = "", Object* parent = nullptr) {
    Object* o = engine.create(name, parent);
    o->setTag(tag);
    o->setPosition(position);
    return o;
  }
  Object* ground() {
    // The box is 1 thick and centred at -0.5, which puts its top face at height 0.
    Object* g = make("Ground", {0, -0.5f, 0});
    add<physics::BoxCollider>(g, [](physics::BoxCollider& b) { b.size = {200, 1, 200}; });
    return g;
  }
  /// A character standing on a mover (movers are what triggers notice) with a sheet.
  TestSheet* character(const std::string& name, const std::string& tag, Vec3 position,
                       const std::function<void(TestSheet&)>& init = {}) {
    Object* o = make(name, position, tag);
    add<physics::CharacterMover>(o, [](physics::CharacterMover& m) {
      m.radius = 0.4f;
      m.height = 1.8f;
    });
    return add<TestSheet>(o, init);
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Rounds to the nearest frame; plain truncation could lose one when the division lands just
  // below a whole number.
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  void key(const std::string& name, bool down) {
    // The name must be one that keyFromName knows, as its result is used directly.
    const input::KeyCode k = *input::keyFromName(name);
    if (down) in->pressKey(k);
    else in->releaseKey(k);
  }
  /// A key tapped for one frame.
  void tap(const std::string& name) {
    key(name, true);
    // The frame has to run between press and release, or no update would see the key held.
    frames(1);
    key(name, false);
  }
  int countTagged(const std::string& tag) { return static_cast<int>(engine.findAllWithTag(tag).size()); }

  // Declared ahead of the engine and the library: members are destroyed in reverse order, so the
  // folder outlives both.
  bolt::test::TempDir dir;
  Engine engine;
  physics::PhysicsWorld* world = nullptr;
  input::Input* in = nullptr;
  std::shared_ptr<data::SceneLibrary> library;
};

}  // namespace bolt::kits::combat::test
