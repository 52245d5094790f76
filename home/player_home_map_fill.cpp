// STUB: fill routines (owner: flow62).
#include "home/player_home_map.h"

PlayerHomeMap::Routine PlayerHomeMap::LoadBuildings() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::LoadWorkers() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::LoadHomeEvents() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::LoadFishingSpots() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::LoadTravelMerchant() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::LoadEventChests() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::CreateAllBuildings(ViewRef) { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::CreateAllWorkers(ViewRef) { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::CreateAllCleanChest(ViewRef) { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::CreateAllFishingSpots(ViewRef) { co_return; }
