// Dotted field paths into lists and records, on components and class-wide fields, through
// the driver in-process (the sample types have no lists or records to walk).
#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "platform/core/engine.h"
#include "tests/app/driver_steps.h"

namespace bolt::test {
namespace {

// Registers a record type and a component type by name, puts the component on one object, and
// sends that object a scripted list of get and set commands. Each step pairs a command with
// whether it should succeed and the text expected of it. All steps share one engine and run in
// order, so later expectations depend on what earlier steps wrote and on refused steps having
// written nothing.
struct Entry {
  int score = 0;
  std::string who;
};
struct Scores : Component {
  std::vector<Entry> rows{{10, "ann"}, {20, "bob"}};
  std::vector<int> marks{1, 2, 3};
  // One list for the whole process: a new Engine does not reset it, so the 7 written by the steps
  // stays after the test.
  static inline std::vector<int> shared{5, 6};

  float average() const {
    float sum = 0;
    for (int m : marks) sum += static_cast<float>(m);
    // The empty case is answered apart because 0 / 0 in floats would give NaN.
    return marks.empty() ? 0.0f : sum / static_cast<float>(marks.size());
  }
};

void reflectTypes() {
  Registry::get().record<Entry>("Entry").field("score", &Entry::score).field("who", &Entry::who);
  Registry::get()
      .type<Scores>("Scores")
      .field("rows", &Scores::rows)
      .field("marks", &Scores::marks)
      .op("Average", &Scores::average)
      .staticField("shared", &Scores::shared);
}

TEST(FieldPaths, WalkIntoListsAndRecordsAndFailWithoutChangingAnything) {
  reflectTypes();
  Engine engine;
  app::Driver driver(engine, 1.0f / 60.0f);
  // Looked up by its registered name, and the result is dereferenced, so reflectTypes() must have
  // run first.
  engine.create("Board")->add(*Registry::get().find("Scores"));
  auto ask = [&](const std::string& line) { return driver.answerLine(line); };
  // Ends in a comma and a space, so each command that uses it must add at least one more key.
  const std::string at = R"("path": "/Board", "component": "Scores", )";
  // The refused write of [4, "x"] has a valid first element, so a list filled in place would show
  // up as a leading 4. The later [1, 9, 3] proves that only marks.1 changed, and Average then
  // gives 13 / 3 = 4.3333335.
  runSteps(ask, {
    {R"({"cmd": "get", )" + at + R"("field": "rows.1.score"})", true, "20"},
    {R"({"cmd": "get", )" + at + R"("field": "rows.0"})", true, R"({"score": 10, "who": "ann"})"},
    {R"({"cmd": "set", )" + at + R"("field": "rows.0.who", "value": "cy"})", true, ""},
    {R"({"cmd": "get", )" + at + R"("field": "rows.0.who"})", true, R"("cy")"},
    {R"({"cmd": "set", )" + at + R"("field": "marks.1", "value": 9})", true, ""},
    {R"({"cmd": "set", )" + at + R"("field": "marks.2", "value": "x"})", false, "Scores.marks.2"},
    {R"({"cmd": "set", )" + at + R"("field": "marks", "value": [4, "x"]})", false, "Scores.marks"},
    {R"({"cmd": "get", )" + at + R"("field": "marks"})", true, "[1, 9, 3]"},
    {R"({"cmd": "get", )" + at + R"("field": "rows.2.score"})", false, "out of range"},
    {R"({"cmd": "get", )" + at + R"("field": "rows.first"})", false, "not an index"},
    {R"({"cmd": "get", )" + at + R"("field": "rows.0.age"})", false, "no field \"age\""},
    {R"({"cmd": "get", )" + at + R"("field": "marks.0.x"})", false, "has no part \"x\""},
    {R"({"cmd": "get", )" + at + R"("field": "rows..score"})", false, "empty step"},
    {R"({"cmd": "get", )" + at + R"("field": ".rows"})", false, "not a field path"},
    {R"({"cmd": "set", )" + at + R"("field": "rows", "value": [{"score": 1, "who": "dee"}]})", true, ""},
    {R"({"cmd": "get", )" + at + R"("field": "rows"})", true, R"([{"score": 1, "who": "dee"}])"},
    {R"({"cmd": "get", "static": "Scores.shared.1"})", true, "6"},
    {R"({"cmd": "set", "static": "Scores.shared.0", "value": 7})", true, ""},
    {R"({"cmd": "get", "static": "Scores.shared"})", true, "[7, 6]"},
    {R"({"cmd": "get", "static": "Scores.shared.2"})", false, "out of range"},
  });
  // A float an operation returns reads as a float field would: the shortest form, not the double.
  EXPECT_EQ(ask(R"({"cmd": "call", )" + at + R"("op": "Average"})"), R"({"ok":true,"value":4.3333335})");
}

}  // namespace
}  // namespace bolt::test
