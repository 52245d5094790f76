/*
 * Steps one battle and routes what its layer reports. InitClient subscribes to the layer, Update
 * drives the step, and OnMessage splits the stage events off to OnStage, which sets the state that
 * PassMS reads. A handler may call Clear or InitClient from inside a step, so Update keeps its own
 * reference and Release parks the stepping battle in mRetired. The tokens belong to the layer of
 * mBattle, so unsubscribing has to come before mBattle changes.
 */
#include "battle_play/client_battle_play.h"

#include <exception>

#include "battle_play/client_battle_control.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "zone_client/battle/battle_local_play.h"

namespace HalvoCommon {

using CommonAIClient::AbstractBattle;
using CommonAIClient::ZoneLayer;
using CommonAIClient::ZoneObject;
using CommonLang::Ref;

ClientBattlePlay::ClientBattlePlay(ClientBattleControl* control_, int32_t /*index*/) : control(control_) {}

// Releases the battle without raising onClear; only Clear raises it.
ClientBattlePlay::~ClientBattlePlay() {
  Unsubscribe();
  if (mBattle != nullptr) mBattle->Dispose();
  if (mRetired != nullptr) mRetired->Dispose();
}

void ClientBattlePlay::InitClient(const Ref<AbstractBattle>& battle) {
  if (battle == nullptr) {
    DebugLog::Error("ClientBattlePlay  battle is null ");
    return;
  }
  Release();
  mBattle = battle;
  ZoneLayer* layer = battle->Layer().get();
  // The battle stays bound without a layer: Update still steps it, and Unsubscribe returns early
  // on the same test.
  if (layer == nullptr) return;
  // The lambdas capture this, so they must be removed before the play dies. Each looks its handler
  // up when it fires, so handlers may be set or replaced after InitClient.
  mLayerInitToken = layer->LayerInit.Add([this](ZoneLayer& l) {
    if (onLayerInit) onLayerInit(l);
  });
  mObjectEnterToken = layer->ObjectEnter.Add([this](ZoneLayer& l, ZoneObject& o) {
    if (onObjectEnter) onObjectEnter(l, o);
  });
  mObjectLeaveToken = layer->ObjectLeave.Add([this](ZoneLayer& l, ZoneObject& o) {
    if (onObjectLeave) onObjectLeave(l, o);
  });
  mMessageToken = layer->MessageReceived.Add(
      [this](ZoneLayer&, const Ref<CommonLang::IMessage>& message) { OnMessage(message); });
}

void ClientBattlePlay::Unsubscribe() {
  if (mBattle == nullptr || mBattle->Layer() == nullptr) return;
  ZoneLayer& layer = *mBattle->Layer();
  layer.LayerInit.Remove(mLayerInitToken);
  layer.ObjectEnter.Remove(mObjectEnterToken);
  layer.ObjectLeave.Remove(mObjectLeaveToken);
  layer.MessageReceived.Remove(mMessageToken);
}

void ClientBattlePlay::Release() {
  if (mBattle == nullptr) return;
  Unsubscribe();
  Ref<AbstractBattle> old = std::move(mBattle);
  mBattle = nullptr;
  // Only the battle now in Update has to wait. One bound and cleared again within the same step is
  // not mStepping and is disposed at once, so mRetired is not overwritten.
  if (old.get() == mStepping) {
    mRetired = std::move(old);  // disposed once its step is over
  } else {
    old->Dispose();
  }
}

void ClientBattlePlay::Clear() {
  Release();
  if (onClear) onClear();
}

void ClientBattlePlay::Update(int32_t intervalMS) {
  if (mBattle == nullptr) return;
  const Ref<AbstractBattle> battle = mBattle;  // a handler may clear the play meanwhile
  mStepping = battle.get();
  try {
    battle->BeginUpdate(intervalMS);
    if (auto* local = dynamic_cast<CommonAIClient::BattleLocalPlay*>(battle.get())) {
      if (local->Zone() != nullptr) local->Zone()->Update(intervalMS);
    }
    battle->Update();
  } catch (const std::exception& e) {
    DebugLog::ErrorFormat("{0}", std::string(e.what()));
  }
  mStepping = nullptr;
  // Reached after a caught failure too. The member is emptied before Dispose runs on the local
  // reference.
  if (mRetired != nullptr) {
    Ref<AbstractBattle> retired = std::move(mRetired);
    mRetired = nullptr;
    retired->Dispose();
  }
}

void ClientBattlePlay::OnMessage(const Ref<CommonLang::IMessage>& message) {
  if (const auto* stage = dynamic_cast<const HalvoStageEvent*>(message.get())) {
    OnStage(*stage);
    return;
  }
  if (onReceiveMessage) onReceiveMessage(message);
}

void ClientBattlePlay::OnStage(const HalvoStageEvent& event) {
  mState = event.state;
  switch (event.state) {
    case StageState::Formate:
      if (control != nullptr && control->onBattleStart) control->onBattleStart();
      break;
    case StageState::Guard:
      mStartCDMS = ServerTimeMS();
      break;
    case StageState::IntoNext:
      if (control != nullptr) control->isLocalPlay = true;
      break;
    default:
      break;
  }
}

int32_t ClientBattlePlay::PassMS() {
  // Past Guard the clock is frozen at what the last earlier call computed. Until then a start of
  // 5000 and a server time of 12900 give 7900 / 1000 = 7.
  if (mState > StageState::Guard) return mPassMS;
  mPassMS = static_cast<int32_t>((ServerTimeMS() - mStartCDMS) / 1000);
  return mPassMS;
}

std::string ClientBattlePlay::GetReportMd5() {
  // The cast yields null for a null battle as well, so one test covers both cases.
  auto* local = dynamic_cast<HalvoBattlePlay*>(mBattle.get());
  return local != nullptr ? local->ToReportMd5(true) : std::string();
}

int64_t ClientBattlePlay::ServerTimeMS() const {
  return mBattle != nullptr && mBattle->Layer() != nullptr ? mBattle->Layer()->ServerTimeMS() : 0;
}

}  // namespace HalvoCommon
