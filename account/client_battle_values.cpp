/*
 * Builds the begin, end and reward data that a battle record carries for its result screen. A
 * static start factory of a family fills a new values object, then hands it to a new
 * ClientBattleInfo, which holds it through the IClientBattleValues interface. Results and rewards
 * are written into that same object later, and ReceiveResult tells whether the result has come.
 * The arena, personal stage and side play families share the helpers for reward lists and record
 * creation.
 */
#include "account/client_battle_values.h"

#include <exception>
#include <utility>

#include "account/client_battle_info.h"
#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/ports/data_tools.h"

namespace {

void CbvAppendReward(std::shared_ptr<GameRewardItems>& items, int32_t id, int32_t num) {
  // The list stays null until the first reward, so readers must test the pointer before walking
  // it. Equal ids are not merged: adding id 7 with 2 and then with 3 leaves two entries, not one
  // of 5.
  if (items == nullptr) items = std::make_shared<GameRewardItems>();
  items->push_back(GameRewardItem{id, num});
}

std::shared_ptr<BattlePlayerInfo> CbvBeginCopy(const BattlePlayerInfo* source) {
  if (source == nullptr) return nullptr;
  auto copy = std::make_shared<BattlePlayerInfo>();
  copy->name = source->name;
  copy->unionName = source->unionName;
  copy->unionSName = source->unionSName;
  copy->headFrame = source->headFrame;
  copy->headIcon = source->headIcon;
  copy->startPoint = source->startPoint;
  // Taken from the source's startPoint, so end values already in the source are dropped. A side
  // that starts at 1200 shows 1200 and a change of 0 until SetEndValue runs.
  copy->endPoint = source->startPoint;
  copy->addPoint = 0;
  return copy;
}

std::shared_ptr<ClientBattleInfo> CbvNewInfo(int32_t funcId, std::shared_ptr<IClientBattleValues> values) {
  auto info = std::make_shared<ClientBattleInfo>();
  info->funcId = funcId;
  info->battleValues = std::move(values);
  return info;
}

}  // namespace

CommonLang::Str BattlePlayerInfo::Name() const {
  // Only unionName decides the form; unionSName plays no part. With union "Sky" and name "Ann" the
  // result is "[Sky]Ann".
  if (unionName.IsNullOrEmpty()) return name;
  return CommonLang::Str("[" + unionName.str() + "]" + name.str());
}

bool BaseClientBattleValue::ReceiveResult() const { throw CommonLang::NotImplementedException(); }

// --- arena ---

std::shared_ptr<ClientBattleInfo> JJCClientBattleValue::StartClientBattle(int32_t FuncID, bool addExp, int32_t point,
                                                                          int32_t rank, const BattlePlayerInfo* left,
                                                                          const BattlePlayerInfo* right,
                                                                          bool isReplay) {
  auto values = std::make_shared<JJCClientBattleValue>();
  values->overAddExp = addExp;
  values->beginPoint = point;
  values->beginRank = rank;
  values->SetBeginValue(left, right, isReplay);
  return CbvNewInfo(FuncID, std::move(values));
}

void JJCClientBattleValue::SetBeginValue(const BattlePlayerInfo* left, const BattlePlayerInfo* right, bool replay) {
  leftInfo = CbvBeginCopy(left);
  rightInfo = CbvBeginCopy(right);
  isReplay = replay;
}

void JJCClientBattleValue::SetEndValue(int32_t rank, int32_t add, int32_t leftPoint, int32_t rightPoint,
                                       int32_t rightAddPoint) {
  // Set even when both sides are missing, because the null checks below guard only the per-side
  // copies.
  receivedResult = true;
  endPoint = leftPoint;
  endRank = rank;
  // The change is stored as passed in, not worked out from the begin and end points, so the caller
  // must keep the three consistent.
  addPoint = add;
  if (leftInfo != nullptr) {
    leftInfo->endPoint = leftPoint;
    leftInfo->addPoint = add;
  }
  if (rightInfo != nullptr) {
    rightInfo->endPoint = rightPoint;
    rightInfo->addPoint = rightAddPoint;
  }
}

void JJCClientBattleValue::AppendRewardItem(int32_t id, int32_t num) { CbvAppendReward(rewardItems, id, num); }

// --- personal stage ---

std::shared_ptr<ClientBattleInfo> PlayerStageClientBattleValue::StartBattle(int32_t funcId, int64_t teamUnitId,
                                                                            int64_t targetUnitId, bool addExp,
                                                                            bool isLocalBattle) {
  // A plain stage battle is a building battle with building id 0.
  std::shared_ptr<ClientBattleInfo> info = StartBuildingBattle(funcId, teamUnitId, targetUnitId, 0, addExp, isLocalBattle);
  Fun::OutputLog(1, "ClientBattleInfo  StartBattle teamId = " + std::to_string(teamUnitId) +
                        ", targetUnitId = " + std::to_string(targetUnitId));
  return info;
}

std::shared_ptr<ClientBattleInfo> PlayerStageClientBattleValue::StartBuildingBattle(int32_t funcId,
                                                                                    int64_t teamUnitId,
                                                                                    int64_t targetUnitId,
                                                                                    int64_t buildingUnitId,
                                                                                    bool addExp, bool isLocalBattle) {
  auto values = std::make_shared<PlayerStageClientBattleValue>();
  values->teamId = teamUnitId;
  values->overAddExp = addExp;
  values->SetBeginValue();
  // The values pointer is moved away here, so everything on the values must be set before this
  // line; later lines touch only the record.
  std::shared_ptr<ClientBattleInfo> info = CbvNewInfo(funcId, std::move(values));
  info->unitId = teamUnitId;
  info->targetId = targetUnitId;
  info->buildingID = buildingUnitId;
  info->isLocalBattle = isLocalBattle;
  return info;
}

void PlayerStageClientBattleValue::SetBeginValue() {
  try {
    beginPlayerLv = DataTools::PlayerLv();
  } catch (const std::exception& e) {  // no level hook yet: the start level stays 0
    Fun::LogErr(e.what());
    beginPlayerLv = 0;
  }
  // Read outside the try block, so a failed level lookup still leaves the start experience filled
  // in.
  beginPlayerExp = DataTools::PlayerExp();
}

void PlayerStageClientBattleValue::AppendRewardItem(int32_t id, int32_t num) {
  // The flag is read at this moment, so overAddExp must be set before rewards are appended. The
  // count replaces the earlier one instead of adding to it: with beginPlayerExp 500, a count of
  // 120 makes FinalExp 620. The item is still listed among the rewards below.
  if (id == kExpItemId && overAddExp) upgradePlayerExp = num;
  CbvAppendReward(rewardItems, id, num);
}

// --- side plays ---

std::shared_ptr<ClientBattleInfo> VicePlayClientBattleValue::StartClientBattle(
    int32_t FuncID, bool addExp, int32_t stageID, bool isReplay, CommonLang::Ref<TeamMemberMap> battleMembers) {
  auto values = std::make_shared<VicePlayClientBattleValue>();
  values->overAddExp = addExp;
  values->SetBeginValue(isReplay, stageID, std::move(battleMembers));
  return CbvNewInfo(FuncID, std::move(values));
}

void VicePlayClientBattleValue::SetBeginValue(bool replay, int32_t stage, CommonLang::Ref<TeamMemberMap> battleMembers) {
  isReplay = replay;
  stageID = stage;
  // A null argument keeps the current map, which is the empty one made with the object on a first
  // call.
  if (battleMembers != nullptr) members = std::move(battleMembers);
}

// Adding a reward does not mark the result as received; SetResult or AppendResult does that.
void VicePlayClientBattleValue::AppendRewardItem(int32_t id, int32_t num) { CbvAppendReward(rewardItems, id, num); }
