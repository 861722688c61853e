#pragma once
// ContactInterest: what a component's contact hooks react to, when that is less than everything.
#include <span>
#include <string_view>

namespace bolt::physics {

/// A mix-in for components whose contact hooks (trigger enter, stay, exit, collision enter) do
/// something only with colliders on objects carrying certain tags; a hit volume that strikes
/// only the other side is one. The world leaves out the trigger pairs that nothing on either
/// side reacts to, so that a crowd's swing volumes are not tested against each other's bodies.
/// A component with contact hooks that is not a ContactInterest reacts to every collider, and
/// every pair of its object's colliders is kept, exactly as before.
///
/// The world asks when it builds the colliders of the component's object, and again before
/// each step while the answer may change (so a field that changes the answer takes effect at
/// the next step). A type that derives from an implementation and overrides a contact hook
/// must answer for its own hook.
class ContactInterest {
 public:
  /// `any`: every collider counts. Otherwise only colliders on objects tagged with one of
  /// `tags` (none at all when it is empty); the strings must outlive the call.
  struct Tags {
    bool any = true;
    std::span<const std::string_view> tags;
  };
  virtual Tags contactTags() const = 0;

 protected:
  ~ContactInterest() = default;
};

}  // namespace bolt::physics
