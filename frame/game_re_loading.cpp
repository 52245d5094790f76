/*
 * Brings the player back into the game as a small state machine: the loading routine calls
 * LoadUpdate again and again, and `step` picks what one call does. Some steps advance in
 * LoadUpdate itself, others in callbacks: the login answer moves 1 to 2, and whichever of map
 * entry and data load ends last moves 2 to 3. isReqLogin is the latch shared with the retry
 * routine, which clears it so that the next call sends a new login. Start has to run first, as it
 * resets the counters and starts the tips and the loading task. Over drops `instance`, so Instance
 * then makes a reload with fresh flags.
 */
#include "frame/game_re_loading.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/account_port.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/data_main_port.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/main_panel_port.h"
#include "frame/ports/map_scene_port.h"
#include "frame/ports/net_port.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"

namespace {

constexpr int32_t kReloadNoPlayerLang = 941010051;
// Steps of step 1 without an answer before the reload gives up.
constexpr int32_t kReloadLoginSteps = 150;
// Data parts loaded before the shown map is entered.
constexpr int32_t kReloadPartsBeforeMap = 5;
constexpr int32_t kReloadMaxWaitSeconds = 10;

void ReloadStopKey(const char* key) {
  // Does nothing when no routine manager exists, unlike StartTips and StartWait, which go through
  // CheckedInstance.
  if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StopKeyCor(key);
}

// Enters the home or the stage map; nothing for another kind.
void ReloadEnterMap(MapTypeEnum map, std::function<void()> finished, bool toForeGround) {
  if (map == MapTypeEnum::PlayerStage)
    MapPort::Get()->StartEnterStageMap(std::move(finished), toForeGround);
  else if (map == MapTypeEnum::PlayerHome)
    MapPort::Get()->StartEnterHomeMap(std::move(finished), toForeGround);
}

// The one of the home and stage maps that `shown` is not.
MapTypeEnum ReloadOtherMap(MapTypeEnum shown) {
  if (shown == MapTypeEnum::PlayerStage) return MapTypeEnum::PlayerHome;
  if (shown == MapTypeEnum::PlayerHome) return MapTypeEnum::PlayerStage;
  // None makes ReloadEnterMap do nothing, so step 3 then passes straight on to step 4.
  return MapTypeEnum::None;
}

}  // namespace

std::shared_ptr<GameReLoading> GameReLoading::Instance() {
  // Owned by a shared_ptr from the start, which shared_from_this in Start and in the callbacks
  // requires.
  if (instance == nullptr) instance = std::make_shared<GameReLoading>(MakeKey{});
  return instance;
}

void GameReLoading::Destroy() {
  instance = nullptr;
}

void GameReLoading::Start() {
  totalTry = 0;
  const int64_t userID = AccountPort::Get()->UserID();
  Fun::OutputLog(3, "GameReLoading Start DataMain.userID = ", userID);
  if (userID == 0) {
    NetPort::Get()->ClearClientBlock();
    FloatText::Show(kReloadNoPlayerLang, CommonLang::Str(), 1, "Warning");
    NetPort::Get()->SendNetStateChanged(NetStateEnum::CONNECT_STOP);
    return;
  }
  const std::shared_ptr<IMainPanelPort> panel = MainPanelPort::Get();
  if (!panel->GuideAllMapIsActive()) {
    if (panel->IsShow()) panel->Hide("");
    const std::shared_ptr<IUiShell> ui = GetUiShell();
    ui->CloseAllUIByExcludeMainUI(true);
    ui->StartReload();
  }
  step = 0;
  reConnectCount = 0;
  isFinish = false;
  StartTips();
  GameApp::StartLoading(std::static_pointer_cast<ILoadingTask>(shared_from_this()),
                        LoadingUIEnum::Simple, false);
}

void GameReLoading::LoadUpdate() {
  switch (step) {
    case 0: {
      // `step` stays 0 in this branch, so it is taken on every call while the tutorial map is
      // active; isReqLogin keeps that to one open request.
      if (MainPanelPort::Get()->GuideAllMapIsActive()) {
        ReloadByGuideAllMap();
        return;
      }
      // Read before the maps are left, because steps 2 and 3 and the bottom selection all depend
      // on what was on screen.
      showMapType = MapPort::Get()->CurrentShowMap();
      const std::shared_ptr<IMapScenePort> scenes = MapScenePort::Get();
      auto self = shared_from_this();
      scenes->StartOuterHomeMap([self] { self->outerHomeMapFinished = true; });
      scenes->StartOuterStageMap([self] { self->outerStageMapFinished = true; });
      step = 1;
      return;
    }
    case 1:
      if (!outerHomeMapFinished || !outerStageMapFinished) return;
      // Sends the login in a call of its own; counting starts with the next call. Once a retry
      // wait has cleared isReqLogin, the same branch sends again and ReLogin sets waitCount back
      // to 0.
      if (!isReqLogin) {
        ReLogin();
        return;
      }
      // Counts through a retry wait as well: only a new request resets it.
      // Reported once; the return to the login panel stops the routine.
      if (++waitCount == kReloadLoginSteps) {
        NetPort::Get()->ClearClientBlock();
        Fun::OutputLog(3, "GameReLoading  ReLogin TimeOut ");
        NetPort::Get()->SendNetStateChanged(NetStateEnum::CONNECT_STOP);
      }
      return;
    case 2: {
      auto self = shared_from_this();
      // Runs on each call until `step` leaves 2, so it can run again after returning true while
      // the map is still being entered; OnLoadDataSuccess ignores those repeats.
      if (DataMainPort::Get()->ReLoadData(rep,
                                          [self](int32_t index) { self->RequestStepLoad(index); }))
        OnLoadDataSuccess();
      return;
    }
    case 3: {
      auto self = shared_from_this();
      ReloadEnterMap(
          ReloadOtherMap(showMapType), [self] { self->OnEnterOtherMapFinished(); }, false);
      step = 4;
      return;
    }
    case 4:
      if (GameModuleMgr* modules = GameModuleMgr::Instance()) modules->OnEnterGameSuccess();
      step = 5;
      return;
    case 5:
      MapPort::Get()->SetMapCameraEnabled(true);
      // Over drops the class-wide reference, yet isFinish is written after it, so the caller must
      // hold a reference of its own.
      Over(true);
      isFinish = true;
      return;
    default:
      return;
  }
}

// totalTry and the map and data flags keep their values here; totalTry goes back to 0 in Start.
void GameReLoading::Stop() {
  GameApp::StopAllLoading();
  ReloadStopKey(kWaitKey);
  ReloadStopKey(kTipsKey);
  step = 0;
  reConnectCount = 0;
  isReqLogin = false;
}

void GameReLoading::ReLogin() {
  waitCount = 0;
  RequestLogin(false);
}

void GameReLoading::ReloadByGuideAllMap() {
  if (isReqLogin) return;
  RequestLogin(true);
}

void GameReLoading::RequestLogin(bool byGuide) {
  // Set before the request goes out, so later steps send no second one until a retry wait clears
  // it.
  isReqLogin = true;
  auto self = shared_from_this();
  AccountPort::Get()->ReLoginGameServer([self, byGuide](int32_t result, Reply reply) {
    self->OnReLoginAnswer(result, std::move(reply), byGuide);
  });
}

void GameReLoading::OnReLoginAnswer(int32_t result, Reply reply, bool byGuide) {
  // 0 is a successful login, 1 a failed connection to retry, 2 a refusal. Another value leaves the
  // request marked as open, so in step 1 waitCount keeps running towards kReloadLoginSteps.
  switch (result) {
    case 0: {
      rep = std::move(reply);
      const std::shared_ptr<IDataMainPort> data = DataMainPort::Get();
      data->SetEnterGameRepToLua(rep);
      if (byGuide) {  // nothing left or to load: the login was all
        isFinish = true;
        Over(true);
        return;
      }
      ChatPort::Get()->LoginIMServer();
      data->SetReloadStep(0);
      step = 2;
      return;
    }
    case 1:
      StartWait();
      return;
    case 2:
      NetPort::Get()->BackToLogin();
      Over(false);
      return;
    default:
      return;
  }
}

void GameReLoading::RequestStepLoad(int32_t index) {
  // Index 4 is passed over, 5 starts the map entry, and 6 finds startEnterMap set, so the map is
  // entered once.
  if (index < kReloadPartsBeforeMap || startEnterMap) return;
  startEnterMap = true;
  auto self = shared_from_this();
  ReloadEnterMap(
      showMapType, [self] { self->OnEnterMapFinished(); }, true);
}

void GameReLoading::OnEnterMapFinished() {
  enterMapSuccess = true;
  if (loadDataSuccess) step = 3;
}

void GameReLoading::OnLoadDataSuccess() {
  if (loadDataSuccess) return;
  MainPanelPort::Get()->Show(false, "", nullptr);
  loadDataSuccess = true;
  if (enterMapSuccess) step = 3;
}

void GameReLoading::OnEnterOtherMapFinished() {
  const std::shared_ptr<IMainPanelPort> panel = MainPanelPort::Get();
  // The test is on the map that was on screen, and the one sent to the background is the other,
  // just entered: with the stage shown, the home map goes back.
  if (showMapType == MapTypeEnum::PlayerStage) {
    panel->SetCurrentBottomSelect(3);
    MapScenePort::Get()->HomeMapToBackGround();
  } else if (showMapType == MapTypeEnum::PlayerHome) {
    panel->SetCurrentBottomSelect(1);
    MapScenePort::Get()->StageMapToBackGround();
  }
  panel->OnReloadData();
}

void GameReLoading::StartTips() {
  // Milliseconds to seconds; the cast comes before the division so that 1500 gives 1.5 and not 1.
  tipsWaitTime = Platform::Engine::WaitSeconds(
      static_cast<float>(DataMainPort::Get()->LoginRndWordWaitTime()) / 1000);
  CoroutineMgr::CheckedInstance().StarCor(kTipsKey, Tips(shared_from_this()), false);
}

void GameReLoading::StartWait() {
  ReloadStopKey(kWaitKey);
  ++reConnectCount;
  if (reConnectCount < MaxReConnectCount) {
    CoroutineMgr::CheckedInstance().StarCor(kWaitKey, Wait(shared_from_this()), false);
    return;
  }
  NetPort::Get()->ClearClientBlock();
  Fun::OutputLog(3, "GameReLoading  BackToLogin reConnectCount = ", reConnectCount);
  NetPort::Get()->SendNetStateChanged(NetStateEnum::CONNECT_STOP);
}

void GameReLoading::Over(bool entered) {
  if (entered) GameEventManager::CallEvent("ClientEnterGame", true, nullptr);
  GetUiShell()->ReloadSuccess();
  Fun::OutputLog(3, "  GameReLoading  Over");
  instance = nullptr;
}

Platform::Engine::Routine GameReLoading::Tips(std::shared_ptr<GameReLoading> self) {
  // isFinish is looked at between waits, so the routine can outlast the reload by up to one tip
  // interval.
  while (!self->isFinish) {
    self->desc = DataMainPort::Get()->GetLoadingTips();
    co_await self->tipsWaitTime;
  }
  // Lets the next reload start its tips again.
  ReloadStopKey(kTipsKey);
}

Platform::Engine::Routine GameReLoading::Wait(std::shared_ptr<GameReLoading> self) {
  Fun::OutputLog(3, "GameReLoading Connect false Start Wait");
  // totalTry counts completed waits, while reConnectCount counts failed connections and is also
  // cleared by Stop.
  if (self->totalTry == 3) {
    NetPort::Get()->BackToLogin();
    self->Over(false);
    co_return;
  }
  // Integer division: count 1 gives 1 * 5 / 3 + 1 = 2, count 2 gives 10 / 3 + 1 = 4. StartWait
  // lets no count of 3 through, so these values stay below the cap.
  const int32_t seconds =
      std::min(self->reConnectCount * 5 / MaxReConnectCount + 1, kReloadMaxWaitSeconds);
  for (int32_t i = 0; i < seconds; ++i) co_await waitForSeconds;
  self->isReqLogin = false;
  ++self->totalTry;
  ReloadStopKey(kWaitKey);
}
