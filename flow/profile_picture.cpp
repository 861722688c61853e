/*
 * Keeps the player's name and portrait choice in stored keys and mirrors them into the menu's
 * label, displays and ticks. At start the Name key decides whether the first-run panel is shown.
 * Both name panels end in confirmName, but only Submit_Name adds coins and celebrates. A portrait
 * choice goes through Profile_pic, which hides the old pictures, stores the index and lets
 * showPortraits switch on the new ones. One index addresses three picture lists and two button
 * lists, so these must keep the same order.
 */
#include "flow/profile_picture.h"

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace bolt::flow {

namespace {

constexpr float kCongratulationSeconds = 2.0f;
// Longer than the congratulation panel's 2 s, so the effect runs on for about a second after the
// panel has closed.
constexpr float kEffectSeconds = 3.0f;

// A negative index, one past the end and a reference that resolves to nothing all give null, so
// callers need only one test.
Object* at(const std::vector<ObjectRef>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

/// The text element of a name input: the object's own Text, or the one its InputField types into.
ui::Text* textElement(const ObjectRef& input) {
  Object* o = input.get();
  if (!o) return nullptr;
  if (auto* text = o->get<ui::Text>()) return text;
  if (auto* field = o->get<ui::InputField>()) return field->textComponent.get();
  return nullptr;
}

/// Makes `mark` a child of `button` at its centre.
void moveTick(const ObjectRef& mark, Object* button) {
  Object* m = mark.get();
  if (!m || !button) return;
  m->setParent(button, false);
  // Reset after the reparenting, so that no offset from the previous button remains.
  m->setLocalPosition(Vec3(0));
}

}  // namespace

void Profile_Picture::start() {
  // Name is a flag, not the text: confirmName sets it to 1 and puts the text itself in Textname.
  if (base::keys::Name.get() != 0) {
    base::setShown(MakeProfilePanel, false);
  } else {
    base::setShown(MakeProfilePanel, true);
    if (ui::Text* shown = TextName.get()) shown->text = kNoNameLabel;
  }
  // A stored index that the lists do not cover leaves pictures and ticks as the scene has them,
  // because at() then gives null.
  const int chosen = base::keys::CurrentProfile.get();
  showPortraits(chosen);
  // The choosers open on the stored choice as well, not on the scene's first button.
  moveTick(tick, at(profile_btn, chosen));
  moveTick(E_tick, at(E_profile_btn, chosen));
}

void Profile_Picture::lateUpdate() {
  // Rewrites the label from the stored keys on each call, so text put there by other code lasts
  // only until the next one.
  if (ui::Text* shown = TextName.get()) shown->text = base::keys::Name.get() != 0 ? base::keys::Textname.get() : kNoNameLabel;
}

// Only switches pictures on. Hiding the previous ones is left to Profile_pic, which does it before
// calling this; at start nothing is hidden, so a picture the scene leaves active stays visible.
void Profile_Picture::showPortraits(int index) {
  // Holds references, so assigning d.current in the loop changes the member Profile, Profile1 or
  // Profile2 even though d is a copy.
  struct Display {
    const std::vector<ObjectRef>& pics;
    ObjectRef& current;
  };
  for (Display d : {Display{Profile_pics, Profile}, Display{Profile_pics1, Profile1}, Display{Profile_pics2, Profile2}}) {
    Object* pic = at(d.pics, index);
    if (!pic) continue;
    d.current = pic->ref();
    pic->setActive(true);
  }
}

void Profile_Picture::Profile_pic(int y) {
  // Checked before anything changes, so a bad index leaves the stored choice, the ticks and the
  // pictures as they were. Profile_pics alone decides which choices exist.
  if (!at(Profile_pics, y)) {
    engine().log().print("{}: Profile_pic({}): there is no picture {}", object().path(), y, y);
    return;
  }
  // Profile_pics sets the loop's bound and at() absorbs a shorter list: with 6, 6 and 4 pictures,
  // indices 4 and 5 simply skip the third list.
  for (int i = 0; i < static_cast<int>(Profile_pics.size()); ++i)
    for (const std::vector<ObjectRef>* pics : {&Profile_pics, &Profile_pics1, &Profile_pics2})
      if (Object* pic = at(*pics, i)) pic->setActive(false);
  moveTick(tick, at(profile_btn, y));
  moveTick(E_tick, at(E_profile_btn, y));
  base::keys::CurrentProfile.set(y);
  showPortraits(base::keys::CurrentProfile.get());
}

void Profile_Picture::confirmName(const ObjectRef& input, std::string& got, const ObjectRef& panel) {
  ui::Text* typed = textElement(input);
  got = typed ? typed->text : std::string();
  ui::Text* shown = TextName.get();
  if (shown) shown->text = got;
  base::keys::Name.set(1);
  base::setShown(panel, false);
  base::keys::Textname.set(got);
  if (shown) shown->text = base::keys::Textname.get();
  // Only a zero-length text or a missing text element counts as empty; a name made of blanks is
  // kept. For an empty input the label and Textname end as the default name, while `got` stays
  // empty.
  if (!typed || typed->text.empty()) {
    if (shown) shown->text = kDefaultPlayerName;
    base::keys::Textname.set(kDefaultPlayerName);
  }
}

void Profile_Picture::Submit_Name() {
  confirmName(EnterName, Get_Name, MakeProfilePanel);
  base::keys::Score.add(P_R);
  base::setShown(Cong_panel, true);
  // A missing Position_P costs only the effect: the name, the coins and the panel are already
  // dealt with, and celebrate() still starts.
  if (Object* where = Position_P.get()) {
    if (Object* effect = data::spawn(engine(), Particel, where->position(), Quat(1, 0, 0, 0)))
      engine().destroyAfter(effect, kEffectSeconds);
  } else {
    engine().log().print("{}: Profile_Picture has no Position_P for its effect", object().path());
  }
  startSequence(celebrate());
}

Sequence Profile_Picture::celebrate() {
  // The coroutine suspends here, so the panel stays open while the game goes on and is hidden when
  // the sequence resumes.
  co_await wait(kCongratulationSeconds);
  base::setShown(Cong_panel, false);
}

void Profile_Picture::Edit_profile() {
  base::setShown(EditProfilePannel, true);
  Object* carrier = Inpufield.get();
  auto* field = carrier ? carrier->get<ui::InputField>() : nullptr;
  if (!field) {
    engine().log().print("{}: Profile_Picture has no input field on Inpufield", object().path());
    return;
  }
  // The field is filled from the label, so before a name is confirmed it offers the kNoNameLabel
  // text.
  if (ui::Text* shown = TextName.get()) field->setText(shown->text);
}

// Reads EnterName1, whereas Edit_profile fills the field on Inpufield; an untouched name survives
// only when both references lead to the same text.
void Profile_Picture::Edit_submit_name() { confirmName(EnterName1, Get_Name1, EditProfilePannel); }

void Profile_Picture::reflect() {
  Registry::get()
      .type<Profile_Picture>("Profile_Picture")
      .field("EnterName", &Profile_Picture::EnterName)
      .field("Get_Name", &Profile_Picture::Get_Name)
      .field("TextName", &Profile_Picture::TextName)
      .field("MakeProfilePanel", &Profile_Picture::MakeProfilePanel)
      .field("Cong_panel", &Profile_Picture::Cong_panel)
      .field("Particel", &Profile_Picture::Particel)
      .field("Position_P", &Profile_Picture::Position_P)
      .field("EditProfilePannel", &Profile_Picture::EditProfilePannel)
      .field("EnterName1", &Profile_Picture::EnterName1)
      .field("Get_Name1", &Profile_Picture::Get_Name1)
      .field("submit_btn_1", &Profile_Picture::submit_btn_1)
      .field("submit_btn_2", &Profile_Picture::submit_btn_2)
      .field("Profile_pics", &Profile_Picture::Profile_pics)
      .field("Profile", &Profile_Picture::Profile)
      .field("profile_btn", &Profile_Picture::profile_btn)
      .field("tick", &Profile_Picture::tick)
      .field("E_profile_btn", &Profile_Picture::E_profile_btn)
      .field("E_tick", &Profile_Picture::E_tick)
      .field("Error", &Profile_Picture::Error)
      .field("Error1", &Profile_Picture::Error1)
      .field("Profile_pics1", &Profile_Picture::Profile_pics1)
      .field("Profile1", &Profile_Picture::Profile1)
      .field("Profile_pics2", &Profile_Picture::Profile_pics2)
      .field("Profile2", &Profile_Picture::Profile2)
      .field("Inpufield", &Profile_Picture::Inpufield)
      .field("P_R", &Profile_Picture::P_R)
      .op("Profile_pic", &Profile_Picture::Profile_pic)
      .op("Submit_Name", &Profile_Picture::Submit_Name)
      .op("Edit_profile", &Profile_Picture::Edit_profile)
      .op("Edit_submit_name", &Profile_Picture::Edit_submit_name);
}

}  // namespace bolt::flow
