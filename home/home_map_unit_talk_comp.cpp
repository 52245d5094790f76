/*
 * Meets the component interface, but any query for the kind throws.
 */
#include "home/home_map_unit_talk_comp.h"

#include "base/lang/exceptions.h"

MapCompType HomeMapUnitTalkComp::GetMapCompType() const {
  throw CommonLang::NotImplementedException();
}
