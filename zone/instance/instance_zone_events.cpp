// The zone's handler events, its quest bridge and its game-server messages.

#include "zone/server/zone_server_messages.h"
#include "zone/instance/i_quest_adapter.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_player.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Detaches the handlers from the zone's events one by one. An event added to the zone needs its
// own line here, or its handlers stay attached after this call. The quest adapter and the last
// stored messages are not touched.
void InstanceZone::ClearEvents() {
  mOnUpdate.Clear();
  mOnInit.Clear();
  mOnObjectPosChanged.Clear();
  mOnObjectSpaceChanged.Clear();
  mOnObjectAreaChanged.Clear();
  mOnPostEvent.Clear();
  mOnSendToGS.Clear();
  mOnRecvFromGS.Clear();
  mOnSendMessageB2REvent.Clear();
  mOnUnitActivated.Clear();
  mOnUnitAdded.Clear();
  mOnUnitRemoved.Clear();
  mOnUnitLaunchSkill.Clear();
  mOnUnitDead.Clear();
  mOnUnitDamage.Clear();
  mOnUnitRebirth.Clear();
  mOnUnitGotInstanceItem.Clear();
  mOnUnitGotInventoryItem.Clear();
  mOnUnitLostInventoryItem.Clear();
  mOnUnitUseItem.Clear();
  mOnUnitGotBuff.Clear();
  mOnUnitGotMoney.Clear();
  mOnUnitPickUnit.Clear();
  mOnBuffAccounting.Clear();
  mOnGameOver.Clear();
  mOnHandleObjectAction.Clear();
  mOnHandleAction.Clear();
  mTryPickItem.Clear();
  mFinishPickItem.Clear();
  mItemAdded.Clear();
  mPlayerReady.Clear();
  mOnQuestAccepted.Clear();
  mOnQuestCommitted.Clear();
  mOnQuestDropped.Clear();
  mOnQuestStatusChanged.Clear();
}

// --- Quests ---

void InstanceZone::doAcceptQuest(InstancePlayer& player, const Str& quest, const Str& args) {
  // This only passes the request on under the player's UUID; no quest event is raised here. The
  // event follows when gs_OnQuestAccepted is called and its task runs. Without an adapter the
  // request is dropped silently.
  if (mQuestAdapter != nullptr) mQuestAdapter->DoAcceptQuest(player.PlayerUUID(), quest, args);
}

void InstanceZone::doCommitQuest(InstancePlayer& player, const Str& quest, const Str& args) {
  if (mQuestAdapter != nullptr) mQuestAdapter->DoCommitQuest(player.PlayerUUID(), quest, args);
}

void InstanceZone::doDropQuest(InstancePlayer& player, const Str& quest, const Str& args) {
  if (mQuestAdapter != nullptr) mQuestAdapter->DoDropQuest(player.PlayerUUID(), quest, args);
}

void InstanceZone::doUpdateQuestStatus(InstancePlayer& player, const Str& quest, const Str& key,
                                       const Str& value) {
  // As with the other requests, mOnQuestStatusChanged is left to the task of
  // gs_OnQuestStatusChanged.
  if (mQuestAdapter != nullptr) {
    mQuestAdapter->DoUpdateQuestStatus(player.PlayerUUID(), quest, key, value);
  }
}

// The quest tasks run in Update right after the actions. The player's own
// quest records are not kept yet, so a task only raises its event.

void InstanceZone::gs_OnQuestAccepted(const Str& playerUUID, const Str& quest) {
  // The strings are captured by value because the task runs after this call has returned, when the
  // caller's references may be gone. The zone is handed to the task as an argument instead of
  // being captured.
  queueTask([playerUUID, quest](InstanceZone& zone) {
    // The player is looked up when the task runs, not when it is queued, since he may have left in
    // between. In that case the event is not raised.
    InstancePlayer* player = zone.getPlayerByUUID(playerUUID);
    if (player == nullptr) return;
    zone.mOnQuestAccepted.Invoke(*player, quest);
  });
}

void InstanceZone::gs_OnQuestCommitted(const Str& playerUUID, const Str& quest) {
  queueTask([playerUUID, quest](InstanceZone& zone) {
    InstancePlayer* player = zone.getPlayerByUUID(playerUUID);
    if (player == nullptr) return;
    zone.mOnQuestCommitted.Invoke(*player, quest);
  });
}

void InstanceZone::gs_OnQuestDropped(const Str& playerUUID, const Str& quest) {
  queueTask([playerUUID, quest](InstanceZone& zone) {
    InstancePlayer* player = zone.getPlayerByUUID(playerUUID);
    if (player == nullptr) return;
    zone.mOnQuestDropped.Invoke(*player, quest);
  });
}

void InstanceZone::gs_OnQuestStatusChanged(const Str& playerUUID, const Str& quest,
                                           const Str& key, const Str& value) {
  // Key and value are copied as well, so the handlers see them as they were when the change was
  // reported.
  queueTask([playerUUID, quest, key, value](InstanceZone& zone) {
    InstancePlayer* player = zone.getPlayerByUUID(playerUUID);
    if (player == nullptr) return;
    zone.mOnQuestStatusChanged.Invoke(*player, quest, key, value);
  });
}

// --- Game-server messages ---

void InstanceZone::RecvMessageFromGameServer(const Ref<SendMessageR2B>& msg) {
  // A null message does not overwrite the last one received, yet the handlers are still invoked
  // with a null pointer, so they have to expect it. Unlike the quest reports, this runs within the
  // caller's call and is not queued.
  if (msg != nullptr) mLastRecvMessageR2B = msg;
  mOnRecvFromGS.Invoke(*this, msg.get());
}

void InstanceZone::SendMessageToGameServer(const Str& msg) {
  auto message = New<SendMessageB2R>(msg);
  // Stored before the handlers run, so a handler that reads the last sent message finds this one.
  mLastSentMessageB2R = message;
  mOnSendToGS.Invoke(*this, *message);
}

void InstanceZone::SendEventToGameServer(Ref<CommonLang::IExternalizable> evt) {
  // Takes over the caller's reference to the event. It goes out through mOnSendMessageB2REvent,
  // not mOnSendToGS, and leaves mLastSentMessageB2R unchanged.
  auto message = New<SendEventB2R>(std::move(evt));
  mOnSendMessageB2REvent.Invoke(*this, *message);
}

}  // namespace CommonAI::Zone::Instance
