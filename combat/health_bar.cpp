/*
 * Draws the hero's status panel from the hero's StatusC, which is read afresh on each interface
 * pass, so the panel keeps no copy of the values that could go stale. start() looks the hero up by
 * tag when none is set and derives the width of the number labels. drawGui() then gets the sheet
 * through status(), which repeats the lookup while the hero is absent, and sizes the bars with
 * barWidth(). Without a hero or a sheet nothing is drawn.
 */
#include "combat/health_bar.h"

#include <string>

#include "combat/status.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

namespace {

// The level number sits in a fixed square beside the bars.
constexpr float kLevelBox = 50;

std::string ofMaximum(int value, int maximum) { return std::to_string(value) + "/" + std::to_string(maximum); }

}  // namespace

void HealthBarC::start() {
  if (Object* hero = engine().findWithTag("Player"); player.isNull() && hero) player = hero->ref();
  // The labels get the width of a full bar, 1.6 * 100 = 160 pixels at the default scale. This
  // replaces any value stored in the scene, and a later change of barMultiply does not reach it.
  hptext = barMultiply * 100;
}

float HealthBarC::barWidth(int value, int maximum) const {
  if (maximum == 0) return 0;
  // 64 bits so a huge scene value cannot overflow the product.
  const int64_t percentTimesMax = int64_t{value} * 100;
  // For 50 of 200 at scale 1.6: 5000 / 200 = 25 percent, so 40 pixels. Nothing is clamped here:
  // 250 of 200 gives 125 percent and 200 pixels.
  return barMultiply * static_cast<float>(static_cast<double>(percentTimesMax) / maximum);
}

StatusC* HealthBarC::status() {
  Object* hero = player.get();
  // The hero may not be in play yet when the panel starts; look again until it is.
  if (!hero) {
    hero = engine().findWithTag("Player");
    if (hero) player = hero->ref();
  }
  if (!hero) return nullptr;
  // The sheet may sit on the hero object or below it; the hero's own one wins.
  if (auto* s = hero->get<StatusC>()) return s;
  return hero->getInChildren<StatusC>();
}

void HealthBarC::drawGui() {
  StatusC* s = status();
  if (!s) return;
  ui::Gui& gui = ui::gui(engine());
  const auto bh = static_cast<float>(barHeight);
  // The background goes first so that the bars and texts drawn after it lie on top.
  gui.drawTexture({maxHpBarPosition.x, maxHpBarPosition.y, static_cast<float>(maxHpBarWidth), static_cast<float>(maxHpBarHeigh)},
                  maxHpBar);
  gui.drawTexture({hpBarPosition.x, hpBarPosition.y, barWidth(s->health, s->totalMaxHealth), bh}, hpBar);
  gui.drawTexture({mpBarPosition.x, mpBarPosition.y, barWidth(s->mana, s->totalMaxMana), bh}, mpBar);
  gui.drawTexture({expBarPosition.x, expBarPosition.y, barWidth(s->exp, s->maxExp), static_cast<float>(expBarHeight)}, expBar);
  gui.label({levelPosition.x, levelPosition.y, kLevelBox, kLevelBox}, std::to_string(s->level), textStyle);
  // The label box keeps the full bar width, not the current one, so the text stays in place as the
  // bar shrinks.
  gui.label({hpBarPosition.x, hpBarPosition.y, hptext, bh}, ofMaximum(s->health, s->totalMaxHealth), hpTextStyle);
  gui.label({mpBarPosition.x, mpBarPosition.y, hptext, bh}, ofMaximum(s->mana, s->totalMaxMana), hpTextStyle);
}

void HealthBarC::reflect() {
  Registry::get()
      .type<HealthBarC>("HealthBarC")
      .field("maxHpBar", &HealthBarC::maxHpBar)
      .field("hpBar", &HealthBarC::hpBar)
      .field("mpBar", &HealthBarC::mpBar)
      .field("expBar", &HealthBarC::expBar)
      .field("maxHpBarPosition", &HealthBarC::maxHpBarPosition)
      .field("hpBarPosition", &HealthBarC::hpBarPosition)
      .field("mpBarPosition", &HealthBarC::mpBarPosition)
      .field("expBarPosition", &HealthBarC::expBarPosition)
      .field("levelPosition", &HealthBarC::levelPosition)
      .field("maxHpBarWidth", &HealthBarC::maxHpBarWidth)
      .field("maxHpBarHeigh", &HealthBarC::maxHpBarHeigh)
      .field("barHeight", &HealthBarC::barHeight)
      .field("expBarHeight", &HealthBarC::expBarHeight)
      .field("textStyle", &HealthBarC::textStyle)
      .field("hpTextStyle", &HealthBarC::hpTextStyle)
      .field("barMultiply", &HealthBarC::barMultiply)
      .field("player", &HealthBarC::player)
      .field("hptext", &HealthBarC::hptext);
}

}  // namespace bolt::combat
