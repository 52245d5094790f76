#pragma once

// ClientBattleControl: runs a client battle either locally, stage after
// stage, or by replaying a recorded battle, and hands the zone mirror's
// notifications to the presentation through its handlers. Abstract: a
// concrete controller supplies OnStart and OnDispose and decides when to
// call InitFormation, GetClientUnit and the trigger operations.
//
// A controller is idle and paused until StartLocalPlay or StartReplay. A
// local battle builds each stage at the Update after the previous stage's
// zone reported IntoNext; a replay has one play. BattleExit returns the
// controller to idle.
//
// Report texts carry gzip data one byte per character (U+0000 to U+00FF);
// a larger character or data that is not gzip is refused with an
// exception before any play is made.
//
// Threading: the thread that steps the battle.

#include <cstdint>
#include <functional>

#include "base/io/stream.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_play/client_battle_play.h"
#include "battle_play/game_client_unit.h"

namespace CommonAIClient {
class ZoneSpell;
class ZoneUnit;
}  // namespace CommonAIClient

namespace HalvoCommon {

class Formation;
class HalvoBattleOverEvent;
class HalvoFormationEvent;
class StageScene;

class ClientBattleControl : public CommonLang::Object {
 public:
  using FormationList = CommonLang::List<CommonLang::Ref<Formation>>;
  using StageSceneList = CommonLang::List<CommonLang::Ref<StageScene>>;
  using UnitList = CommonLang::List<CommonLang::Ref<GameClientUnit>>;

  ClientBattleControl() = default;
  ~ClientBattleControl() override;
  ClientBattleControl(const ClientBattleControl&) = delete;
  ClientBattleControl& operator=(const ClientBattleControl&) = delete;

  virtual void OnStart() = 0;
  virtual void OnDispose() = 0;

  // Stores the line-up; the first stage is built at the next Update.
  void StartLocalPlay(CommonLang::Ref<Formation> ourFmt, CommonLang::Ref<FormationList> enemyFmts,
                      CommonLang::Ref<StageSceneList> stageScenes);
  // A report's record is at most this large once unzipped; past it the
  // report is refused rather than held in memory.
  static constexpr int64_t kMaxReplayBytes = int64_t{64} << 20;
  // Replays a report text: its characters as bytes, gunzipped. Throws
  // ArgumentException for a character above U+00FF and
  // InvalidDataException for data that is not gzip or unzips past
  // kMaxReplayBytes; no play is made then.
  void StartReplay(const CommonLang::Str& report);
  // Replays the record in `stream` with the editor manager's templates;
  // a play bound before is cleared.
  virtual void StartReplay(const CommonLang::Ref<CommonLang::Stream>& stream);
  // Nothing while paused; else builds a due local stage, then steps the
  // current play by intervalMS.
  virtual void Update();
  virtual void BattleExit();
  // Sets IsPause and tells onBattlePause; an unset or failing handler is
  // logged.
  void Pause(bool pause);

  // The wave's stage and unit view models from its formation event.
  void InitFormation(const HalvoFormationEvent& formation);
  // The view model of the unit's formation slot, or a new one (not kept)
  // when none matches; bound to the unit either way.
  CommonLang::Ref<GameClientUnit> GetClientUnit(CommonAIClient::ZoneUnit& zoneUnit);

  void TriggerBattleStart();
  void TriggerGotoNext() {}
  void TriggerIntoNext() { isLocalPlay = true; }
  void TriggerBattleOver();

  CommonLang::Str StageName() const;
  int32_t StageCount() const;
  int32_t StageIndex() const { return index + 1; }

  // Toggles IsOurAuto and sends it for the home side; without a running
  // battle the request is logged and nothing is sent.
  void SetOurAuto();
  // Asks the zone to fill one side's MP; logged without a running battle.
  void AddMPAction(bool isOur);

  // Handed to every play the controller makes.
  ClientBattlePlay::LayerInitHandler onLayerInit;
  ClientBattlePlay::ObjectHandler onObjectEnter;
  ClientBattlePlay::ObjectHandler onObjectLeave;
  ClientBattlePlay::MessageHandler onReceiveMessage;
  ClientBattlePlay::ClearHandler onClear;
  // Declared for the presentation; only onBattlePause, onFormation,
  // onBattleStart and onBattleOver are raised here.
  std::function<void(CommonAIClient::ZoneSpell& spell)> onSpellRemove;
  std::function<void(bool isPause)> onBattlePause;
  std::function<void(bool isWin)> onGameOver;
  std::function<void(uint32_t unitID)> onFeatureStart;
  std::function<void()> onFeatureOver;
  std::function<void()> onFormation;
  std::function<void()> onBattleStart;
  std::function<void()> onBattleOver;

  CommonLang::Ref<ClientBattlePlay> BattlePlay;
  bool isLocalPlay = false;  // a local stage is due at the next Update
  int32_t index = -1;
  CommonLang::Ref<Formation> ourFmt;
  CommonLang::Ref<FormationList> enemyFmts;
  CommonLang::Ref<StageSceneList> stageScenes;
  bool IsPause = true;
  int32_t intervalMS = 1;
  UnitList OurUnitList;
  UnitList EnemyUnitList;
  CommonLang::Ref<StageScene> curStageScene;
  CommonLang::Ref<HalvoBattleOverEvent> result;  // kept for the concrete controller
  bool IsOurAuto = false;

 private:
  // Builds the stage after `index` and makes it the current play.
  void FreshLocalPlay();
  CommonLang::Ref<ClientBattlePlay> NewPlay();
};

}  // namespace HalvoCommon
