/*
 * Ties the owner's data to its home; on any other map the component is invalid.
 */
#include "home/home_owner_comp.h"

#include "home/player_home.h"

HomeOwnerComp::HomeOwnerComp(BaseMap& map) : MapComponent(map) {
  playerHome = dynamic_cast<PlayerHome*>(&map);
  if (playerHome == nullptr) isValid = false;
}
