#include "stage/data/player_personal_stage_data.h"

#include "protocol/gamepb/venture_records.pb.h"

PlayerPersonalStageData::PlayerPersonalStageData(SceneStageMap* stageMap) : stageMap(stageMap) {}

PlayerPersonalStageData::~PlayerPersonalStageData() = default;

void PlayerPersonalStageData::RequestVentureInfo(Action callback) {
  ventureUser = std::make_shared<gamepb::VentureUser>();
  if (callback) callback();
}

Platform::Engine::Routine PlayerPersonalStageData::TodoCacheS2C() { co_return; }
