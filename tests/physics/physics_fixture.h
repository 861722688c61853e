/*
 * Builds a fresh engine and physics world for each test and gives short calls for filling the
 * scene and advancing it. A test creates objects and components first, then calls steps, and reads
 * poses, velocities or events afterwards. Probes made through probe() share the fixture's one
 * journal, so lines from several objects keep the order in which their events arrived. The physics
 * types and the probe are registered before the world is installed and before a builder looks a
 * type up.
 */
#pragma once
// Scaffolding shared by the physics tests: an engine with a real Bullet world, one fixed step
// per frame, builders for the usual objects and a probe that journals contact events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"

namespace bolt::test {

using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::CharacterMover;
using physics::Collider;
using physics::ForceMode;
using physics::HingeJoint;
using physics::MeshCollider;
using physics::PhysicsWorld;
using physics::Rigidbody;
using physics::SphereCollider;

using Lines = std::vector<std::string>;

/// Journals every contact event as "<object>.<event> <other object>" into a shared list.
class ContactProbe : public Component {
 public:
  // Null for a probe added without probe(), as when the driver adds one by name; record then only
  // counts.
  Lines* journal = nullptr;
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  Collision lastCollision;

  void onTriggerEnter(Component& other) override { record("enter", other, enters); }
  void onTriggerStay(Component& other) override { record("stay", other, stays); }
  void onTriggerExit(Component& other) override { record("exit", other, exits); }
  void onCollisionEnter(const Collision& c) override {
    lastCollision = c;
    record("collision", *c.collider, collisions);
  }

  static void reflect() {
    Registry::get()
        .type<ContactProbe>("ContactProbe")
        .field("enters", &ContactProbe::enters)
        .field("stays", &ContactProbe::stays)
        .field("exits", &ContactProbe::exits)
        .field("collisions", &ContactProbe::collisions);
  }

 private:
  // A probe on "Zone" entered by "Crate" writes "Zone.enter Crate".
  void record(const char* what, Component& other, int& counter) {
    ++counter;
    if (journal) journal->push_back(object().name() + "." + what + " " + other.object().name());
  }
};

class PhysicsTest : public ::testing::Test {
 public:
  static constexpr float kStep = Time::kFixedDelta;

  PhysicsTest() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    ContactProbe::reflect();
    world = &PhysicsWorld::install(engine);
  }

  /// Frames of exactly one fixed step each.
  void steps(int n) {
    // With a step of 0.02 s, steps(50) runs one second. A frame of another length could run no
    // step or several.
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }

  Object* make(std::string name, Vec3 position, Object* parent = nullptr) {
    Object* o = engine.create(std::move(name), parent);
    // This is a world position even under a parent, so a child's place is not given relative to
    // it.
    o->setPosition(position);
    return o;
  }
  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      // Calling an empty std::function throws, so the default init has to be skipped.
      if (init) init(static_cast<T&>(c));
    }));
  }
  BoxCollider* boxCollider(Object* o, Vec3 size, bool trigger = false) {
    return add<BoxCollider>(o, [&](BoxCollider& b) {
      b.size = size;
      b.isTrigger = trigger;
    });
  }
  /// A static box (no body).
  Object* wall(std::string name, Vec3 position, Vec3 size, bool trigger = false) {
    Object* o = make(std::move(name), position);
    boxCollider(o, size, trigger);
    return o;
  }
  // The centre lies half the height below zero, which puts the top face at y = 0; a ball of radius
  // 0.5 rests at y = 0.5.
  Object* ground() { return wall("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
  /// A dynamic sphere body.
  Object* ball(std::string name, Vec3 position, float radius = 0.5f, float mass = 1.0f) {
    Object* o = make(std::move(name), position);
    add<SphereCollider>(o, [&](SphereCollider& s) { s.radius = radius; });
    add<Rigidbody>(o, [&](Rigidbody& b) { b.mass = mass; });
    return o;
  }
  ContactProbe* probe(Object* o) {
    return add<ContactProbe>(o, [&](ContactProbe& p) { p.journal = &journal; });
  }
  // Leaves the journal empty, so the next call returns only what was written since.
  Lines drain() { return std::exchange(journal, {}); }

  Engine engine;
  PhysicsWorld* world = nullptr;
  Lines journal;
};

}  // namespace bolt::test
