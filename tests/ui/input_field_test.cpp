// Input fields: a press focuses one, typing edits it at the caret within the character limit,
// Return or a press elsewhere ends the edit and hands the text to the bound operations.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

using K = input::TextEvent::Kind;

// What a typewriter adds at a time: a whole letter, never past the end of a cut-off one.
TEST(LetterBytes, AWholeLetterAtATimeAndNothingPastTheEnd) {
  const struct {
    std::string text;
    size_t at, bytes;
  } cases[] = {{"ab", 0, 1}, {"\xC3\xA9t\xC3\xA9", 0, 2}, {"\xC3\xA9t\xC3\xA9", 2, 1}, {"\xE2\x82\xAC", 0, 3},
               {"\xF0\x9F\x98\x80", 0, 4}, {"a\xE2\x82", 1, 2}, {"ab", 2, 0}, {"", 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(ui::letterBytes(c.text, c.at), c.bytes) << c.text << " at " << c.at;
}

/// Where the end-of-edit bindings deliver the name.
struct Profile : Component {
  std::vector<std::string> names;
  void Submit_Name(std::string name) { names.push_back(std::move(name)); }
  static void reflect() { Registry::get().type<Profile>("Profile").op("Submit_Name", &Profile::Submit_Name); }
};

class InputFieldTest : public UiFixture {
 protected:
  bool reflected = (Profile::reflect(), true);
  Object* hud = canvas("Hud");
  Profile* profile = add<Profile>(engine.create("Menu"));
  Object* fieldObject = box(hud, "EnterName", {100, 100}, {400, 60});
  ui::Text* shown = add<ui::Text>(box(fieldObject, "Text", {10, 10}, {380, 40}));
  ui::Text* hint = add<ui::Text>(box(fieldObject, "Placeholder", {10, 10}, {380, 40}), [](auto& t) { t.text = "Your name"; });
  ui::InputField* field = add<ui::InputField>(fieldObject, [&](ui::InputField& f) {
    f.textComponent = shown;
    f.placeholder = hint;
    f.characterLimit = 6;
    f.onEndEdit = {ui::UiCall{profile->object().ref(), "Profile", "Submit_Name", "", {}}};
  });

  void typed(std::vector<input::TextEvent> events) {
    for (auto& e : events) in.injectText(std::move(e));
    frame();
  }
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretWithinTheLimitAndReturnHandsTheTextOver) {
  frame();
  EXPECT_TRUE(hint->enabled());
  tap({200, 130});
  ASSERT_TRUE(field->focused());
  EXPECT_TRUE(in.textInput()) << "SDL text input is on while a field is focused";
  EXPECT_EQ(ui.selected(), fieldObject->ref());

  typed({{K::Text, "Aña"}, {K::Text, "b"}});
  EXPECT_EQ(field->text, "Añab");
  EXPECT_EQ(shown->text, "Añab") << "the text element holds exactly what was typed";
  EXPECT_FALSE(hint->enabled());
  typed({{K::Left, ""}, {K::Left, ""}, {K::Backspace, ""}, {K::Text, "n"}});  // the ñ goes, whole
  EXPECT_EQ(field->text, "Anab");
  EXPECT_EQ(field->caret(), 2u);
  typed({{K::Home, ""}, {K::Delete, ""}, {K::End, ""}, {K::Text, "ellen!!"}});  // 6 characters at most
  EXPECT_EQ(field->text, "nabell");
  EXPECT_TRUE(profile->names.empty()) << "nothing is handed over while typing";

  typed({{K::Submit, ""}, {K::Text, "x"}});  // what comes after Return goes nowhere
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(in.textInput());
  EXPECT_EQ(profile->names, std::vector<std::string>{"nabell"});
  EXPECT_EQ(field->text, "nabell");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndTheDriverTypesAsAPlayerWould) {
  Object* other = box(hud, "Panel", {800, 800}, {100, 100});
  add<ui::Image>(other);
  frame();
  tap({200, 130});
  typed({{K::Text, "Ana"}});
  tap({850, 850});
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(profile->names, std::vector<std::string>{"Ana"});

  ASSERT_TRUE(ui.type(*field, "Bartholomew"));
  EXPECT_EQ(field->text, "Bartho");
  EXPECT_EQ(shown->text, "Bartho");
  EXPECT_EQ(profile->names, (std::vector<std::string>{"Ana", "Bartho"}));
  field->interactable = false;
  EXPECT_EQ(ui.type(*field, "Eve").error(), "the InputField on /Hud/EnterName is not interactable");
  EXPECT_EQ(field->text, "Bartho");

  // Set from outside (code, the driver's set), the text still shows.
  field->text = "";
  frame();
  EXPECT_EQ(shown->text, "");
  EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, TheCaretBlinksAfterTheTypedText) {
  frame();
  tap({200, 130});
  typed({{K::Text, "Ana"}});
  auto caret = [&]() -> const render::DrawCommand* {
    for (const auto& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Rect) return &c;
    return nullptr;
  };
  const render::DrawCommand* first = caret();
  ASSERT_NE(first, nullptr);
  const float width = renderer->recorder().measureText("Ana", 14).x;
  EXPECT_NEAR(first->rect.x, 110 + width, 0.5f);
  int shownFrames = 0;
  for (int i = 0; i < 60; ++i) {  // 0.85 blinks a second: on for about 35 of 60 frames
    frame();
    shownFrames += caret() ? 1 : 0;
  }
  EXPECT_GT(shownFrames, 25);
  EXPECT_LT(shownFrames, 45);
}

}  // namespace
}  // namespace bolt::test
