/*
 * Measures the distance between two objects on each update and switches a map marker or an
 * object's visibility by comparing it with a fixed range. The three components work independently
 * and keep the last measurement in Distance_. When a measured object is missing, the update ends
 * early, so the distance and the display stay as they were.
 */
#include "flow/guidance.h"

#include <glm/geometric.hpp>

#include "base/entries.h"
#include "flow/game_handler.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/minimap/minimap.h"

namespace bolt::flow {

void detecion_car::update() {
  const Object* p = Player.get();
  if (!p) return;
  Distance_ = glm::distance(p->position(), object().position());
  auto* marker = object().get<kits::minimap::MiniMapMarker>();
  if (!marker) return;
  // The comparison is strict: 69.9 units sets the target, exactly 70 clears it. Target_set is
  // assigned again on each update in range, so a changed value is picked up.
  if (Distance_ < kRange)
    marker->target = Target_set;
  else
    marker->clearTarget();
}

void detecion_car::reflect() {
  Registry::get()
      .type<detecion_car>("detecion_car")
      .field("Target_set", &detecion_car::Target_set)
      .field("Player", &detecion_car::Player)
      .field("Distance_", &detecion_car::Distance_);
}

void Find_Distance::start() {
  // The hero is resolved once here, and update measures from this result.
  Player = base::heroEntry(Players, Player);
}

void Find_Distance::update() {
  const Object* p = Player.get();
  const Object* c = car.get();
  if (!p || !c) return;
  Distance_ = glm::distance(p->position(), c->position());
  // The arrow is optional; the distance is stored without it.
  if (Object* arrow = Arrow_Model.get()) arrow->setActive(Distance_ < kRange);
}

void Find_Distance::reflect() {
  Registry::get()
      .type<Find_Distance>("Find_Distance")
      .field("Players", &Find_Distance::Players)
      .field("Player", &Find_Distance::Player)
      .field("car", &Find_Distance::car)
      .field("Distance_", &Find_Distance::Distance_)
      .field("Arrow_Model", &Find_Distance::Arrow_Model);
}

void Find_Distance_2::update() {
  Object* on = Car_On.get();
  const Object* off = Car_Off.get();
  if (!on || !off) return;
  Distance_ = glm::distance(on->position(), off->position());
  // The sense is opposite to Find_Distance: 50 units or less hides Car_On, 50.1 shows it.
  on->setActive(Distance_ > kRange);
}

void Find_Distance_2::reflect() {
  Registry::get()
      .type<Find_Distance_2>("Find_Distance_2")
      .field("Car_On", &Find_Distance_2::Car_On)
      .field("Car_Off", &Find_Distance_2::Car_Off)
      .field("Distance_", &Find_Distance_2::Distance_);
}

}  // namespace bolt::flow
