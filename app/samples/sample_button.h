#pragma once
// SampleButton: registered operations, an object reference, an asset reference, a class-wide
// field and a timed removal.
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::app {

/// A pressable thing: `Press` counts and bumps the referenced counter, `Spark` spawns a
/// short-lived template copy near the object. A sample of operations with their signatures.
class SampleButton : public Component {
 public:
  std::string label;
  int presses = 0;
  /// The object whose SampleCounter each press bumps; may be unset.
  ObjectRef counter;
  TemplateRef spark{{"template:SampleSpark"}};
  float sparkLife = 1.0f;
  /// The most recent spark; reads null once it has been removed.
  ObjectRef lastSpark;

  /// Presses of every SampleButton since start (or the last ResetTotal).
  static inline int totalPresses = 0;

  void Press();
  void Add(int n);
  /// Points the button at another counter object (null unlinks it).
  void Link(Object* counterObject);
  std::string Describe() const;
  Object* Spark();
  static void ResetTotal();

  static void reflect();
};

}  // namespace bolt::app
