/*
 * Moves session reports onto the stepping thread by wrapping them in tasks on the inherited queue,
 * which the base Update drains. Incoming messages pass through the layer and then to
 * HandleMessage; outgoing ones ask Session() anew at each send and are dropped when it returns
 * null. After the drain, Update paces the pings by the layer's step.
 */
#include "zone_client/battle/battle_client.h"

#include <algorithm>
#include <utility>

#include "base/log/logger_factory.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonLang::Ref;
using RoomService::Net::BsServer::EnterRoomRequestC2B;
using RoomService::Net::BsServer::LeaveRoomRequestC2B;

// The layer is null when datas is, hence the check in the body. This log is a separate member from
// the base's log of the same name.
BattleClient::BattleClient(Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas,
                           CommonLang::MessageFactoryGenerator* msgFactory, Ref<PlayerWillConnectResponseB2R> room,
                           Ref<PlayerWillConnectRequestR2B> testToken, CommonLang::Str token)
    : AbstractBattle(std::move(datas), true),
      log(CommonLang::LoggerFactory::GetLogger("BattleClient")),
      room(std::move(room)),
      testToken(std::move(testToken)),
      send_ping(CommonLang::New<CommonAI::Zone::Ping>()),
      mToken(std::move(token)),
      mMessageFactory(msgFactory) {
  if (layer != nullptr) layer->ActorSyncMode(CommonAI::Zone::SyncMode::MoveByClient_PreSkillByClient);
}

void BattleClient::SendAction(const Ref<CommonAI::Zone::Action>& action) {
  CommonNetWork::INetSession* session = Session();
  if (session != nullptr && action != nullptr) session->Send(action);
}

int32_t BattleClient::CurrentPing() const { return layer != nullptr ? layer->CurrentPing() : 0; }

int64_t BattleClient::RecvPackages() const {
  CommonNetWork::INetSession* session = Session();
  return session != nullptr ? session->TotalRecvPackages() : 0;
}

int64_t BattleClient::SendPackages() const {
  CommonNetWork::INetSession* session = Session();
  return session != nullptr ? session->TotalSentPackages() : 0;
}

Ref<BattleClient::KickedByServerNotifyB2C> BattleClient::KickMessage() const {
  std::lock_guard<std::mutex> lock(mKickLock);
  return kicked;
}

CommonLang::Str BattleClient::PlayerUUID() const { return room != nullptr ? room->PlayerUUID : CommonLang::Str(); }

void BattleClient::PingIntervalMS(int32_t value) {
  // Values below the minimum are raised: 300 becomes 1000. Replacing the timer also discards the
  // time already counted.
  ping_task = CommonLang::TimeInterval<int32_t>(std::max(kMinPingIntervalMS, value));
}

void BattleClient::Update() {
  AbstractBattle::Update();
  // Read once the base Update has run the tasks and the layer. At 50 ms a step, the default 2000
  // ms interval spans 40 updates.
  const int32_t step = layer != nullptr ? layer->CurrentIntervalMS() : 0;
  // Without a step the timer cannot advance; a fresh one would fire on
  // every call.
  if (step <= 0 || !ping_task.Update(step)) return;
  send_ping = CommonLang::New<CommonAI::Zone::Ping>();
  send_ping->Begin();
  ++mPingCount;
  SendAction(send_ping);
}

void BattleClient::SendLeaveRoom() {
  if (CommonNetWork::INetSession* session = Session()) session->Send(CommonLang::New<LeaveRoomRequestC2B>());
}

void BattleClient::SendChatMessage(const CommonLang::Str& message, CommonAI::Zone::ChatMessageType type) {
  auto chat = CommonLang::New<CommonAI::Zone::ChatAction>();
  chat->Message = message;
  chat->To = type;
  SendAction(chat);
}

void BattleClient::callback_sessionOpened(CommonNetWork::INetSession& session) {
  // Only the session's text is captured, since the task runs later, when the session reference may
  // no longer be valid. The cast holds because the queue passes the battle that owns it.
  QueueTask([text = session.ToString()](AbstractBattle& battle) {
    auto& self = static_cast<BattleClient&>(battle);
    self.log->Info(CommonLang::Str("sessionOpened : ") + text);
    // Connected runs before the request is filled in, so a handler can still set the token that
    // goes out.
    self.Connected.Invoke(self);
    auto enter = CommonLang::New<EnterRoomRequestC2B>();
    if (self.room != nullptr) {
      if (self.room->Room != nullptr) enter->RoomID = self.room->Room->RoomID;
      enter->PlayerUUID = self.room->PlayerUUID;
    }
    enter->Token = self.mToken;
    enter->TestToken = self.testToken;
    if (CommonNetWork::INetSession* s = self.Session()) s->Send(enter);
  });
}

void BattleClient::callback_sessionClosed(CommonNetWork::INetSession& session) {
  QueueTask([text = session.ToString()](AbstractBattle& battle) {
    auto& self = static_cast<BattleClient&>(battle);
    self.log->Info(CommonLang::Str("sessionClosed : ") + text);
    self.Disconnectd.Invoke(self);
  });
}

void BattleClient::callback_messageReceived(CommonNetWork::INetSession&, const Ref<CommonLang::Object>& data) {
  if (data == nullptr) return;
  // Stored at once rather than in the task, so KickMessage has it before the next Update; the
  // notice still reaches HandleMessage like other messages.
  if (auto kick = std::dynamic_pointer_cast<KickedByServerNotifyB2C>(data)) {
    std::lock_guard<std::mutex> lock(mKickLock);
    kicked = std::move(kick);
  }
  QueueTask([data](AbstractBattle& battle) {
    auto& self = static_cast<BattleClient&>(battle);
    if (self.layer != nullptr) {
      // An object that is not an IMessage skips the mirror but still reaches HandleMessage.
      if (auto message = std::dynamic_pointer_cast<CommonLang::IMessage>(data)) {
        self.layer->ProcessMessage(message);
        // Applied now, so the owner below already sees its effect.
        self.layer->DoEvent();
      }
    }
    self.HandleMessage.Invoke(self, data);
  });
}

void BattleClient::callback_messageSent(CommonNetWork::INetSession&, const Ref<CommonLang::Object>&) {}

void BattleClient::callback_onError(CommonNetWork::INetSession&, const std::exception_ptr& err) {
  // Rethrowing gives access to the text inside an exception_ptr. A null err logs nothing, yet
  // HandleError is still queued with it.
  try {
    if (err) std::rethrow_exception(err);
  } catch (const std::exception& e) {
    log->Error(CommonLang::Str("onError : ") + e.what(), e);
  } catch (...) {
    log->Error(CommonLang::Str("onError : "));
  }
  QueueTask([err](AbstractBattle& battle) {
    auto& self = static_cast<BattleClient&>(battle);
    self.HandleError.Invoke(self, err);
  });
}

void BattleClient::Disposing() {
  // The base drops the queued tasks first; those tasks are what invoke the four events.
  AbstractBattle::Disposing();
  HandleMessage.Clear();
  Disconnectd.Clear();
  Connected.Clear();
  HandleError.Clear();
}

}  // namespace CommonAIClient
