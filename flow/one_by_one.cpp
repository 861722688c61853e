#include "flow/one_by_one.h"

#include "platform/core/registry.h"

namespace bolt::flow {

void OneByOne::reflect() { Registry::get().type<OneByOne>("OneByOne").staticField("condition", &OneByOne::condition); }

}  // namespace bolt::flow
