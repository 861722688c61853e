/*
 * Calls reflect on each cross-promotion component, which enters its type name, fields and
 * operations in the registry. A new component of this group needs its own call here.
 */
#include "crosspromo/register_crosspromo.h"

#include "crosspromo/call_for_data.h"
#include "crosspromo/json_convert.h"
#include "crosspromo/json_offline.h"
#include "crosspromo/json_scroll_handler.h"
#include "crosspromo/panel_loaders.h"

namespace bolt::crosspromo {

void registerCrossPromoTypes() {
  CallForData::reflect();
  JsonOffline::reflect();
  JsonScrollHandler::reflect();
  JsonConvert::reflect();
  CrossPromoDataCall::reflect();
  CallForSliderImages::reflect();
  GotoUrl::reflect();
}

}  // namespace bolt::crosspromo
