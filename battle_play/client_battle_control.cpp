/*
 * Drives the client's battle one stage at a time and feeds the presentation's unit lists.
 * StartLocalPlay only stores the line-up and raises isLocalPlay; the next unpaused Update consumes
 * that flag, builds the stage after index and steps the resulting play. TriggerIntoNext raises the
 * flag again for the following stage, and BattleExit pauses the controller and drops the play.
 * BattlePlay, index and IsPause are the state these steps share.
 */
#include "battle_play/client_battle_control.h"

#include <exception>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone_client/unit/zone_unit.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

ClientBattleControl::~ClientBattleControl() {
  // The play may outlive the controller in someone else's hands.
  if (BattlePlay != nullptr) BattlePlay->control = nullptr;
}

void ClientBattleControl::StartLocalPlay(Ref<Formation> our, Ref<FormationList> enemies,
                                         Ref<StageSceneList> stages) {
  ourFmt = std::move(our);
  enemyFmts = std::move(enemies);
  stageScenes = std::move(stages);
  // FreshLocalPlay builds stage index + 1, so -1 makes the first one stage 0.
  index = -1;
  isLocalPlay = true;
  IsPause = false;
}

Ref<ClientBattlePlay> ClientBattleControl::NewPlay() {
  // The play takes index as it is now, so callers set index before they come here. Handlers are
  // passed on at this point too, so they should be set before the play is made.
  auto play = New<ClientBattlePlay>(this, index);
  play->onLayerInit = onLayerInit;
  play->onObjectEnter = onObjectEnter;
  play->onObjectLeave = onObjectLeave;
  play->onReceiveMessage = onReceiveMessage;
  play->onClear = onClear;
  return play;
}

void ClientBattleControl::Update() {
  if (IsPause) return;
  if (isLocalPlay) FreshLocalPlay();
  const Ref<ClientBattlePlay> play = BattlePlay;  // a handler may exit the battle meanwhile
  if (play != nullptr) play->Update(intervalMS);
}

void ClientBattleControl::FreshLocalPlay() {
  // Cleared before anything can fail, so a refused stage is logged once and not tried again at
  // every Update.
  isLocalPlay = false;
  const int32_t next = index + 1;
  ClientEditorMgr* mgr = ClientEditorMgr::Instance();
  // A stage past the line-up (a scene that went on after its last stage)
  // is refused rather than read out of range.
  if (mgr == nullptr || next >= StageCount() || enemyFmts == nullptr || next >= enemyFmts->Count()) {
    DebugLog::ErrorFormat("ClientBattleControl no stage {0} to build", next);
    return;
  }
  const Ref<StageScene> stage = (*stageScenes)[next];
  const auto scene = stage != nullptr ? mgr->GetSceneData(stage->templateID) : nullptr;
  if (scene == nullptr) {
    DebugLog::ErrorFormat("ClientBattleControl no scene data for stage {0}", next);
    return;
  }
  // The old play stays current until the new one is ready; each failure below returns with
  // BattlePlay unchanged.
  const Ref<ClientBattlePlay> previous = BattlePlay;
  index = next;
  if (auto prop = std::dynamic_pointer_cast<HalvoSceneProp>(scene->Properties)) prop->sceneName = stage->stageName;

  Ref<HalvoBattlePlay> battle;
  try {
    battle = New<HalvoBattlePlay>(mgr->EditorTemplates, scene, true, 0);
    HalvoBaseScene* zone = battle->Scene();
    // Thrown rather than returned, so that the catch below disposes the battle.
    if (zone == nullptr) throw CommonLang::InvalidOperationException("the stage's zone is not a battle scene");
    zone->OnInitScene(nullptr);
    // The last argument is true while another stage follows: with three stages it is true for
    // index 0 and 1 and false for 2.
    zone->InitFirstFormations(ourFmt, (*enemyFmts)[index], false, index < StageCount() - 1);
  } catch (const std::exception& e) {
    DebugLog::ErrorFormat("ClientBattleControl stage {0} failed: {1}", index, std::string(e.what()));
    // No play has taken the battle yet, so it is disposed here; it is null when its constructor
    // threw.
    if (battle != nullptr) battle->Dispose();
    return;
  }
  BattlePlay = NewPlay();
  BattlePlay->InitClient(battle);
  // Cleared last, so whatever runs during Clear already finds the new play in BattlePlay.
  if (previous != nullptr) previous->Clear();
}

void ClientBattleControl::BattleExit() {
  IsPause = true;
  isLocalPlay = false;
  if (BattlePlay == nullptr) return;
  // The member is emptied before Clear, so a nested BattleExit finds no play and returns, while
  // the local reference keeps the play alive until Clear is done.
  const Ref<ClientBattlePlay> play = std::move(BattlePlay);
  BattlePlay = nullptr;
  play->Clear();
  index = -1;
}

void ClientBattleControl::Pause(bool pause) {
  // Set before the handler is tried, so the pause state holds even when the handler is unset or
  // throws.
  IsPause = pause;
  if (!onBattlePause) {
    DebugLog::Error("ClientBattleControl onBattlePause is not set");
    return;
  }
  try {
    onBattlePause(pause);
  } catch (const std::exception& e) {
    DebugLog::Error(std::string(e.what()));
  }
}

void ClientBattleControl::InitFormation(const HalvoFormationEvent& formation) {
  if (StageCount() > 0 && index >= 0 && index < StageCount()) {
    curStageScene = (*stageScenes)[index];
  } else {
    curStageScene = New<StageScene>();
    curStageScene->stageName = formation.sceneName;
  }
  // Raised after curStageScene is set but before the unit lists are refilled, so a handler still
  // sees the previous contents of both lists.
  if (onFormation) onFormation();
  const auto fill = [](UnitList& list, const Ref<Formation>& side) {
    // Cleared before the null check, so a missing side ends with an empty list and not with the
    // last wave's units.
    list.Clear();
    if (side == nullptr || side->UnitList == nullptr) return;
    for (const auto& view : *side->UnitList) {
      auto unit = New<GameClientUnit>();
      unit->unitView = view;
      list.Add(unit);
    }
  };
  fill(OurUnitList, formation.ourFormation);
  fill(EnemyUnitList, formation.enemyFormation);
}

Ref<GameClientUnit> ClientBattleControl::GetClientUnit(CommonAIClient::ZoneUnit& zoneUnit) {
  const auto& syn = zoneUnit.SyncInfo();
  const auto info = syn != nullptr ? std::dynamic_pointer_cast<HalvoSyncUnitInfo>(syn->VisibleInfo) : nullptr;
  Ref<GameClientUnit> found;
  if (info != nullptr) {
    // Force 0 is searched in our list, any other force in the enemy list. Index and template must
    // both match, so a unit with the same index but another template gets a new view model.
    const UnitList& list = zoneUnit.Force() != 0 ? EnemyUnitList : OurUnitList;
    for (const auto& unit : list) {
      if (unit != nullptr && unit->unitView != nullptr && unit->unitView->Index == info->index &&
          unit->unitView->TemplateID == zoneUnit.TemplateID()) {
        found = unit;
        break;
      }
    }
  }
  if (found == nullptr) found = New<GameClientUnit>();
  found->Init(zoneUnit);
  return found;
}

void ClientBattleControl::TriggerBattleStart() {
  if (onBattleStart) onBattleStart();
}

void ClientBattleControl::TriggerBattleOver() {
  // Raised before the exit, so the handler can still read BattlePlay and index.
  if (onBattleOver) onBattleOver();
  BattleExit();
}

CommonLang::Str ClientBattleControl::StageName() const {
  return curStageScene != nullptr ? curStageScene->stageName : CommonLang::Str();
}

// A missing list counts as 0, which lets the range checks above work without a null test of their
// own.
int32_t ClientBattleControl::StageCount() const { return stageScenes != nullptr ? stageScenes->Count() : 0; }

void ClientBattleControl::SetOurAuto() {
  if (BattlePlay == nullptr || BattlePlay->battle() == nullptr) {
    DebugLog::Error("播放战报不能设置自动战斗");
    return;
  }
  // Toggled only after the check, so a refused request leaves the flag as it was.
  IsOurAuto = !IsOurAuto;
  BattlePlay->battle()->SendAction(New<HalvoAutoAction>(IsOurAuto, uint8_t{0}));
}

void ClientBattleControl::AddMPAction(bool isOur) {
  if (BattlePlay == nullptr || BattlePlay->battle() == nullptr || BattlePlay->battle()->Layer() == nullptr) {
    DebugLog::Error("播放战报不能添加怒气");
    return;
  }
  BattlePlay->battle()->Layer()->SendAction(New<HalvoAddMpAction>(isOur));
}

}  // namespace HalvoCommon
