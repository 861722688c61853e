#pragma once
// playermovements: the push a freshly placed hero body gets once.
#include "platform/core/component.h"

namespace bolt::physics {
class Rigidbody;
}

namespace bolt::combat {

/// At start pushes `rb` once with a force of (0, 400, 30), up and a little forward.
class playermovements : public Component {
 public:
  CompRef<physics::Rigidbody> rb;

  void start() override;
  static void reflect();
};

}  // namespace bolt::combat
