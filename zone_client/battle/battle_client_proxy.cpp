/*
 * Runs a battle client over a proxy session and frames the messages that session carries. Outgoing
 * messages pass through doEncode, which picks a frame type, and incoming frames pass through
 * doDecode, which picks a body decoder. The client hears decoded messages only between Start and
 * Stop, through event subscriptions guarded by the shared gate. The atomic status decides which
 * caller performs each transition, so subscribing and unsubscribing stay paired.
 */
#include "zone_client/battle/battle_client_proxy.h"

#include <utility>
#include <vector>

#include "base/io/io_util.h"
#include "base/io/memory_stream.h"
#include "base/io/net_message.h"
#include "base/log/logger_factory.h"
#include "netlib/net_exception.h"
#include "zone/data/template_manager.h"
#include "zone/messages/scene_events.h"

namespace CommonAIClient {

using CommonLang::Ref;
using CommonNetWork::INetSession;

// ---- ProxyNetSession ----

BattleClientProxy::ProxyNetSession::ProxyNetSession(uint8_t type_gs_header, uint8_t type_bs_header)
    : TYPE_GS(type_gs_header), TYPE_BS(type_bs_header) {}

// The game-server test runs first, so a subclass can claim a message that is also an IMessage. A
// null message fails the cast and is refused unless the subclass claims it.
bool BattleClientProxy::ProxyNetSession::doEncode(CommonLang::Stream& output, const Ref<CommonLang::Object>& send_msg,
                                                  int32_t& sendBytes) {
  sendBytes = 0;
  if (IsMessageTypeGS(send_msg)) return doEncodeGS(output, send_msg, sendBytes);
  if (dynamic_cast<CommonLang::IMessage*>(send_msg.get()) != nullptr) return doEncodeBS(output, send_msg, sendBytes);
  return false;
}

bool BattleClientProxy::ProxyNetSession::doEncodeBS(CommonLang::Stream& output, const Ref<CommonLang::Object>& msg,
                                                    int32_t& sendBytes) {
  sendBytes = 0;
  CommonLang::INetPackageCodec* codec = Codec();
  if (codec == nullptr) return false;
  // The body is encoded into memory first because its length precedes it in the frame, and because
  // a refusal or an oversized body must leave the output untouched.
  CommonLang::MemoryStream body(DEFAULT_BUFFER_SIZE);
  if (!codec->doEncode(body, msg)) return false;
  if (body.Length() > kMaxBodyBytes) throw CommonNetWork::NetException("Size Overflow");
  const auto length = static_cast<uint32_t>(body.Length());
  // A 300-byte body (0x12C) gives the header bytes 2C 01 00 and TYPE_BS, and sendBytes becomes
  // 304.
  const uint8_t head[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length >> 16), TYPE_BS};
  output.Write(head);
  output.Write(body.Bytes());
  sendBytes = static_cast<int32_t>(length) + 4;
  return true;
}

bool BattleClientProxy::ProxyNetSession::doDecode(CommonLang::Stream& input, Ref<CommonLang::Object>& msg,
                                                  int32_t& readBytes) {
  msg = nullptr;
  readBytes = 0;
  uint8_t head[4];
  CommonLang::IOUtil::ReadToEnd(input, head);
  const int32_t length = head[0] | (head[1] << 8) | (head[2] << 16);
  // The body is consumed before the type is examined, so the stream stands at the next header even
  // when this frame is dropped. Header bytes 2C 01 00 give 0x2C + 0x100 = 300, so readBytes is
  // 304.
  const Ref<CommonLang::ByteArray> body = CommonLang::IOUtil::ReadExpect(input, length);
  readBytes = length + 4;
  // This view points into the local body buffer. A decoder override that wants the bytes after it
  // returns must copy them.
  const std::span<const uint8_t> bytes = body->Span();
  if (head[3] == TYPE_BS) return doDecodeBS(bytes, msg);
  if (head[3] == TYPE_GS) return doDecodeGS(bytes, msg);
  return false;  // another type: read and dropped
}

bool BattleClientProxy::ProxyNetSession::doDecodeBS(std::span<const uint8_t> body, Ref<CommonLang::Object>& msg) {
  CommonLang::INetPackageCodec* codec = Codec();
  if (codec == nullptr) return false;
  CommonLang::MemoryStream stream(body);
  return codec->doDecode(stream, msg);
}

bool BattleClientProxy::ProxyNetSession::doDecodeGS(std::span<const uint8_t>, Ref<CommonLang::Object>& msg) {
  msg = nullptr;
  return false;
}

// A subclass whose IsMessageTypeGS can return true needs to override this, since otherwise those
// messages are refused.
bool BattleClientProxy::ProxyNetSession::doEncodeGS(CommonLang::Stream&, const Ref<CommonLang::Object>&,
                                                    int32_t& sendBytes) {
  sendBytes = 0;
  return false;
}

Ref<BattleProxyNetSession> BattleProxyNetSession::Create(uint8_t type_gs_header, uint8_t type_bs_header) {
  return std::make_shared<BattleProxyNetSession>(type_gs_header, type_bs_header);
}

// ---- BattleClientProxy ----

BattleClientProxy::BattleClientProxy(Ref<INetSession> netSession,
                                     Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                                     CommonLang::MessageFactoryGenerator* msgFactory,
                                     Ref<PlayerWillConnectResponseB2R> room, Ref<PlayerWillConnectRequestR2B> testToken,
                                     CommonLang::Str token)
    : BattleClient(std::move(data_root), msgFactory, std::move(room), std::move(testToken), std::move(token)),
      log(CommonLang::LoggerFactory::GetLogger("BattleClientProxy")),
      proxy_session(std::move(netSession)),
      mGate(std::make_shared<SessionGate>(this)) {}

BattleClientProxy::BattleClientProxy(Ref<ProxyNetSession> proxySession, const CommonLang::Str& proxySessionConnectString,
                                     Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                                     CommonLang::MessageFactoryGenerator* msgFactory,
                                     Ref<PlayerWillConnectResponseB2R> room, Ref<PlayerWillConnectRequestR2B> testToken,
                                     CommonLang::Str token)
    : BattleClientProxy(Ref<INetSession>(proxySession), std::move(data_root), msgFactory, std::move(room),
                        std::move(testToken), std::move(token)) {
  // The delegated constructor has already finished, so the destructor runs if anything below
  // throws. With no session or no data root the client is still built, but nothing is opened.
  if (proxy_session == nullptr || DataRoot() == nullptr) return;
  auto codec = std::make_shared<CommonAI::Zone::SynchronizedBattleCodec>(DataRoot()->Templates());
  auto listener = std::make_shared<DirectProxyListener>(this);
  // The session keeps both for as long as it lives: it may outlast us.
  proxy_session->AddOnSessionClosed([codec, listener](INetSession&) {});
  // The session opens here, before Start. The listener's handlers are empty, so the client
  // receives traffic only once Start has subscribed.
  proxy_session->Open(proxySessionConnectString, codec.get(), listener.get());
}

BattleClientProxy::~BattleClientProxy() {
  // Stop unsubscribes and reports the closing while the gate is still attached. Detaching then
  // cuts off handlers that still hold a copy of the gate.
  Stop();
  mGate->Detach();
}

void BattleClientProxy::Start() {
  // The null test comes first, so a client without a session stays OFF_LINE. Of several
  // simultaneous calls, one wins the exchange and the rest return.
  if (proxy_session == nullptr || !status.CompareChangeState(Status::OFF_LINE, Status::ON_LINE)) return;
  // The handlers capture the gate instead of this, so a handler that outlives the client holds no
  // pointer to it.
  const std::shared_ptr<SessionGate> gate = mGate;
  mReceivedToken = proxy_session->AddOnMessageReceived([gate](INetSession& s, const Ref<CommonLang::Object>& data) {
    gate->With([&](BattleClient& c) { static_cast<BattleClientProxy&>(c).OnReceived(s, data); });
  });
  mSentToken = proxy_session->AddOnMessageSent([](INetSession&, const Ref<CommonLang::Object>&) {});
  mErrorToken = proxy_session->AddOnError([gate](INetSession& s, const std::exception_ptr& err) {
    gate->With([&](BattleClient& c) { c.callback_onError(s, err); });
  });
  const CommonLang::Str target =
      room != nullptr && room->Room != nullptr ? room->Room->ClientConnectString : CommonLang::Str();
  // The request goes out after the subscriptions are in place, so that an early answer finds its
  // handler. The opened callback is called directly because the proxy session may have been open
  // long before.
  proxy_session->Send(CommonLang::New<CommonAI::Zone::ConnectToProxy>(target));
  callback_sessionOpened(*proxy_session);
}

void BattleClientProxy::Stop() {
  // The destructor, Disposing and OnReceived can all reach this method. Only the call that leaves
  // ON_LINE goes on, so the tokens are removed and the closing reported once per Start.
  if (proxy_session == nullptr || !status.CompareChangeState(Status::ON_LINE, Status::OFF_LINE)) return;
  proxy_session->RemoveOnMessageReceived(mReceivedToken);
  proxy_session->RemoveOnMessageSent(mSentToken);
  proxy_session->RemoveOnError(mErrorToken);
  callback_sessionClosed(*proxy_session);
}

void BattleClientProxy::OnReceived(INetSession& session, const Ref<CommonLang::Object>& data) {
  // The disconnect notice is consumed here and not passed on. It ends this client's use of the
  // proxy without closing the session itself.
  if (dynamic_cast<CommonAI::Zone::DisconnectFromProxy*>(data.get()) != nullptr) {
    Stop();
    return;
  }
  callback_messageReceived(session, data);
}

void BattleClientProxy::Disposing() {
  // Going offline first lets the closed callback run before the base class is disposed.
  Stop();
  BattleClient::Disposing();
}

}  // namespace CommonAIClient
