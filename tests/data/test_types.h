#pragma once
// Small component types with a field of every kind, for the data tests and the fuzzer.
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace datatest {

using namespace bolt;

/// A stop on a patrol: a record with a reference inside, to reach refs through lists.
struct Stop {
  std::string name;
  ObjectRef at;
  float wait = 0;
};

/// Holds one field of every kind the files know.
class Gadget : public Component {
 public:
  bool on = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 size{0};
  Vec3 offset{0};
  Vec4 tint{0};
  Quat turn{1, 0, 0, 0};
  ObjectRef target;
  CompRef<Gadget> buddy;
  TemplateRef spark;
  ClipRef clip;
  std::vector<Vec3> waypoints;
  std::vector<Stop> stops;
};

/// An abstract base: registered without a factory, so files cannot add it.
class Shape : public Component {
 public:
  int sides = 0;
  virtual float area() const = 0;
};

class Square : public Shape {
 public:
  float edge = 1;
  float area() const override { return edge * edge; }
};

class Circle : public Shape {
 public:
  float radius = 1;
  float area() const override { return 3.14159f * radius * radius; }
};

/// Points at any shape; "#Circle" in a file picks that one over an earlier Square.
class Painter : public Component {
 public:
  CompRef<Shape> shape;
  CompRef<Square> square;
};

inline void registerTypes() {
  Registry& r = Registry::get();
  r.record<Stop>("Stop").field("name", &Stop::name).field("at", &Stop::at).field("wait", &Stop::wait);
  r.type<Gadget>("Gadget")
      .field("on", &Gadget::on)
      .field("count", &Gadget::count)
      .field("speed", &Gadget::speed)
      .field("label", &Gadget::label)
      .field("size", &Gadget::size)
      .field("offset", &Gadget::offset)
      .field("tint", &Gadget::tint)
      .field("turn", &Gadget::turn)
      .field("target", &Gadget::target)
      .field("buddy", &Gadget::buddy)
      .field("spark", &Gadget::spark)
      .field("clip", &Gadget::clip)
      .field("waypoints", &Gadget::waypoints)
      .field("stops", &Gadget::stops);
  r.type<Shape>("Shape").field("sides", &Shape::sides);
  r.type<Square>("Square").base<Shape>().field("edge", &Square::edge);
  r.type<Circle>("Circle").base<Shape>().field("radius", &Circle::radius);
  r.type<Painter>("Painter").field("shape", &Painter::shape).field("square", &Painter::square);
}

}  // namespace datatest
