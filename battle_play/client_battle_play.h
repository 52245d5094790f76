#pragma once

// ClientBattlePlay: binds one running battle driver (a local stage or a
// replay) to its client battle controller. It hears the driver's zone
// mirror and hands layer init, object enter and leave and every message
// but the stage events to the controller's presentation handlers; stage
// events move the controller (battle start, fight clock, next stage).
//
// The play owns its driver. Clear and destruction unsubscribe from the
// mirror and dispose the driver (releasing its zone, mirror or record);
// a Clear that a handler makes while the play steps its driver disposes
// it once the step is over, never under its own feet.
//
// Threading: the thread that steps the battle.

#include <cstdint>
#include <functional>
#include <string>

#include "base/io/net_message.h"
#include "base/lang/object.h"
#include "battle_rules/scenes/stage_state.h"
#include "zone_client/battle/abstract_battle.h"
#include "zone_client/layer/zone_layer.h"

namespace HalvoCommon {

class ClientBattleControl;
class HalvoStageEvent;

class ClientBattlePlay : public CommonLang::Object {
 public:
  using LayerInitHandler = std::function<void(CommonAIClient::ZoneLayer& layer)>;
  using ObjectHandler = std::function<void(CommonAIClient::ZoneLayer& layer, CommonAIClient::ZoneObject& object)>;
  using MessageHandler = std::function<void(const CommonLang::Ref<CommonLang::IMessage>& message)>;
  using ClearHandler = std::function<void()>;

  // `index` (the stage) is not used.
  ClientBattlePlay(ClientBattleControl* control, int32_t index);
  ~ClientBattlePlay() override;
  ClientBattlePlay(const ClientBattlePlay&) = delete;
  ClientBattlePlay& operator=(const ClientBattlePlay&) = delete;

  // Binds `battle` and subscribes to its mirror; a null battle is logged
  // and binds nothing. A battle bound before is cleared first.
  void InitClient(const CommonLang::Ref<CommonAIClient::AbstractBattle>& battle);
  // Unsubscribes and releases the bound battle, then raises onClear.
  void Clear();
  // One step of the bound battle: its first half, the local zone's tick,
  // its second half. A failure is logged and ends the step.
  void Update(int32_t intervalMS);

  void OnStage(const HalvoStageEvent& event);
  // Whole seconds of fighting since the stage's Guard; after Guard the
  // last value.
  int32_t PassMS();
  // The report digest of a local battle; the empty text for a replay or
  // without a battle.
  std::string GetReportMd5();

  const CommonLang::Ref<CommonAIClient::AbstractBattle>& battle() const noexcept { return mBattle; }
  int64_t startCDMS() const noexcept { return mStartCDMS; }
  StageState state() const noexcept { return mState; }

  // The controller, or null once it is gone.
  ClientBattleControl* control = nullptr;
  LayerInitHandler onLayerInit;
  ObjectHandler onObjectEnter;
  ObjectHandler onObjectLeave;
  MessageHandler onReceiveMessage;
  ClearHandler onClear;

 private:
  // The mirror's server time; 0 without a mirror.
  int64_t ServerTimeMS() const;
  void Unsubscribe();
  // Unsubscribes and disposes the bound battle (after the running step).
  void Release();
  void OnMessage(const CommonLang::Ref<CommonLang::IMessage>& message);

  CommonLang::Ref<CommonAIClient::AbstractBattle> mBattle;
  int64_t mStartCDMS = -1;
  int32_t mPassMS = 0;
  StageState mState = StageState::None;
  // The battle in its step, and the same once cleared during it (disposed
  // when the step is over).
  CommonAIClient::AbstractBattle* mStepping = nullptr;
  CommonLang::Ref<CommonAIClient::AbstractBattle> mRetired;
  uint64_t mLayerInitToken = 0;
  uint64_t mObjectEnterToken = 0;
  uint64_t mObjectLeaveToken = 0;
  uint64_t mMessageToken = 0;
};

}  // namespace HalvoCommon
