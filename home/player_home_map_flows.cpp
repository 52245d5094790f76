// STUB: enter and leave flows (owner: flow62).
#include "home/player_home_map.h"

void PlayerHomeMap::StartLoadMapFile(Action) {}
PlayerHomeMap::Routine PlayerHomeMap::LoadPlayerHomeMapFile() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::SyncServerInfo(int64_t) { co_return; }
void PlayerHomeMap::LocalShow(int32_t, Action) {}
void PlayerHomeMap::StartLoadObject(Action) {}
void PlayerHomeMap::SetPlayerHomeObject(ViewRef) {}
PlayerHomeMap::Routine PlayerHomeMap::SetPlayerHomeObject(ViewRef, Action) { co_return; }
void PlayerHomeMap::StartEnterServerHomeMap(Action, ProgressAction) {}
void PlayerHomeMap::StartEnterLocalHomeMap(int32_t, MapAction, ProgressAction, float) {}
PlayerHomeMap::Routine PlayerHomeMap::ReloadHomeMapData(Action) { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::ReloadHomeMapObject(Action) { co_return; }
void PlayerHomeMap::StartOuterHomeMap(Action) {}
PlayerHomeMap::Routine PlayerHomeMap::OuterMap() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::ResumeObjectView() { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::LoadPlayerHomeObject(Action) { co_return; }
PlayerHomeMap::Routine PlayerHomeMap::ShowPlayerHomeObject(ViewRef, Action) { co_return; }
