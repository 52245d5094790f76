/*
 * Carries a play from leaving the pool to returning to it. InitClientBattle stores the driver and
 * brings up the view, and OnBattleObjectLoadSuccess subscribes to the driver's layer and scene.
 * Update then ticks the driver, whose layer events come back into the On... handlers; these feed
 * the view and the control and write the stage, which the next Update compares with the last one
 * it saw. OnBattleOver starts a delayed routine that tells the control and stops the run. Reset
 * unbinds the battle but keeps the view for the next one.
 */
#include "battle_flow/battle_play.h"

#include <exception>
#include <map>
#include <deque>

#include "base/lang/numeric.h"
#include "battle_flow/battle_view_port.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/display_wrapper_port.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/routine.h"
#include "zone/messages/zone_events.h"
#include "zone_client/battle/abstract_battle.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

using CommonLang::Ref;
using HalvoCommon::HalvoBaseScene;
using HalvoCommon::StageState;

namespace {

constexpr const char* kDefaultBackGround = "Image/BattleScene/Person_Stage_Bg_04";

using PlayQueue = std::deque<std::shared_ptr<BattlePlay>>;
// scene type -> map-file key -> idle plays
std::map<int32_t, std::map<std::string, PlayQueue>>& Pool() {
  static std::map<int32_t, std::map<std::string, PlayQueue>> pool;
  return pool;
}

// Get, Put and PoolCount must build their keys here, or a returned play would not be found again.
// Type 1 gives "NormalBattle" for any map file; type 2 with map file "m1" gives "m1".
std::string PoolKey(int32_t sceneType, const CommonLang::Str& mapFileName) {
  if (sceneType == BattlePlay::BattleSceneType_Normal) return BattlePlay::NormalBattleKey;
  return std::string(mapFileName.view());
}

// Keeps the low 32 bits, so 4294967301 becomes 5. PassSEC uses it to take differences of 64-bit
// clock values in 32 bits.
int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

// Exceptions from body end here, with `where` as the prefix of the logged line. Work that body had
// not reached is skipped, so steps that must run regardless need a guard of their own. Being
// noexcept, the function terminates the program if the logging itself throws.
template <class F>
void BattlePlay::Guarded(const char* where, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error(std::string(where) + ": " + e.what());
  } catch (...) {
    Platform::Engine::EngineLog::Error(std::string(where) + ": unknown error");
  }
}

// ---- pool ----

std::shared_ptr<BattlePlay> BattlePlay::Get(int32_t sceneType, const CommonLang::Str& mapFileName) {
  const std::string key = PoolKey(sceneType, mapFileName);
  auto& types = Pool();
  // Searches with find rather than operator[], so asking for an unknown type or key leaves no
  // empty queue behind.
  if (auto t = types.find(sceneType); t != types.end()) {
    if (auto q = t->second.find(key); q != t->second.end() && !q->second.empty()) {
      auto play = q->second.front();
      q->second.pop_front();
      // A play can be pooled before its view has arrived, so the view may be absent here.
      if (play->mBattleObject != nullptr) {
        play->mBattleObject->OnInitParam();
        play->mBattleObject->EnterMap();
      }
      return play;
    }
  }
  // A normal play is created with the shared key as its map file name, whatever name the caller
  // passed.
  return Create(sceneType, sceneType == BattleSceneType_Normal ? CommonLang::Str(NormalBattleKey) : mapFileName);
}

void BattlePlay::Put(const std::shared_ptr<BattlePlay>& play) {
  if (play == nullptr) return;
  // Reset comes before queueing so that an idle play holds no battle. The view stays with it.
  play->Reset();
  // The key comes from the play's own fields, and operator[] creates the queue the first time it
  // is needed.
  Pool()[play->sceneType][PoolKey(play->sceneType, play->mapFileName)].push_back(play);
}

int32_t BattlePlay::PoolCount(int32_t sceneType, const CommonLang::Str& mapFileName) {
  auto& types = Pool();
  auto t = types.find(sceneType);
  if (t == types.end()) return 0;
  auto q = t->second.find(PoolKey(sceneType, mapFileName));
  return q == t->second.end() ? 0 : static_cast<int32_t>(q->second.size());
}

void BattlePlay::ClearPool() { Pool().clear(); }

BattlePlay::BattlePlay(int32_t type, CommonLang::Str mapFile)
    : sceneType(type), mapFileName(std::move(mapFile)) {}

// The subscriptions capture a raw `this`, so they have to be removed before the play's memory
// goes.
BattlePlay::~BattlePlay() { ClearClientBattle(); }

std::shared_ptr<BattlePlay> BattlePlay::Create(int32_t sceneType, const CommonLang::Str& mapFileName) {
  // The constructor is private, so make_shared cannot be used. The shared_ptr must exist before
  // the request below, which takes weak_from_this.
  std::shared_ptr<BattlePlay> play(new BattlePlay(sceneType, mapFileName));
  // Other scene types get no view here; InitClientBattle asks for one if it is still missing.
  if (sceneType == BattleSceneType_Normal || sceneType == BattleSceneType_Map) {
    play->RequestBattleObject(sceneType == BattleSceneType_Map, false,
                              [](BattlePlay& self, const std::shared_ptr<IBattleView>& view) {
                                // Scale zero keeps the early view out of sight until
                                // ApplyViewScale sets the real scale.
                                view->SetLocalScale(0);
                                // Uses the title and flags that ShowBattleUI saved while there was
                                // no view. The control comes from SetBattleControl, since
                                // ShowBattleUI does not save it.
                                if (self.mBattleControl != nullptr && !self.isShowBattleUI) {
                                  view->ShowBattleUI(self.mBattleControl, self.title, self.showSkip,
                                                     self.showBack, self.isReplay, self.isLocalBattle);
                                  self.isShowBattleUI = true;
                                }
                              });
  }
  return play;
}

void BattlePlay::RequestBattleObject(
    bool map, bool visible,
    std::function<void(BattlePlay&, const std::shared_ptr<IBattleView>&)> adopt) {
  auto* host = BattleMain::Instance();
  // Without a host, or with a request pending, nothing is asked for and this `adopt` is not kept.
  if (host == nullptr || mViewPending) return;
  // Set before the host is called, so that a view delivered during the call still finds the flag
  // to clear.
  mViewPending = true;
  // The waiting callback must not keep the play alive. If the play is gone when the view arrives,
  // the callback does nothing.
  std::weak_ptr<BattlePlay> weak = weak_from_this();
  auto arrived = [weak, adopt = std::move(adopt)](const std::shared_ptr<IBattleView>& view) {
    auto self = weak.lock();
    if (self == nullptr) return;
    // Both fields are updated before `adopt` runs, so it works on a play that already has its
    // view.
    self->mViewPending = false;
    self->mBattleObject = view;
    adopt(*self, view);
  };
  if (map)
    host->CreateMapBattleObjAsync(this, visible, std::move(arrived));
  else
    host->CreateNormalBattleObjAsync(this, visible, std::move(arrived));
}

void BattlePlay::Reset() {
  isShowBattleUI = false;
  if (mBattleObject != nullptr) mBattleObject->Hide();
  OuterBattle();
  isRunning = false;
  battleVisible = false;
}

// ---- client battle ----

void BattlePlay::InitClientBattle(const Ref<CommonAIClient::AbstractBattle>& battle, bool visible) {
  if (battle == nullptr) {
    HalvoCommon::DebugLog::Error("Client is null");
    return;
  }
  mABattle = battle;
  // The cast gives null for any other kind of driver. Scene() is then null too, and the queries
  // fall back to their empty results.
  mHalvoBattlePlay = std::dynamic_pointer_cast<HalvoCommon::HalvoBattlePlay>(battle);
  battleVisible = visible;
  if (mBattleObject == nullptr) {
    // Scene() reads mHalvoBattlePlay, so this has to follow the assignments above.
    const auto* scene = Scene();
    const bool map = scene != nullptr && scene->Prop() != nullptr && scene->Prop()->IsMapBattle();
    // The battle starts running only when the view arrives. The name, time scale and visibility
    // are read at that moment, so a SetVisible call made during the load takes effect.
    RequestBattleObject(map, visible, [map](BattlePlay& self, const std::shared_ptr<IBattleView>& view) {
      self.NameAndScaleView();
      if (map) view->Show();
      self.ApplyViewScale();
      self.isRunning = true;
    });
    return;
  }
  frame = 0;
  // The handlers are subscribed before isRunning is set, so no zone step runs from Update without
  // them.
  OnBattleObjectLoadSuccess();
  NameAndScaleView();
  mBattleObject->Show();
  ApplyViewScale();
  isRunning = true;
}

void BattlePlay::NameAndScaleView() {
  if (mBattleObject == nullptr) return;
  if (mBattleControl != nullptr) {
    // The view is named after the battle: BattleID 1042 gives "1042". Without a control both name
    // and time scale stay as they were.
    mBattleObject->SetName(std::to_string(mBattleControl->BattleID));
    mBattleObject->SetTimeScale(mBattleControl->battleTimeScale);
  }
}

void BattlePlay::ApplyViewScale() {
  if (mBattleObject == nullptr) return;
  mBattleObject->SetLocalScale(battleVisible ? 1.0f : 0.0f);
  mBattleObject->InBackGround = !battleVisible;
}

void BattlePlay::OnBattleObjectLoadSuccess() {
  // isReady prevents a second subscription, which would deliver each event twice and lose the
  // first set of tokens. OuterBattle clears it for the next battle.
  if (mABattle == nullptr || mABattle->Layer() == nullptr || isReady) return;
  auto& layer = *mABattle->Layer();
  // The tokens are the means by which ClearClientBattle removes these handlers again, so each must
  // be kept.
  mLayerInitToken = layer.LayerInit.Add([this](CommonAIClient::ZoneLayer& l) { OnLayerInit(l); });
  mObjectEnterToken = layer.ObjectEnter.Add(
      [this](CommonAIClient::ZoneLayer& l, CommonAIClient::ZoneObject& o) { OnObjectEnter(l, o); });
  mObjectLeaveToken = layer.ObjectLeave.Add(
      [this](CommonAIClient::ZoneLayer& l, CommonAIClient::ZoneObject& o) { OnObjectLeave(l, o); });
  mMessageToken = layer.MessageReceived.Add(
      [this](CommonAIClient::ZoneLayer& l, const CommonAIClient::ZoneLayer::Message& m) {
        Layer_MessageReceived(l, m);
      });
  if (auto* scene = Scene()) {
    // These hooks are single slots that are assigned, not added to. Each reported value replaces
    // the stored one, so the kill hooks are read as totals and not summed.
    scene->OnHomeArmyKillUnit = [this](int32_t count) { homeKillCount = count; };
    scene->OnVisitArmyKillUnit = [this](int32_t count) { visitKillCount = count; };
    scene->OnPassVisitArmyFormation = [this](int32_t index) { passVisitFormationIndex = index; };
    scene->OnEnterVisitArmyFormation = [this](int32_t index) { currentVisitIndex = index; };
  }
  isReady = true;
}

void BattlePlay::ClearClientBattle() {
  if (mABattle == nullptr) return;
  // The layer and the scene are reached through mABattle and mHalvoBattlePlay, so everything is
  // unhooked before those two are cleared.
  if (const auto& layer = mABattle->Layer()) {
    layer->LayerInit.Remove(mLayerInitToken);
    layer->ObjectEnter.Remove(mObjectEnterToken);
    layer->ObjectLeave.Remove(mObjectLeaveToken);
    layer->MessageReceived.Remove(mMessageToken);
  }
  mLayerInitToken = mObjectEnterToken = mObjectLeaveToken = mMessageToken = 0;
  if (auto* scene = Scene()) {
    scene->OnHomeArmyKillUnit = nullptr;
    scene->OnVisitArmyKillUnit = nullptr;
    scene->OnPassVisitArmyFormation = nullptr;
    scene->OnEnterVisitArmyFormation = nullptr;
  }
  // The battle moves to a local first, so code called back from Dispose already sees an unbound
  // play, and a nested ClearClientBattle returns at once.
  auto battle = std::move(mABattle);
  mABattle = nullptr;
  mHalvoBattlePlay = nullptr;
  // A handler that unbinds the play inside the zone tick must not dispose
  // the driver under its own feet: that waits for the end of the step.
  if (mInStep)
    mDeferredDispose.push_back(std::move(battle));
  else
    battle->Dispose();
}

void BattlePlay::OuterBattle() {
  // The view leaves the map while the battle is still bound; only then is the battle released.
  if (mBattleObject != nullptr) mBattleObject->OuterMap();
  ClearClientBattle();
  state = StageState::None;
  // The counters below are reset even when no battle was bound, as ClearClientBattle then simply
  // returns.
  isReady = false;
  battleMS = 0;
  startCDMS = 0;
  passSec = 0;
  isTimeOut = false;
  passVisitFormationIndex = currentVisitIndex = homeKillCount = visitKillCount = 0;
}

HalvoBaseScene* BattlePlay::Scene() const {
  return mHalvoBattlePlay != nullptr ? mHalvoBattlePlay->Scene() : nullptr;
}

std::string BattlePlay::ControlKey() const {
  return mBattleControl != nullptr ? mBattleControl->Key() : std::string();
}

// ---- stepping ----

void BattlePlay::Update(int32_t intervalMS) {
  // The zone step and the countdowns have separate guards, so an error in the zone does not hold
  // up the countdowns. Those also run while the play is paused or has no battle.
  Guarded("BattlePlay.Update", [&] {
    if (mABattle != nullptr && mBattleObject != nullptr && mBattleObject->IsReady && isRunning) {
      ++frame;
      // Handlers write `state` during the tick and stageState follows here, so a stage change is
      // acted on in the next Update that runs the zone.
      if (stageState != state) {
        if (state == StageState::Guard) {
          // The battle clock restarts when Guard begins, so time spent in earlier stages no longer
          // counts towards the limit.
          battleMS = 0;
          // The handler is taken out before it is called: it fires once, and it may install a
          // successor without that being overwritten.
          if (auto started = std::exchange(BattleMain::BattleStartedHandler, nullptr)) started();
        }
        stageState = state;
      }
      battleMS = CommonLang::WrapAdd(battleMS, intervalMS);
      const int32_t total = mBattleControl != nullptr ? mBattleControl->TotalTime : 0;
      // TotalTime is in seconds and 0 means no limit. The product is 64-bit because 32 bits
      // overflow above 2147483 seconds. With a total of 90 and steps of 33 ms, step 2727 reaches
      // 89991 and step 2728 reaches 90024, which fires the time-out once.
      if (total != 0 && static_cast<int64_t>(battleMS) >= static_cast<int64_t>(total) * 1000 && !isTimeOut) {
        if (auto* scene = Scene()) scene->TimeOut();
        isTimeOut = true;
      }
      // Local references keep the driver and the zone play alive through the step even if a
      // handler unbinds them from the play.
      const auto battle = mABattle;
      const auto zonePlay = mHalvoBattlePlay;
      mInStep = true;
      try {
        battle->BeginUpdate(intervalMS);
        if (auto* zone = zonePlay != nullptr ? zonePlay->Zone() : nullptr) zone->Update(intervalMS);
        battle->Update();
      } catch (...) {
        // The step must be closed on the error path too. Otherwise mInStep would stay set and
        // later unbinds would queue their battle instead of disposing it. The rethrow lets the
        // guard log the error.
        EndStep();
        throw;
      }
      EndStep();
    }
  });
  Guarded("BattlePlay.Update", [&] {
    // Drops what may be left over from an earlier pass that an action ended with an exception.
    overTimes.clear();
    const auto entries = allCountDowns;  // an action may add or remove countdowns
    for (const auto& [expire, action] : entries) {
      // Update returning true marks the countdown as ended. Its action is held back for the second
      // loop, where it gets true instead of false.
      if (expire->Update(intervalMS))
        overTimes.push_back(expire);
      else if (action)
        action(intervalMS, false);
    }
    // Each ended countdown is looked up again, because an action may have removed it in the
    // meantime; its final call is then skipped.
    for (const auto& expire : overTimes) {
      for (auto it = allCountDowns.begin(); it != allCountDowns.end(); ++it) {
        if (it->first != expire) continue;
        // The action is copied and the entry erased before the call, so the action may append the
        // same countdown again. The break matters because such a change can invalidate the
        // iterator.
        auto action = it->second;
        allCountDowns.erase(it);
        if (action) action(intervalMS, true);
        break;
      }
    }
    overTimes.clear();
  });
}

void BattlePlay::EndStep() {
  // Cleared first, so a battle unbound while the loop below disposes others is disposed directly
  // and not queued.
  mInStep = false;
  // The list moves to a local so that the loop does not walk a member that Dispose could lead back
  // to.
  auto deferred = std::move(mDeferredDispose);
  mDeferredDispose.clear();
  for (const auto& battle : deferred) battle->Dispose();
}

// ---- zone mirror ----

void BattlePlay::OnLayerInit(CommonAIClient::ZoneLayer& layer) {
  Guarded("BattlePlay.OnLayerInit", [&] {
    if (mBattleObject == nullptr) return;
    const auto* scene = Scene();
    // The battle's own copy of the scene data carries the stage's
    // background and music; the mirror's copy is the template's.
    const auto& data = scene != nullptr && scene->Data() != nullptr ? scene->Data() : layer.Data();
    const bool map = scene != nullptr && scene->Prop() != nullptr && scene->Prop()->IsMapBattle();
    // Map battles get no background image here; the music below applies to both kinds.
    if (!map) {
      std::string path;
      if (data == nullptr || data->FileName.IsNullOrEmpty()) {
        Fun::OutputLog(1, std::string("OnLayerInit  resName = null"));
        path = kDefaultBackGround;
      } else {
        Fun::OutputLog(1, "OnLayerInit  resName = " + std::string(data->FileName.view()));
        path = "Image/BattleScene/" + std::string(data->FileName.view());
      }
      // A path the view cannot set falls back to the default picture. A FileName of "Forest" tries
      // "Image/BattleScene/Forest" first.
      if (!mBattleObject->SetBackGround(path)) mBattleObject->SetBackGround(kDefaultBackGround);
    }
    const CommonLang::Str bgm = data != nullptr ? data->BGM : CommonLang::Str();
    Fun::OutputLog(3, "战斗场景音乐：" + std::string(bgm.view()));
    if (!bgm.IsNullOrEmpty()) mBattleObject->PlayBGM(bgm);
  });
}

void BattlePlay::OnObjectEnter(CommonAIClient::ZoneLayer&, CommonAIClient::ZoneObject& obj) {
  Guarded("BattlePlay.OnObjectEnter", [&] {
    if (mBattleObject == nullptr) return;
    if (auto* unit = dynamic_cast<CommonAIClient::ZoneUnit*>(&obj)) {
      // RefOf is given the base object, and the shared reference is then cast back down, so the
      // control receives an owning reference instead of the raw pointer.
      auto ref = std::dynamic_pointer_cast<CommonAIClient::ZoneUnit>(CommonLang::RefOf(static_cast<CommonLang::Object*>(unit)));
      auto unitDE = mBattleControl != nullptr ? mBattleControl->GetUnitDE(ref) : nullptr;
      // A unit with no health left is not added to the view, but the control is told about it
      // below all the same.
      if (DisplayWrapperPort::HPPercent(unitDE) > 0) {
        mBattleObject->AppendRenderUnit(unitDE);
        // The index stays 0 when the unit carries no sync info of the expected type.
        int32_t index = 0;
        if (const auto& syn = unit->SyncInfo()) {
          if (auto info = std::dynamic_pointer_cast<HalvoCommon::HalvoSyncUnitInfo>(syn->VisibleInfo))
            index = info->index;
        }
        mBattleObject->OnUnitHpChanged(unit->Force(), index, unit->HP(), unit->MaxHP());
      }
      if (mBattleControl != nullptr) mBattleControl->OnEnterRenderUnit(unitDE);
    } else if (auto* spell = dynamic_cast<CommonAIClient::ZoneSpell*>(&obj)) {
      auto spellDE = mBattleObject->AppendRenderSpell(*spell);
      if (mBattleControl != nullptr) mBattleControl->OnEnterRenderSpell(spellDE);
    }
  });
}

void BattlePlay::OnObjectLeave(CommonAIClient::ZoneLayer&, CommonAIClient::ZoneObject& obj) {
  Guarded("BattlePlay.OnObjectLeave", [&] {
    if (mBattleObject == nullptr) return;
    // Only spells are taken off the view here; a leaving unit passes through without effect.
    if (auto* spell = dynamic_cast<CommonAIClient::ZoneSpell*>(&obj)) mBattleObject->RemoveRenderSpell(*spell);
  });
}

void BattlePlay::Layer_MessageReceived(CommonAIClient::ZoneLayer&, const Ref<CommonLang::IMessage>& msg) {
  Guarded("BattlePlay.Layer_MessageReceived", [&] {
    // The first matching type handles the message, and types not listed are ignored.
    if (auto effect = std::dynamic_pointer_cast<CommonAI::Zone::AddEffectEvent>(msg)) {
      if (effect->effect != nullptr && mBattleObject != nullptr) mBattleObject->ShowEffect(*effect);
    } else if (auto formation = std::dynamic_pointer_cast<HalvoCommon::HalvoFormationEvent>(msg)) {
      if (mBattleControl != nullptr) mBattleControl->InitFormation(*formation);
    } else if (auto stage = std::dynamic_pointer_cast<HalvoCommon::HalvoStageEvent>(msg)) {
      OnStage(*stage);
    } else if (auto over = std::dynamic_pointer_cast<HalvoCommon::HalvoBattleOverEvent>(msg)) {
      OnBattleOver(over);
    }
  });
}

void BattlePlay::OnStage(const HalvoCommon::HalvoStageEvent& evt) {
  // Stored before the control is tested, so Update and PassSEC follow the stage even without a
  // control.
  state = evt.state;
  if (mBattleControl == nullptr) return;
  switch (state) {
    case StageState::Formate:
      Fun::OutputLog(3, std::string("StageState.Formate"));
      // The hook is copied before the call, so it may replace or clear itself on the control while
      // it runs.
      if (auto hook = mBattleControl->OnBattleStart) hook();
      mBattleControl->FormationBattle();
      break;
    case StageState::Guard:
      // Marks the start of the fight on the zone's clock; PassSEC measures from here.
      startCDMS = ServerTimeMS();
      if (auto hook = mBattleControl->HandlerBattleToGuard) hook();
      break;
    case StageState::GotoNext:
      mBattleControl->GotoNextBattle();
      break;
    case StageState::GameOver:
      if (auto hook = mBattleControl->HandlerBattleOver) hook();
      break;
    case StageState::IntoNext:
      mBattleControl->IntoNextBattle();
      break;
    default:
      break;
  }
}

void BattlePlay::OnBattleOver(const Ref<HalvoCommon::HalvoBattleOverEvent>& evt) {
  Fun::OutputLog(1, "BattlePlay.OnBattleOver  key = " + ControlKey());
  // The result is on the control before the view reacts and before the delayed FinishedBattle
  // call.
  if (mBattleControl != nullptr) mBattleControl->Result = evt;
  // A failing view must not keep the end of the battle away.
  if (mBattleObject != nullptr)
    Guarded("BattlePlay.OnGameOverEvent", [&] { mBattleObject->OnGameOverEvent(evt != nullptr && evt->isWin); });
  state = StageState::GameOver;
  // Stops a wait still running under this key, so a repeated battle-over event starts the delay
  // afresh and FinishedBattle is not called by both.
  if (auto* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor("OnBattleOver_" + ControlKey());
  DelayBattleOver(DelayBattleOverTime);
}

void BattlePlay::DelayBattleOver(float delaySecond) {
  auto* mgr = CoroutineMgr::Instance();
  if (mgr == nullptr) return;
  const std::string key = "OnBattleOver_" + ControlKey();
  // The waiting routine holds no ownership; a play released during the delay is simply skipped.
  std::weak_ptr<BattlePlay> weak = weak_from_this();
  // The values are parameters and not captures, because a coroutine copies its parameters into its
  // own frame, while captures live in the lambda object, which is gone once this function returns.
  auto delayed = [](std::weak_ptr<BattlePlay> self, float seconds, std::string routineKey) -> Platform::Engine::Routine {
    co_await Platform::Engine::WaitSeconds(seconds);
    if (auto play = self.lock()) {
      if (play->mBattleControl != nullptr) play->mBattleControl->FinishedBattle();
      // isRunning stays set during the wait, so the zone goes on stepping until the delay is over.
      play->isRunning = false;
    }
    // Releases the key even when the play no longer exists.
    if (auto* m = CoroutineMgr::Instance()) m->StopKeyCor(routineKey);
  };
  mgr->StarCor(key, delayed(weak, delaySecond, key), false);
}

void BattlePlay::WaitFormate() {
  auto* mgr = CoroutineMgr::Instance();
  if (mgr == nullptr) return;
  std::weak_ptr<BattlePlay> weak = weak_from_this();
  auto wait = [](std::weak_ptr<BattlePlay> self) -> Platform::Engine::Routine {
    co_await Platform::Engine::WaitSeconds(1.0f);
    auto play = self.lock();
    if (play == nullptr) co_return;
    auto* control = play->mBattleControl;
    // Without a control an empty handler takes its place, and the test skips it.
    if (auto start = control != nullptr ? control->OnBattleStart : BattleControl::Handler()) start();
    // Tested after the start hook, which may have unbound the battle. One action goes to each
    // side, 0 and 1.
    if (play->mABattle != nullptr) {
      play->mABattle->SendAction(CommonLang::New<HalvoCommon::HalvoAutoAction>(true, 0));
      play->mABattle->SendAction(CommonLang::New<HalvoCommon::HalvoAutoAction>(true, 1));
    }
    if (control != nullptr) control->IsBattleStart = true;
  };
  mgr->StarCor("", wait(weak), false);
}

// ---- view control ----

void BattlePlay::ShowBattleUI(BattleControl* battleControl, const CommonLang::Str& showTitle, bool skip,
                              bool back, bool replay, bool localBattle) {
  if (mBattleObject != nullptr) {
    mBattleObject->ShowBattleUI(battleControl, showTitle, skip, back, replay, localBattle);
    isShowBattleUI = true;
    return;
  }
  // No view yet: the arguments are kept for the callback in Create, which shows the UI when the
  // view arrives.
  title = showTitle;
  showSkip = skip;
  showBack = back;
  isReplay = replay;
  isLocalBattle = localBattle;
}

void BattlePlay::StartPlay() {
  if (mBattleObject != nullptr) mBattleObject->Show();
}

void BattlePlay::SetVisible(bool visible) {
  // Recorded even without a view, so that ApplyViewScale can use it later. The callback runs only
  // when a view is present and is being shown.
  battleVisible = visible;
  if (mBattleObject == nullptr) return;
  mBattleObject->SetVisible(visible);
  if (visible && mBattleControl != nullptr && mBattleControl->visibleCallback) mBattleControl->visibleCallback();
}

void BattlePlay::SetTimeScale(float timeScale) {
  if (mBattleObject != nullptr) mBattleObject->SetTimeScale(timeScale);
}

void BattlePlay::PauseRunning(bool pause) {
  // Pausing acts twice: the scene pauses its content, and clearing isRunning stops Update from
  // ticking the zone and the battle clock.
  if (auto* scene = Scene()) scene->PauseAll(pause);
  isRunning = !pause;
}

void BattlePlay::SetBattleObjectOffset(bool reset) {
  if (mBattleObject == nullptr) return;
  if (reset)
    mBattleObject->ToForeGround();
  else
    mBattleObject->ToBackGround();
}

void BattlePlay::OnStartUnitFeature() {
  if (mBattleControl != nullptr) mBattleControl->OnStartUnitFeature();
}

void BattlePlay::OnFinishUnitFeature() {
  if (mBattleControl != nullptr) mBattleControl->OnFinishUnitFeature();
}

// ---- countdowns ----

void BattlePlay::AppendTimeExpire(const std::shared_ptr<TimeExpire>& timeExpire, TimeExpireAction action) {
  if (timeExpire == nullptr) return;
  // A countdown is identified by its pointer and held once; appending it again keeps the first
  // action and drops the new one.
  for (const auto& entry : allCountDowns)
    if (entry.first == timeExpire) return;
  allCountDowns.emplace_back(timeExpire, std::move(action));
}

void BattlePlay::RemoveTimeExpire(const std::shared_ptr<TimeExpire>& timeExpire) {
  for (auto it = allCountDowns.begin(); it != allCountDowns.end(); ++it) {
    if (it->first != timeExpire) continue;
    // One removal is enough, since AppendTimeExpire admits no duplicates.
    allCountDowns.erase(it);
    return;
  }
}

// ---- queries ----

std::string BattlePlay::GetReportMd5() {
  return mHalvoBattlePlay != nullptr ? mHalvoBattlePlay->ToReportMd5(Fun::UseLog()) : std::string();
}

bool BattlePlay::GetResult() const { return mHalvoBattlePlay != nullptr && mHalvoBattlePlay->GetResult(); }

std::string BattlePlay::GetRandomSeedStr() const {
  return mHalvoBattlePlay != nullptr ? mHalvoBattlePlay->StrRandomSeed() : std::string();
}

Ref<HalvoCommon::Formation> BattlePlay::GetOurFormation() const {
  auto* scene = Scene();
  return scene != nullptr && scene->HomeArmy() != nullptr ? scene->HomeArmy()->firstFormation : nullptr;
}

Ref<HalvoCommon::Formation> BattlePlay::GetEnemyFormation() const {
  auto* scene = Scene();
  return scene != nullptr && scene->VisitArmy() != nullptr ? scene->VisitArmy()->firstFormation : nullptr;
}

Ref<BattlePlay::RemainHpMap> BattlePlay::GetOurRemainHp() const {
  // A non-null Scene() implies a non-null mHalvoBattlePlay, which makes the dereference valid.
  // Otherwise the caller gets a new empty map instead of null.
  return Scene() != nullptr ? mHalvoBattlePlay->GetOurRemainHP() : CommonLang::New<RemainHpMap>();
}

Ref<BattlePlay::RemainHpMap> BattlePlay::GetEnemyRemainHp() const {
  return Scene() != nullptr ? mHalvoBattlePlay->GetEnemyRemainHP() : CommonLang::New<RemainHpMap>();
}

// Both labels are written even when a side has no formation, and the reports follow them without
// separators.
std::string BattlePlay::GetStatisiticString() const {
  std::string text = "index = 0";
  auto append = [&text](const Ref<HalvoCommon::Formation>& formation) {
    if (formation == nullptr) return;
    const auto reports = formation->GetUnitStatistic();
    for (const auto& report : *reports) text += std::string(report->ToString().view());
  };
  append(GetOurFormation());
  text += "index = 1";
  append(GetEnemyFormation());
  return text;
}

int32_t BattlePlay::GetRenderSpellPassMS(uint32_t spellId) const {
  if (mABattle == nullptr || mABattle->Layer() == nullptr) return 0;
  for (auto* spell : mABattle->Layer()->Spells())
    if (spell != nullptr && spell->ObjectID() == spellId) return spell->PassTimeMS();
  // An unknown spell gives 0, the same value as a spell that has only just started.
  return 0;
}

int32_t BattlePlay::PassSEC() {
  // The value advances only during Guard; in later stages the last computed value is returned. A
  // start of 4294967000 and a clock of 4294968500 become -296 and 1204, a difference of 1500 ms,
  // hence 1 second.
  if (state == StageState::Guard)
    passSec = CommonLang::WrapSub(Low32(ServerTimeMS()), Low32(startCDMS)) / 1000;
  return passSec;
}

int64_t BattlePlay::ServerTimeMS() const {
  return mABattle != nullptr && mABattle->Layer() != nullptr ? mABattle->Layer()->ServerTimeMS() : 0;
}
