#pragma once
// RespawnMonsterC: the remains of a defeated monster, which bring it back at a spawn point.
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bolt::combat {

/// At start: one of the objects tagged `pointName`, drawn at random, gets a fresh copy of
/// `enemy` after `delay` seconds, up to `randomPoint` further along +x and +z, turned as the
/// point is and named as the template; the remains go a second later. With no spawn point the
/// remains just go after `delay` + 1 s.
class RespawnMonsterC : public Component {
 public:
  TemplateRef enemy;
  std::string pointName = "SpawnPoint";
  float delay = 3.0f;
  float randomPoint = 10.0f;

  void start() override;
  static void reflect();

 private:
  Sequence respawnAt(ObjectRef point);
  void bringBack(const Object& point);
};

}  // namespace bolt::combat
