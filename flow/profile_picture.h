#pragma once
// Profile_Picture: the player's name and portrait on the main menu, and the first-run welcome.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::ui {
class Text;
}

namespace bolt::flow {

/// The profile: asks for a name on the first run (paying `P_R` coins per confirmation there),
/// lets the player edit it later without pay, and shows the chosen portrait ("CurrentProfile")
/// in three displays with a tick on its button in both choosers. An empty name is stored as
/// "Player One".
class Profile_Picture : public Component {
 public:
  ObjectRef EnterName;
  std::string Get_Name;
  CompRef<ui::Text> TextName;
  ObjectRef MakeProfilePanel;
  ObjectRef Cong_panel;
  TemplateRef Particel;
  ObjectRef Position_P;
  ObjectRef EditProfilePannel;
  ObjectRef EnterName1;
  std::string Get_Name1;
  ObjectRef submit_btn_1;
  ObjectRef submit_btn_2;
  std::vector<ObjectRef> Profile_pics;
  ObjectRef Profile;
  std::vector<ObjectRef> profile_btn;
  ObjectRef tick;
  std::vector<ObjectRef> E_profile_btn;
  ObjectRef E_tick;
  ObjectRef Error;
  ObjectRef Error1;
  std::vector<ObjectRef> Profile_pics1;
  ObjectRef Profile1;
  std::vector<ObjectRef> Profile_pics2;
  ObjectRef Profile2;
  ObjectRef Inpufield;
  int P_R = 500;

  void start() override;
  void lateUpdate() override;

  void Profile_pic(int y);
  void Submit_Name();
  void Edit_profile();
  void Edit_submit_name();

  static void reflect();

 private:
  /// Steps shared by both confirmations: read, store and show the name, close `panel`.
  void confirmName(const ObjectRef& input, std::string& got, const ObjectRef& panel);
  void showPortraits(int index);
  Sequence celebrate();
};

/// What a name confirmed empty becomes.
inline constexpr const char* kDefaultPlayerName = "Player One";
/// What the name label reads before a name is confirmed.
inline constexpr const char* kNoNameLabel = "Edit Profile";

}  // namespace bolt::flow
