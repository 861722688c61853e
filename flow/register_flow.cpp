#include "flow/register_flow.h"

#include "flow/game_handler.h"
#include "flow/one_by_one.h"

namespace bolt::flow {

void registerFlowTypes() {
  GameHandler::reflect();
  OneByOne::reflect();
}

}  // namespace bolt::flow
