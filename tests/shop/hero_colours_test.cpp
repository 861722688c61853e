// The colour dressers: which mesh wears a model's colour, ColorChange with and without body
// parts, the start-of-scene dressers color and Color2, and the class-wide recolour request.
#include <gtest/gtest.h>

#include "base/progress_keys.h"
#include "base/shop_requests.h"
#include "shop/hero_colours.h"
#include "tests/shop/shop_fixture.h"

namespace bolt::shop::test {
namespace {


TEST_F(ShopTest, TheColourMeshIsTheFirstMeshDepthFirstHiddenPartsIncluded) {
  // Model A wears its own mesh; B's first child holds the mesh deeper down before B's
  // second child; C's only mesh is on a hidden part; D has none.
  Object* a = meshObject("A");
  meshObject("AChild", a);
  Object* b = make("B");
  Object* b1 = make("B1", b);
  Object* deep = meshObject("B1a", b1);
  meshObject("B2", b);
  Object* c = make("C");
  Object* hidden = meshObject("Hidden", make("Group", c), "plain", false);
  Object* d = make("D");
  make("Empty", d);

  EXPECT_EQ(colourMesh(*a), a->get<render::MeshRenderer>());
  EXPECT_EQ(colourMesh(*b), deep->get<render::MeshRenderer>());
  EXPECT_EQ(colourMesh(*c), hidden->get<render::MeshRenderer>());
  EXPECT_EQ(colourMesh(*d), nullptr);
}

TEST_F(ShopTest, ColorChangeDressesTheFirstMeshOrEachBodyPart) {
  Object* single = make("Single");
  Object* first = meshObject("First", single);
  Object* second = meshObject("Second", single);
  auto* plain = add<material_change>(single, [](material_change& m) { m.newMaterial = fourColours(); });

  Object* multi = make("Multi");
  Object* arm = make("Arm", multi);
  Object* armMesh = meshObject("Mesh", arm);
  Object* armTrim = meshObject("Trim", arm);
  Object* leg = meshObject("Leg", multi);
  Object* tail = meshObject("Tail", multi);
  auto* parts = add<material_change>(multi, [&](material_change& m) {
    m.newMaterial = fourColours();
    m.multi_bodypart = true;
    m.body_parts = {arm->ref(), leg->ref()};
  });
  frames(1);

  base::keys::Material.set(2);
  plain->ColorChange();
  parts->ColorChange();
  EXPECT_EQ(worn(first), "material:blue");
  EXPECT_EQ(worn(second), "material:plain");
  EXPECT_EQ(worn(armMesh), "material:blue");
  EXPECT_EQ(worn(armTrim), "material:plain") << "one mesh per body part";
  EXPECT_EQ(worn(leg), "material:blue");
  EXPECT_EQ(worn(tail), "material:plain") << "not a listed body part";

  // A removed body part is skipped; the others still change.
  engine.destroyNow(arm);
  base::keys::Material.set(3);
  parts->ColorChange();
  EXPECT_EQ(worn(leg), "material:green");
}

TEST_F(ShopTest, AColourWithoutAMaterialChangesNothing) {
  Object* model = meshObject("Model");
  auto* dresser = add<material_change>(model, [](material_change& m) {
    m.newMaterial = {MaterialRef{{"material:red"}}, MaterialRef{{"material:yellow"}}};
  });
  frames(1);
  for (int chosen : {2, -1}) {
    SCOPED_TRACE(chosen);
    base::keys::Material.set(chosen);
    dresser->ColorChange();
    EXPECT_EQ(worn(model), "material:plain");
  }
  EXPECT_TRUE(logged("has no material for colour 2"));
}

TEST_F(ShopTest, ColorAndColor2DressTheirModelsWhenTheSceneStarts) {
  base::keys::Material.set(1);
  Object* hero = make("Hero");
  Object* body = make("Body", hero);
  Object* torso = meshObject("Torso", body);
  Object* visor = meshObject("Visor", body);
  Object* head = meshObject("Head", hero);
  add<color>(hero, [&](color& c) {
    c.Materials = fourColours();
    c.multi_bodypart = true;
    c.body_parts = {body->ref(), head->ref()};
  });
  Object* car = meshObject("Car");
  Object* wheel = meshObject("Wheel", car);
  add<Color2>(car, [](Color2& c) { c.Materials = fourColours(); });
  Object* bare = make("Bare");
  meshObject("Child", bare);
  add<Color2>(bare, [](Color2& c) { c.Materials = fourColours(); });

  EXPECT_EQ(worn(torso), "material:plain") << "nothing before the scene starts";
  frames(1);
  EXPECT_EQ(worn(torso), "material:yellow");
  EXPECT_EQ(worn(visor), "material:plain");
  EXPECT_EQ(worn(head), "material:yellow");
  EXPECT_EQ(worn(car), "material:yellow");
  EXPECT_EQ(worn(wheel), "material:plain") << "Color2 dresses its own object's mesh only";
  EXPECT_EQ(worn(bare->child(0)), "material:plain");
  EXPECT_TRUE(logged("Color2 has no mesh on its object"));
}

TEST_F(ShopTest, TheRecolourRequestDressesAtEachPhysicsStepAndEndsASecondAfterItsRaise) {
  Object* model = make("Model");
  Object* mesh = meshObject("Mesh", model);
  add<material_change>(model, [](material_change& m) {
    m.newMaterial = fourColours();
    // The request dresses the model's own first mesh, body parts or not.
    m.multi_bodypart = true;
  });
  frames(1);
  base::keys::Material.set(3);
  EXPECT_EQ(worn(mesh), "material:plain") << "nothing without a request";

  base::inapppurchaseShared::Color1 = true;
  const double raisedAt = engine.time().time;
  frames(1);
  EXPECT_EQ(worn(mesh), "material:green");
  // Every step while the request stands dresses again: a change of colour shows at once.
  base::keys::Material.set(1);
  frames(1);
  EXPECT_EQ(worn(mesh), "material:yellow");
  until(raisedAt + 0.95);
  EXPECT_TRUE(base::inapppurchaseShared::Color1);
  until(raisedAt + 1.05);
  EXPECT_FALSE(base::inapppurchaseShared::Color1);

  // A second raise gets its own full second.
  base::inapppurchaseShared::Color1 = true;
  const double again = engine.time().time;
  until(again + 0.95);
  EXPECT_TRUE(base::inapppurchaseShared::Color1);
  until(again + 1.05);
  EXPECT_FALSE(base::inapppurchaseShared::Color1);
}

}  // namespace
}  // namespace bolt::shop::test
