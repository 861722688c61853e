#pragma once
// OneByOne: the one-by-one enemy activator; for now its class-wide flag that defeats set.
#include "platform/core/component.h"

namespace bolt::flow {

/// Reveals the next enemy group on the first kill. Every enemy defeat sets `condition`; the
/// activator's own check, which reads and clears it, builds on this class in place.
class OneByOne : public Component {
 public:
  /// An enemy was defeated since the activator last looked; not reset per level.
  static inline bool condition = false;

  static void reflect();
};

}  // namespace bolt::flow
