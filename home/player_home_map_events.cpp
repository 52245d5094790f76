// STUB: map events (owner: ctl62).
#include "home/player_home_map.h"

void PlayerHomeMap::DoMapEvent(const std::shared_ptr<BaseMapEvent>&) {}
bool PlayerHomeMap::DoBuildingMapEvent(const std::shared_ptr<BaseMapEvent>&) { return false; }
bool PlayerHomeMap::DoWorkerMapEvent(const std::shared_ptr<BaseMapEvent>&) { return false; }
