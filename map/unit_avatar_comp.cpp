/*
 * Each new config id pulls in its skin id first, then the skin name looked up by that id.
 */
#include "map/unit_avatar_comp.h"

#include "config/config_tools.h"
#include "game_utils/fun.h"

void UnitAvatarComp::SetUnitCid(int32_t value) {
  if (value == 0) {
    Fun::OutputLog(3, "SetUnitCid = 0");
    return;
  }
  if (value == unitCid) return;
  unitCid = value;
  unitSkinCid = ConfigTools::GetHeroSkinCidByHeroCid(unitCid);
  unitSkinName = ConfigTools::GetHeroSkinName(unitSkinCid);
}
