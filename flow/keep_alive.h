#pragma once
// The keep-alive components: objects that survive scene loads, without duplicates by tag.
#include "platform/core/component.h"

namespace bolt::flow {

/// Removes its object when it is created while another object carries the same tag.
class DontDestroOnload : public Component {
 public:
  void created() override;

  static void reflect();
};

/// Makes its object survive scene loads (its root, with everything under it).
class DontDestroySound : public Component {
 public:
  void start() override;

  static void reflect();
};

/// The same as DontDestroySound under the name other scenes use.
class DontDestroyonload : public DontDestroySound {
 public:
  static void reflect();
};

/// Survives scene loads, unless it is a duplicate by tag when created: then it removes its
/// object, so a scene that brings its own copy of a living object (the "BGSound" music) loses it.
class Dontdestroyonload_sound : public Component {
 public:
  void created() override;
  void start() override;

  static void reflect();
};

/// The same as Dontdestroyonload_sound under the name other scenes use.
class DontDestroyOnLoad : public Dontdestroyonload_sound {
 public:
  static void reflect();
};

}  // namespace bolt::flow
