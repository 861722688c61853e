// How references to components show in driver answers: the registered view of the most
// derived type that has one, else the default view, and null once the component is gone.
#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "app/driver/json_match.h"
#include "platform/core/engine.h"

namespace bolt::app {
namespace {

// Follows one component reference through the driver while its target and the registered views
// change. The field is declared as a Gauge but holds a FancyGauge, so each answer shows which type
// the driver went by. The steps build on each other: default view, then the base type's view, then
// the derived type's, then removal.
struct Gauge : Component {};
struct FancyGauge : Gauge {};
struct Board : Component {
  CompRef<Gauge> gauge;
};

void reflectTypes() {
  Registry::get().type<Gauge>("Gauge");
  // The registry is told of the base explicitly; this link relates a FancyGauge to views
  // registered under "Gauge".
  Registry::get().type<FancyGauge>("FancyGauge").base<Gauge>();
  Registry::get().type<Board>("Board").field("gauge", &Board::gauge);
}

TEST(RefViews, TheMostDerivedRegisteredViewShowsAComponentReference) {
  reflectTypes();
  Engine engine;
  Driver driver(engine, 1.0f / 60.0f);
  Object* dial = engine.create("Dial");
  auto* fancy = static_cast<FancyGauge*>(dial->add(*Registry::get().find("FancyGauge")));
  Object* board = engine.create("Board");
  static_cast<Board*>(board->add(*Registry::get().find("Board")))->gauge = CompRef<Gauge>(fancy);
  const Json get = {{"cmd", "get"}, {"path", "/Board"}, {"component", "Board"}, {"field", "gauge"}};
  auto value = [&] {
    const Json a = driver.answer(get);
    EXPECT_TRUE(a.value("ok", false)) << a;
    return a.value("value", Json());
  };

  // The default view names the actual type, FancyGauge, not the field's declared Gauge.
  EXPECT_TRUE(jsonMatches(value(), Json::parse(R"({"path": "/Dial", "active": true, "component": "FancyGauge"})"))) << value();
  dial->setActive(false);
  EXPECT_TRUE(jsonMatches(value(), Json::parse(R"({"path": "/Dial", "active": false, "component": "FancyGauge"})"))) << value();

  // No view exists for FancyGauge yet, so the one for its base applies.
  driver.registerRefView("Gauge", [](const Component& c) { return Json{{"path", c.object().path()}, {"reading", 7}}; });
  EXPECT_TRUE(jsonMatches(value(), Json::parse(R"({"path": "/Dial", "reading": 7})"))) << value();
  driver.registerRefView("FancyGauge", [](const Component&) { return Json("fancy"); });
  EXPECT_EQ(value(), "fancy");

  dial->destroy();
  EXPECT_EQ(value(), "fancy") << "removal waits for the end of the frame";
  // Ends the frame in which the removal was asked for; only then does the reference read as null.
  engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(value().is_null());
}

}  // namespace
}  // namespace bolt::app
