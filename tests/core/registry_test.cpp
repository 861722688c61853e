// Reflection: fields, operations with their real signatures, class-wide members, argument
// conversion, base types, and send-message.
#include <cmath>
#include <limits>

#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

/// A component with one operation per signature shape.
class Gun : public Component {
 public:
  int ammo = 3;
  float lastHit = 0;
  // One counter shared by the whole class. It keeps its value between tests in the same process,
  // so a test has to set it before relying on it.
  static int made;

  void Fire() { --ammo; }
  int Add(int a, int b) { return a + b; }
  // The cast cuts the fraction off rather than rounding: "cop", 7.9 and true give "cop:7!".
  std::string Describe(std::string who, float power, bool loud) const {
    return who + ":" + std::to_string(static_cast<int>(power)) + (loud ? "!" : "");
  }
  float Half(float x) { return x / 2; }
  Object* Aim(Object* at) { return at; }
  ObjectRef Owner() const { return object().ref(); }
  bool Toggle(bool on) { return !on; }
  void Hit(float damage) { lastHit = damage; }
  // Returns the value it has just assigned, so a single call shows both that the argument arrived
  // and that the result came back.
  static int Reset(int to) { return made = to; }

  // Operations are given as plain member pointers. Argument and result kinds are not spelled out
  // here, so they have to come from the C++ signatures, which is what the signature table below
  // checks.
  static void reflect() {
    Registry::get()
        .type<Gun>("Gun")
        .field("ammo", &Gun::ammo)
        .op("Fire", &Gun::Fire)
        .op("Add", &Gun::Add)
        .op("Describe", &Gun::Describe)
        .op("Half", &Gun::Half)
        .op("Aim", &Gun::Aim)
        .op("Owner", &Gun::Owner)
        .op("Toggle", &Gun::Toggle)
        .op("Hit", &Gun::Hit)
        .staticField("made", &Gun::made)
        .staticOp("Reset", &Gun::Reset);
  }
};
int Gun::made = 0;

class Rifle : public Gun {
 public:
  int zoom = 1;
  void Zoom() { ++zoom; }
  // Lists only what Rifle adds. Gun's members are reached through base<Gun>(), so they must not be
  // repeated here.
  static void reflect() { Registry::get().type<Rifle>("Rifle").base<Gun>().field("zoom", &Rifle::zoom).op("Zoom", &Rifle::Zoom); }
};

/// Takes "Hit" with a different argument kind than Gun.
class Mirror : public Component {
 public:
  std::string said;
  // Copies the text into its own string, because a view is valid only as long as the caller's
  // argument.
  void Hit(std::string_view what) { said = what; }
  static void reflect() { Registry::get().type<Mirror>("Mirror").op("Hit", &Mirror::Hit); }
};

class RegistryTest : public CoreTest {
 protected:
  // Runs again for each test, while the registry is shared by the process, so it relies on
  // repeated registration changing nothing. Gun goes before Rifle, which names it as its base. The
  // result of find is dereferenced without a check because Gun has just been registered.
  static const ComponentType& registerAll() {
    Gun::reflect();
    Rifle::reflect();
    Mirror::reflect();
    return *Registry::get().find("Gun");
  }
  // Initialized after the CoreTest base, so the types are registered before a test body runs.
  const ComponentType& gun = registerAll();
};

TEST_F(RegistryTest, OperationsKeepTheirRealSignatures) {
  using K = ArgKind;
  struct Case {
    const char* op;
    std::vector<ArgKind> params;
    ArgKind result;
  };
  const Case cases[] = {
      {"Fire", {}, K::None},
      {"Add", {K::Int, K::Int}, K::Int},
      {"Describe", {K::String, K::Float, K::Bool}, K::String},
      {"Half", {K::Float}, K::Float},
      {"Aim", {K::Object}, K::Object},
      {"Owner", {}, K::Object},
      {"Toggle", {K::Bool}, K::Bool},
  };
  for (const Case& c : cases) {
    const OpDesc* op = gun.findOp(c.op);
    // Stops the test here on a missing operation, since the next lines read through the pointer.
    ASSERT_NE(op, nullptr) << c.op;
    EXPECT_EQ(op->params, c.params) << c.op;
    EXPECT_EQ(op->result, c.result) << c.op;
  }
  EXPECT_EQ(gun.findOp("Missing"), nullptr);
}

TEST_F(RegistryTest, InvokingOperationsPassesArgumentsAndReturnsResults) {
  Object* o = engine.create("Holder");
  Gun* g = o->add<Gun>();
  // The arguments are written as a caller might pass them, before conversion; the result is what
  // the operation answers after it.
  struct Case {
    const char* op;
    std::vector<Arg> args;
    Arg result;
  };
  // Half gets the int 3, which becomes 3.0 and gives 1.5. Aim given nothing must receive a null
  // object and answer an empty reference. Fire returns void, so its result is a default Arg.
  const Case cases[] = {
      {"Fire", {}, {}},
      {"Add", {2, 40}, 42},
      {"Describe", {std::string("cop"), 7.9f, true}, std::string("cop:7!")},
      {"Half", {3}, 1.5f},
      {"Aim", {o->ref()}, o->ref()},
      {"Aim", {std::monostate{}}, ObjectRef{}},
      {"Owner", {}, o->ref()},
      {"Toggle", {false}, true},
  };
  // The cases share one Gun, so side effects add up: Fire takes ammo from 3 to 2, which is checked
  // after the loop.
  for (const Case& c : cases) {
    const OpDesc& op = *gun.findOp(c.op);
    auto args = coerceArgs(op, c.args);
    // The error text is read only when the assertion fails. On success the variant holds the
    // argument list, and asking it for a string would throw.
    ASSERT_TRUE(std::holds_alternative<std::vector<Arg>>(args)) << c.op << ": " << std::get<std::string>(args);
    EXPECT_EQ(op.invoke(g, std::get<std::vector<Arg>>(args)), c.result) << c.op;
  }
  EXPECT_EQ(g->ammo, 2) << "Fire ran once";
}

TEST_F(RegistryTest, ArgumentsConvertBetweenNumbersOnlyWhenNothingIsLost) {
  struct Case {
    const char* op;
    std::vector<Arg> args;
    // Holds either the converted argument list or the exact error text, so one comparison covers
    // both outcomes.
    std::variant<std::vector<Arg>, std::string> expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The edge of int is where care is needed. -2147483648 is both a float and the smallest int, so
  // it converts. 2147483648 is one more than the largest int, and that largest int has no exact
  // float: a check against it after conversion to float would let 2147483648 through. Infinity and
  // NaN have no int value at all.
  const Case cases[] = {
      {"Add", {1, 2}, std::vector<Arg>{1, 2}},
      {"Add", {1.0f, -2.0f}, std::vector<Arg>{1, -2}},
      {"Add", {-2147483648.0f, 0}, std::vector<Arg>{std::numeric_limits<int>::min(), 0}},
      {"Half", {3}, std::vector<Arg>{3.0f}},
      {"Aim", {std::monostate{}}, std::vector<Arg>{ObjectRef{}}},
      {"Add", {1.5f, 2}, "Add: argument 1 must be int, got float"},
      {"Add", {1, true}, "Add: argument 2 must be int, got bool"},
      {"Add", {std::string("1"), 2}, "Add: argument 1 must be int, got string"},
      {"Add", {3e9f, 0}, "Add: argument 1 must be int, got float"},
      {"Add", {2147483648.0f, 0}, "Add: argument 1 must be int, got float"},
      {"Add", {inf, 0}, "Add: argument 1 must be int, got float"},
      {"Add", {std::nanf(""), 0}, "Add: argument 1 must be int, got float"},
      {"Add", {1}, "Add takes 2 argument(s), got 1"},
      {"Fire", {1}, "Fire takes 0 argument(s), got 1"},
      {"Half", {true}, "Half: argument 1 must be float, got bool"},
      {"Toggle", {1}, "Toggle: argument 1 must be bool, got int"},
      {"Aim", {5}, "Aim: argument 1 must be object, got int"},
      {"Describe", {std::string("a"), 1, std::monostate{}}, "Describe: argument 3 must be bool, got none"},
  };
  for (const Case& c : cases) {
    const auto got = coerceArgs(*gun.findOp(c.op), c.args);
    // Several cases use the same operation, so the message adds the case's index, found by pointer
    // difference.
    EXPECT_EQ(got, c.expected) << c.op << " case " << (&c - cases);
  }
}

TEST_F(RegistryTest, FieldsAndClassWideMembersAreReachableByName) {
  Object* o = engine.create("Holder");
  Gun* g = o->add<Gun>();
  const FieldDesc* ammo = gun.findField("ammo");
  ASSERT_NE(ammo, nullptr);
  // The kind is checked before the next line casts the untyped address to int*, which is valid
  // only for an int field.
  EXPECT_EQ(ammo->type->kind, Kind::Int);
  *static_cast<int*>(ammo->address(g)) = 9;
  EXPECT_EQ(g->ammo, 9);

  const FieldDesc* made = gun.findStaticField("made");
  ASSERT_NE(made, nullptr);
  const OpDesc* reset = gun.findStaticOp("Reset");
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->params, std::vector<ArgKind>{ArgKind::Int});
  // Class-wide operations run without a component, hence the null instance. Reset stores 5 in the
  // shared counter and returns it, and the next line reads the 5 back through the field's address.
  EXPECT_EQ(reset->invoke(nullptr, std::vector<Arg>{5}), Arg(5));
  EXPECT_EQ(*static_cast<int*>(made->address(nullptr)), 5);
  EXPECT_EQ(gun.findField("made"), nullptr) << "class-wide and per-component members are apart";
  EXPECT_EQ(gun.findStaticOp("Fire"), nullptr);
}

TEST_F(RegistryTest, TypesAreFoundByNameAndByCppTypeAndDerivedOnesSeeTheirBases) {
  // The lookup by C++ type and the lookup by name must lead to the same entry, so addresses are
  // compared and not contents.
  const ComponentType& rifle = Registry::get().of<Rifle>();
  EXPECT_EQ(Registry::get().find("Rifle"), &rifle);
  EXPECT_EQ(Registry::get().find(typeid(Gun)), &gun);
  EXPECT_EQ(Registry::get().find("Nope"), nullptr);
  EXPECT_TRUE(rifle.isA(gun));
  EXPECT_FALSE(gun.isA(rifle));
  // A derived type answers with the base's own descriptor, not a copy, so the pointers are equal.
  // The search goes only upwards: Gun does not know Zoom.
  EXPECT_EQ(rifle.findField("ammo"), gun.findField("ammo"));
  EXPECT_EQ(rifle.findOp("Fire"), gun.findOp("Fire"));
  EXPECT_EQ(rifle.findStaticOp("Reset"), gun.findStaticOp("Reset"));
  EXPECT_EQ(gun.findOp("Zoom"), nullptr);

  // Registering again changes nothing.
  const size_t fields = rifle.fields.size(), ops = gun.ops.size();
  Gun::reflect();
  Rifle::reflect();
  EXPECT_EQ(rifle.fields.size(), fields);
  EXPECT_EQ(gun.ops.size(), ops);
}

// The twins differ in both the name and the type of their field, so an entry built from the wrong
// one would show.
class FirstTwin : public Component {
 public:
  int a = 1;
};
class SecondTwin : public Component {
 public:
  std::string b = "two";
};

TEST_F(RegistryTest, ASecondTypeUnderATakenNameKeepsItsOwnEntryAndTheNameKeepsTheFirst) {
  // Same-named classes in different files (test helpers in anonymous namespaces) register
  // under the same name.
  Registry::get().type<FirstTwin>("Twin").field("a", &FirstTwin::a);
  // The name is taken by now, so this entry can be reached through its C++ type but not through
  // find("Twin").
  Registry::get().type<SecondTwin>("Twin").field("b", &SecondTwin::b);
  const ComponentType& first = Registry::get().of<FirstTwin>();
  const ComponentType& second = Registry::get().of<SecondTwin>();
  EXPECT_EQ(Registry::get().find("Twin"), &first);
  EXPECT_EQ(first.cppType, std::type_index(typeid(FirstTwin)));
  EXPECT_EQ(second.cppType, std::type_index(typeid(SecondTwin)));
  // Field b went to the second entry, although the name it was registered under leads to the
  // first.
  EXPECT_NE(second.findField("b"), nullptr);
  Object* o = engine.create("Twins");
  // Adding a component goes by C++ type and not by name, so the shared name does not produce a
  // FirstTwin here.
  EXPECT_EQ(o->add<SecondTwin>()->b, "two");
  EXPECT_NE(o->add<FirstTwin>(), nullptr);
}

/// Neither registers itself: one has no reflect() at all, the other only the one it inherits,
/// which registers Gun.
class Bare : public Component {};
// Calling reflect() on this type compiles, thanks to inheritance, but registers Gun. A lookup must
// therefore check that the wanted type itself was registered, not just that a reflect() exists.
class Inheritor : public Gun {};

template <class T>
void expectUnregistered(Engine& engine, const std::string& name) {
  // With assertions on, the lookup runs in a child process that has to die with this message. With
  // NDEBUG it simply runs here. In both builds the next line then checks that the failed lookup
  // left no entry behind.
  EXPECT_DEBUG_DEATH(Registry::get().of<T>(), name + " is not registered");
  EXPECT_EQ(Registry::get().find(typeid(T)), nullptr) << name << " was registered behind the caller's back";
#ifdef NDEBUG
  // Without assertions the lookup answers a placeholder that matches and makes nothing.
  const ComponentType& t = Registry::get().of<T>();
  // An empty factory is what makes add<T>() below answer null instead of creating something.
  EXPECT_FALSE(t.factory) << name;
  Object* o = engine.create("Host");
  EXPECT_EQ(o->add<T>(), nullptr) << name;
  EXPECT_EQ(o->get<T>(), nullptr) << name;
  EXPECT_EQ(Registry::get().find(typeid(T)), nullptr) << name;
#else
  (void)engine;
#endif
}

TEST_F(RegistryTest, UsingATypeThatIsNotRegisteredIsAnError) {
  expectUnregistered<Bare>(engine, "Bare");
  expectUnregistered<Inheritor>(engine, "Inheritor");
  EXPECT_EQ(Registry::get().of<Gun>().name, "Gun") << "the inherited reflect() did register the base";
}

TEST_F(RegistryTest, SendMessageReachesEveryComponentWithTheOperationAndIsQuietWhenNoneHasIt) {
  Object* o = engine.create("Target");
  Gun* g = o->add<Gun>();
  Rifle* r = o->add<Rifle>();
  Mirror* m = o->add<Mirror>();
  Gun* removed = o->add<Gun>();
  // The pointer is still read below. That works because no frame runs in this test, and removed
  // components are only taken away at a frame's end.
  o->removeComponent(removed);
  addProbe(o, "p");

  // The count is of components that ran the operation: the Gun, and the Rifle through its base.
  // The Mirror and the probe have no Fire and are passed over.
  EXPECT_EQ(o->sendMessage("Fire"), 2);
  EXPECT_EQ(g->ammo, 2);
  EXPECT_EQ(r->ammo, 2);
  EXPECT_EQ(removed->ammo, 3) << "a removed component hears nothing";

  // Each receiver converts the arguments to its own signature. The int 3 becomes 3.0 for the two
  // guns and is refused by the Mirror, and that refusal is logged without stopping the others.
  const Arg three[] = {3};
  EXPECT_EQ(o->sendMessage("Hit", three), 2) << "the mirror wants a string";
  EXPECT_EQ(g->lastHit, 3.0f);
  EXPECT_EQ(r->lastHit, 3.0f);
  EXPECT_EQ(m->said, "");
  EXPECT_TRUE(logged("message Hit to Target: Hit: argument 1 must be string, got int"));

  const Arg word[] = {std::string("ouch")};
  // The other way round: text suits only the Mirror, so the two guns are not counted.
  EXPECT_EQ(o->sendMessage("Hit", word), 1);
  EXPECT_EQ(m->said, "ouch");

  // The line count is taken first because the mismatches above have already logged errors. Only
  // new lines would matter.
  const size_t lines = engine.log().lines().size();
  EXPECT_EQ(o->sendMessage("Nobody"), 0);
  EXPECT_EQ(engine.log().lines().size(), lines) << "no one has it: no error";
}

}  // namespace
}  // namespace bolt::test

namespace bolt::test {
namespace {

/// Never registered by hand: its first use from code has to find its reflect().
class SelfRegistering : public Component {
 public:
  int charge = 7;
  // registerAll does not call this, so the entry can only come from the first use of the type in
  // code.
  static void reflect() { Registry::get().type<SelfRegistering>("SelfRegistering").field("charge", &SelfRegistering::charge); }
};

TEST_F(RegistryTest, ATypeFirstUsedFromCodeRegistersItselfWithItsFields) {
  // Adding the component looks the type up by its C++ type, and that lookup is what runs
  // reflect().
  engine.create("A")->add<SelfRegistering>();
  const ComponentType* t = Registry::get().find("SelfRegistering");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->findField("charge"), nullptr);
}

}  // namespace
}  // namespace bolt::test
