#include "flow/handling.h"

#include <SDL_video.h>

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "flow/loading_level.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/render/window.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bolt::flow {

namespace {

/// The music's source: the object tagged "BGSound" that is staying. A menu visit brings its
/// own copy, which removes itself in favour of the one carried over, so skip doomed ones.
audio::AudioSource* menuMusic(Engine& engine) {
  for (Object* o : engine.findAllWithTag("BGSound"))
    if (!o->pendingRemoval())
      if (auto* source = o->get<audio::AudioSource>()) return source;
  return nullptr;
}

}  // namespace

void Handling::start() {
  // A phone left on the menu keeps its screen on; only a window has a screen saver to hold off.
  if (engine().service<render::Window>()) SDL_DisableScreenSaver();
  vloume = base::keys::SoundVal.get() != 1;
  showVolumeFace();
  // The choice is remembered across runs: a run that starts with the music switched off must
  // not play it while the switch reads "off" (the music object starts playing on its own).
  if (!vloume)
    if (audio::AudioSource* music = menuMusic(engine())) music->setEnabled(false);
}

void Handling::lateUpdate() {
  if (ui::Text* text = Score.get()) text->text = std::to_string(base::keys::Score.get());
  ui::Image* bar = LoadingImage.get();
  if (ui::Text* text = loading_text.get(); text && bar) text->text = percentText(bar->fillAmount);
  if (bar && bar->fillAmount == 1.0f && NeedBar) {
    hideOverlay();
    NeedBar = false;
  } else if (!NeedBar) {
    hideOverlay();
  }
  showVolumeFace();
}

void Handling::hideOverlay() {
  base::setShown(BackgroundImage, false);
  if (ui::Image* bar = LoadingImage.get()) bar->object().setActive(false);
  base::setShown(LoadImage_OFF, false);
}

void Handling::showVolumeFace() {
  base::setShown(VolumeOn, vloume);
  base::setShown(VolumeOff, !vloume);
}

void Handling::VolumeHandler() {
  audio::AudioSource* music = menuMusic(engine());
  if (!music) engine().log().print("{}: no music object tagged BGSound to switch", object().path());
  if (vloume) {
    base::setShown(VolumeOff, true);
    base::setShown(VolumeOn, false);
    if (music) music->setEnabled(false);
    base::keys::SoundVal.set(1);
  } else {
    base::setShown(VolumeOn, true);
    base::setShown(VolumeOff, false);
    if (music) music->setEnabled(true);
    base::keys::SoundVal.set(2);
  }
  vloume = !vloume;
}

void Handling::play() { engine().scenes().load("InappLoading"); }
void Handling::rate() { base::setShown(RateUsPanel, true); }
void Handling::rate_exit() { base::setShown(RateExitPanel, true); }
void Handling::rate_no() { base::setShown(RateUsPanel, false); }
void Handling::exit() { base::setShown(RateUsPanel, true); }
void Handling::exit_no() { base::setShown(ExitPanel, false); }
void Handling::CP_Pannel_Hide() { base::setShown(CPPanel, false); }
void Handling::languagebutton() { base::setShown(langbtn, true); }
void Handling::Language_panel_off() { base::setShown(langbtn, false); }
void Handling::Rewarded_Function() { base::setShown(Reward_Panel, true); }
void Handling::Get_Five_Coins() { base::keys::Score.add(WC); }

void Handling::rate_no_exit() {
  base::setShown(RateExitPanel, false);
  base::setShown(ExitPanel, true);
}

void Handling::rate_yes() { net::addressOpener(engine()).open(GamePageAddress); }
void Handling::moreapps() { net::addressOpener(engine()).open(DeveloperPageAddress); }

void Handling::exit_yes() {
  // Quitting is closing the window: the main loop ends after this frame and the store is
  // flushed on the way out. A run without a window has nothing to close and keeps running.
  engine().log().info("the player quit from the main menu");
  if (auto* window = engine().service<render::Window>()) window->requestClose();
}

void Handling::reflect() {
  Registry::get()
      .type<Handling>("Handling")
      .field("Score", &Handling::Score)
      .field("RateUsPanel", &Handling::RateUsPanel)
      .field("RateExitPanel", &Handling::RateExitPanel)
      .field("ExitPanel", &Handling::ExitPanel)
      .staticField("vloume", &Handling::vloume, Lifetime::Run)
      .field("VolumeOn", &Handling::VolumeOn)
      .field("VolumeOff", &Handling::VolumeOff)
      .field("BackgroundImage", &Handling::BackgroundImage)
      .field("LoadingImage", &Handling::LoadingImage)
      .staticField("NeedBar", &Handling::NeedBar, Lifetime::Run)
      .field("CPPanel", &Handling::CPPanel)
      .field("LoadImage_OFF", &Handling::LoadImage_OFF)
      .field("loading_text", &Handling::loading_text)
      .staticField("touchsmooth", &Handling::touchsmooth, Lifetime::Run)
      .field("langbtn", &Handling::langbtn)
      .field("Reward_Panel", &Handling::Reward_Panel)
      .field("WC", &Handling::WC)
      .field("GamePageAddress", &Handling::GamePageAddress)
      .field("DeveloperPageAddress", &Handling::DeveloperPageAddress)
      .op("play", &Handling::play)
      .op("rate", &Handling::rate)
      .op("rate_exit", &Handling::rate_exit)
      .op("moreapps", &Handling::moreapps)
      .op("rate_yes", &Handling::rate_yes)
      .op("rate_no", &Handling::rate_no)
      .op("exit", &Handling::exit)
      .op("rate_no_exit", &Handling::rate_no_exit)
      .op("exit_yes", &Handling::exit_yes)
      .op("exit_no", &Handling::exit_no)
      .op("VolumeHandler", &Handling::VolumeHandler)
      .op("CP_Pannel_Hide", &Handling::CP_Pannel_Hide)
      .op("languagebutton", &Handling::languagebutton)
      .op("Language_panel_off", &Handling::Language_panel_off)
      .op("Rewarded_Function", &Handling::Rewarded_Function)
      .op("Get_Five_Coins", &Handling::Get_Five_Coins);
}

}  // namespace bolt::flow
