#pragma once

// BattleClient: the driver of a battle that runs on a battle server. The
// zone's events come over a message session and feed the client mirror
// (the ZoneLayer); the player's actions go back over it. The client enters
// the server's room with the room server's credentials once the session is
// open, keeps the connection measured with a Ping every 2000 ms of update
// time and tells its owner of connection, disconnection, messages and
// errors through four events.
//
// Threading: the session calls the callback_ operations on its own
// threads. They only queue tasks (and store a kick notice), so the mirror
// applies every received message on the thread that calls Update, in the
// order of arrival, and each before the HandleMessage call that tells of
// it. Owner callbacks only ever run inside Update. The kick notice is
// locked; everything else belongs to the stepping thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "base/lang/str.h"
#include "base/time/time_interval.h"
#include "netlib/i_net_session.h"
#include "zone/instance/handler_list.h"
#include "zone/messages/chat_messages.h"
#include "zone/messages/system_messages.h"
#include "zone_client/battle/abstract_battle.h"
#include "zone_client/room/bs_client_messages.h"
#include "zone_client/room/bs_server_messages.h"

namespace CommonLang {
class MessageFactoryGenerator;
}

namespace CommonAIClient {

class BattleClient : public AbstractBattle {
 public:
  using PlayerWillConnectResponseB2R = RoomService::Net::BsClient::PlayerWillConnectResponseB2R;
  using PlayerWillConnectRequestR2B = RoomService::Net::BsClient::PlayerWillConnectRequestR2B;
  using KickedByServerNotifyB2C = RoomService::Net::BsServer::KickedByServerNotifyB2C;

  using ClientHandler = std::function<void(BattleClient&)>;
  using MessageHandler = std::function<void(BattleClient&, const CommonLang::Ref<CommonLang::Object>&)>;
  using ErrorHandler = std::function<void(BattleClient&, const std::exception_ptr&)>;
  template <class H>
  using Event = CommonAI::Zone::Instance::HandlerList<H>;

  static constexpr int32_t kPingIntervalMS = 2000;
  static constexpr int32_t kMinPingIntervalMS = 1000;

  ~BattleClient() override = default;

  // ---- ILayerClient / AbstractBattle ----
  // Sends `action` on the session; dropped without one.
  void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action) override;
  bool IsNet() const override { return true; }
  // The layer's measured ping; 0 without a layer.
  int32_t CurrentPing() const override;
  // The session's package totals; 0 without a session.
  int64_t RecvPackages() const override;
  int64_t SendPackages() const override;
  // The last kick notice received, or null; any thread.
  CommonLang::Ref<KickedByServerNotifyB2C> KickMessage() const override;
  // The queued tasks and the layer; then the ping timer advances by the
  // layer's step and, when it fires, a freshly stamped Ping goes out.
  void Update() override;

  // The session the client talks over; null when it has none.
  virtual CommonNetWork::INetSession* Session() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;

  // ---- what the session reports (any thread) ----
  // Queues the room entry: log, Connected, then the EnterRoomRequestC2B.
  virtual void callback_sessionOpened(CommonNetWork::INetSession& session);
  // Queues the log line and Disconnectd.
  virtual void callback_sessionClosed(CommonNetWork::INetSession& session);
  // Stores a kick notice, then queues the message for the mirror and for
  // HandleMessage.
  virtual void callback_messageReceived(CommonNetWork::INetSession& session,
                                        const CommonLang::Ref<CommonLang::Object>& data);
  // Nothing.
  virtual void callback_messageSent(CommonNetWork::INetSession& session,
                                    const CommonLang::Ref<CommonLang::Object>& data);
  // Logs the error now and queues HandleError.
  virtual void callback_onError(CommonNetWork::INetSession& session, const std::exception_ptr& err);

  // ---- owner's operations ----
  void SendLeaveRoom();
  void SendChatMessage(const CommonLang::Str& message, CommonAI::Zone::ChatMessageType type);

  const CommonLang::Str& token() const noexcept { return mToken; }
  void token(CommonLang::Str value) { mToken = std::move(value); }
  // Free for the owner; the client never reads it.
  const CommonLang::Str& data_root() const noexcept { return mDataRootText; }
  void data_root(CommonLang::Str value) { mDataRootText = std::move(value); }
  CommonLang::MessageFactoryGenerator* MessageFactory() const noexcept { return mMessageFactory; }
  void MessageFactory(CommonLang::MessageFactoryGenerator* value) noexcept { mMessageFactory = value; }
  // The room answer's player id.
  CommonLang::Str PlayerUUID() const;
  const CommonLang::Ref<PlayerWillConnectResponseB2R>& Room() const noexcept { return room; }
  int32_t PingIntervalMS() const noexcept { return ping_task.IntervalTimeMS(); }
  // A new timer of the larger of 1000 and `value`; it fires on the next
  // update.
  void PingIntervalMS(int32_t value);
  // Pings sent so far.
  int32_t PingCount() const noexcept { return mPingCount; }

  // ---- owner callbacks (run inside Update only) ----
  Event<MessageHandler> HandleMessage;
  Event<ClientHandler> Disconnectd;
  Event<ClientHandler> Connected;
  Event<ErrorHandler> HandleError;

 protected:
  // The AbstractBattle with a client layer on `datas`, whose actor sync
  // mode becomes MoveByClient_PreSkillByClient.
  BattleClient(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas,
               CommonLang::MessageFactoryGenerator* msgFactory, CommonLang::Ref<PlayerWillConnectResponseB2R> room,
               CommonLang::Ref<PlayerWillConnectRequestR2B> testToken, CommonLang::Str token);

  // The AbstractBattle disposal, then the four events are emptied.
  void Disposing() override;

  // What a session's threads reach the client through. Its owner detaches
  // it before the client goes, so a late notification finds no client
  // rather than a freed one; the session's subscriptions keep it alive.
  class SessionGate {
   public:
    explicit SessionGate(BattleClient* client) : mClient(client) {}
    template <class F>
    void With(F&& f) {
      std::lock_guard<std::mutex> lock(mLock);
      if (mClient != nullptr) f(*mClient);
    }
    void Detach() {
      std::lock_guard<std::mutex> lock(mLock);
      mClient = nullptr;
    }

   private:
    std::mutex mLock;
    BattleClient* mClient;
  };

  CommonLang::Ref<CommonLang::Logger> log;
  CommonLang::Ref<PlayerWillConnectResponseB2R> room;
  CommonLang::Ref<PlayerWillConnectRequestR2B> testToken;
  // The last Ping sent; each send takes a new one, as the session's writer
  // may still be encoding the previous one.
  CommonLang::Ref<CommonAI::Zone::Ping> send_ping;
  CommonLang::TimeInterval<int32_t> ping_task{kPingIntervalMS};

 private:
  CommonLang::Str mToken;
  CommonLang::Str mDataRootText;
  CommonLang::MessageFactoryGenerator* mMessageFactory = nullptr;
  int32_t mPingCount = 0;
  mutable std::mutex mKickLock;
  CommonLang::Ref<KickedByServerNotifyB2C> kicked;
};

}  // namespace CommonAIClient
