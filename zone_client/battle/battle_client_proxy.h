#pragma once

// BattleClientProxy: a network battle client that reaches the battle
// server through a proxy session, which may carry other traffic as well.
// Start moves it ON_LINE once (it asks the proxy to connect to the room's
// battle server, then acts as if a session had just opened); Stop, Dispose
// or the proxy's DisconnectFromProxy move it back OFF_LINE once.
//
// ProxyNetSession frames the proxy's byte stream in place of the library
// session's frame: a 3-byte little-endian body length (at most 0xFFFFFF),
// a frame type byte (TYPE_BS for battle-server traffic, TYPE_GS for
// game-server traffic) and the body; a TYPE_BS body is one message of the
// session's codec. Which messages are game-server traffic, and how their
// frames read, is a subclass's choice.
//
// Threading: as BattleClient; the status is an AtomicState, so Start and
// Stop may come from different threads and each transition happens once.

#include <cstdint>
#include <memory>

#include "base/containers/state.h"
#include "netlib/net_session.h"
#include "zone/messages/battle_codec.h"
#include "zone_client/battle/battle_client.h"

namespace CommonAIClient {

class BattleClientProxy : public BattleClient {
 public:
  enum class Status : int32_t { ON_LINE = 0, OFF_LINE = 1 };

  // The listener a proxy session is opened with by the client; the client
  // hears the session through its events instead.
  class DirectProxyListener : public CommonNetWork::INetSessionListener {
   public:
    explicit DirectProxyListener(BattleClientProxy* client) : mClient(client) {}
    BattleClientProxy* Client() const noexcept { return mClient; }
    void sessionOpened(CommonNetWork::INetSession&) override {}
    void sessionClosed(CommonNetWork::INetSession&) override {}
    void messageReceived(CommonNetWork::INetSession&, const CommonLang::Ref<CommonLang::Object>&) override {}
    void messageSent(CommonNetWork::INetSession&, const CommonLang::Ref<CommonLang::Object>&) override {}
    void onError(CommonNetWork::INetSession&, const std::exception_ptr&) override {}

   private:
    BattleClientProxy* mClient;
  };

  class ProxyNetSession : public CommonNetWork::NetSession {
   public:
    static constexpr int32_t DEFAULT_BUFFER_SIZE = 1024;
    // The largest body the 3-byte length can announce.
    static constexpr int32_t kMaxBodyBytes = 0xFFFFFF;

    const uint8_t TYPE_GS;
    const uint8_t TYPE_BS;

   protected:
    explicit ProxyNetSession(uint8_t type_gs_header = 1, uint8_t type_bs_header = 2);

    // Game-server traffic goes to doEncodeGS; a protocol message to
    // doEncodeBS; anything else writes nothing and fails.
    bool doEncode(CommonLang::Stream& output, const CommonLang::Ref<CommonLang::Object>& send_msg,
                  int32_t& sendBytes) override;
    // Reads one whole frame; `readBytes` is always its body length + 4. A
    // frame of another type than TYPE_BS or TYPE_GS yields no message.
    bool doDecode(CommonLang::Stream& input, CommonLang::Ref<CommonLang::Object>& msg, int32_t& readBytes) override;

    // Decodes the `body` of a TYPE_BS frame with the session codec.
    virtual bool doDecodeBS(std::span<const uint8_t> body, CommonLang::Ref<CommonLang::Object>& msg);
    // Frames `msg` as TYPE_BS. A codec refusal writes nothing and fails; a
    // body past kMaxBodyBytes throws NetException "Size Overflow" with
    // nothing written.
    virtual bool doEncodeBS(CommonLang::Stream& output, const CommonLang::Ref<CommonLang::Object>& msg,
                            int32_t& sendBytes);
    virtual bool IsMessageTypeGS(const CommonLang::Ref<CommonLang::Object>& msg) = 0;
    // The `body` of a TYPE_GS frame; here it is dropped (no message).
    virtual bool doDecodeGS(std::span<const uint8_t> body, CommonLang::Ref<CommonLang::Object>& msg);
    // Here nothing is written: 0 bytes, failure.
    virtual bool doEncodeGS(CommonLang::Stream& output, const CommonLang::Ref<CommonLang::Object>& msg,
                            int32_t& sendBytes);
  };

  // Over `netSession`, opened by its owner.
  BattleClientProxy(CommonLang::Ref<CommonNetWork::INetSession> netSession,
                    CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                    CommonLang::MessageFactoryGenerator* msgFactory, CommonLang::Ref<PlayerWillConnectResponseB2R> room,
                    CommonLang::Ref<PlayerWillConnectRequestR2B> testToken, CommonLang::Str token);
  // Opens `proxySession` itself to `proxySessionConnectString`, with the
  // zone message codec over the data root's templates and a
  // DirectProxyListener.
  BattleClientProxy(CommonLang::Ref<ProxyNetSession> proxySession, const CommonLang::Str& proxySessionConnectString,
                    CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                    CommonLang::MessageFactoryGenerator* msgFactory, CommonLang::Ref<PlayerWillConnectResponseB2R> room,
                    CommonLang::Ref<PlayerWillConnectRequestR2B> testToken, CommonLang::Str token);
  // Stops; the proxy session stays as it is (its owner closes it).
  ~BattleClientProxy() override;
  BattleClientProxy(const BattleClientProxy&) = delete;
  BattleClientProxy& operator=(const BattleClientProxy&) = delete;

  CommonNetWork::INetSession* Session() const override { return proxy_session.get(); }
  Status GetStatus() const { return status.Value(); }
  // OFF_LINE to ON_LINE only: subscribes to the session, sends a
  // ConnectToProxy with the room's ClientConnectString, then
  // callback_sessionOpened.
  void Start() override;
  // ON_LINE to OFF_LINE only: unsubscribes, then callback_sessionClosed.
  void Stop() override;

 protected:
  // Stop, then the BattleClient disposal.
  void Disposing() override;

 private:
  void OnReceived(CommonNetWork::INetSession& session, const CommonLang::Ref<CommonLang::Object>& data);

  CommonLang::Ref<CommonLang::Logger> log;
  CommonLang::Ref<CommonNetWork::INetSession> proxy_session;
  CommonLang::AtomicState<Status> status{Status::OFF_LINE};
  std::shared_ptr<SessionGate> mGate;
  CommonNetWork::SessionEventToken mReceivedToken = 0;
  CommonNetWork::SessionEventToken mSentToken = 0;
  CommonNetWork::SessionEventToken mErrorToken = 0;
};

// The proxy session of this client: no message is game-server traffic,
// and game-server frames from the proxy are dropped.
class BattleProxyNetSession : public BattleClientProxy::ProxyNetSession {
 public:
  static CommonLang::Ref<BattleProxyNetSession> Create(uint8_t type_gs_header = 1, uint8_t type_bs_header = 2);

  explicit BattleProxyNetSession(uint8_t type_gs_header = 1, uint8_t type_bs_header = 2)
      : ProxyNetSession(type_gs_header, type_bs_header) {}

 protected:
  bool IsMessageTypeGS(const CommonLang::Ref<CommonLang::Object>&) override { return false; }
};

}  // namespace CommonAIClient
