#pragma once
// Copying reflected values between two owners of the same type, remapping object references.
#include <functional>

#include "platform/core/registry.h"

namespace bolt {

/// Maps a reference found in the source to the one the copy should hold.
using RefRemap = std::function<ObjectRef(ObjectRef)>;

/// Copies one value of type `t` from `src` to `dst`, walking lists and records.
void copyValue(void* dst, const void* src, const TypeDesc& t, const RefRemap& remap);

/// Copies every registered field (own and inherited) of a component to another of its type.
void copyFields(Component& dst, const Component& src, const RefRemap& remap);

}  // namespace bolt
