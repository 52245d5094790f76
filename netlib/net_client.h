#pragma once

// NetClient: requests and replies over a message session. Every request
// gets the next message id; it waits until the reply that carries the
// same MessageID arrives or its time runs out, and then exactly one of its
// two handlers runs, once. Plain messages and responses to the peer's own
// requests pass through unchanged. The client is the session's listener.
//
// Pairing needs the codec and the peer to carry MessageID from request to
// reply (a peer answering with SendResponse and the request's id does).
//
// Threads: reply handlers run on the session's receiving thread, time-out
// handlers on the client's timer thread, neither while the client's lock
// is held: a handler may send new requests. The timer checks every
// kClientCheckMs on a monotonic clock, so a request times out between
// timeOutMS and about timeOutMS + kClientCheckMs after it was sent.
//
// When the session closes, no reply can come: every waiting request ends
// at once through its time-out handler (on the thread that raised the
// close), the failure its caller handles.
//
// Lifetime: Dispose (also run by the destructor) stops the timer, forgets
// every waiting request (none of their handlers runs) and closes the
// session.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "base/containers/hash_map.h"
#include "base/io/net_message.h"
#include "base/io/net_package_codec.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
#include "netlib/i_net_session.h"

namespace CommonNetWork {

inline constexpr int32_t kClientCheckMs = 1000;

struct NetClientTimer;

class NetClient : public CommonLang::Object, public INetSessionListener {
 public:
  class Request;
  template <class TReq, class TRep>
  class TRequest;

  using OnResponseHandler = std::function<void(Request& req)>;
  using OnRequestTimeoutHandler = std::function<void(Request& req)>;

  // Starts the timer: the first check kClientCheckMs from now.
  NetClient(Ref<INetSession> session, CommonLang::INetPackageCodec* codec);
  ~NetClient() override;
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  // Given to the session by Connect; set it before.
  CommonLang::INetPackageCodec* Codec = nullptr;
  // The session; set it before Connect.
  Ref<INetSession> Session;
  // The next request's message id.
  std::atomic<int32_t> MessageIDGen{1};

  // The session's Open(url, Codec, this client).
  bool Connect(const CommonLang::Str& url);
  bool IsConnected() const;
  // Sends `msg` without pairing.
  void Send(const Ref<CommonLang::Object>& msg);
  void SendResponse(const Ref<CommonLang::IMessage>& rsponse, int32_t requestMessageID);

  // Numbers `msg` (its MessageID becomes the new id), remembers the
  // request and sends `msg`. Throws ArgumentNullException for null.
  Ref<Request> SendRequest(const Ref<CommonLang::IMessage>& msg, OnResponseHandler handler,
                           OnRequestTimeoutHandler timeout, int32_t timeOutMS);
  // The same with handlers that see the typed request.
  template <class TReq, class TRep>
  Ref<TRequest<TReq, TRep>> SendTRequest(const Ref<TReq>& msg,
                                         typename TRequest<TReq, TRep>::OnTResponseHandler handler,
                                         typename TRequest<TReq, TRep>::OnTRequestTimeoutHandler timeout,
                                         int32_t timeOutMS);

  // Idempotent.
  virtual void Dispose();

  // ---- INetSessionListener ----
  void sessionOpened(INetSession&) override {}
  // Times out every waiting request now.
  void sessionClosed(INetSession& session) override;
  // Hands a reply to the request waiting for its MessageID; anything else
  // is ignored here.
  void messageReceived(INetSession& session, const Ref<CommonLang::Object>& data) override;
  void messageSent(INetSession&, const Ref<CommonLang::Object>&) override {}
  void onError(INetSession&, const std::exception_ptr&) override {}

 private:
  void Listen(const Ref<Request>& request, const Ref<CommonLang::IMessage>& msg, int32_t timeOutMS);
  // Times out every request whose end time has passed.
  void CheckTimeOut();

  std::mutex mLock;  // guards mListenRequests
  CommonLang::HashMap<int32_t, Ref<Request>> mListenRequests;
  std::shared_ptr<NetClientTimer> mCheckTimer;
  std::atomic<bool> mDisposed{false};
};

// One waiting request. Its fields are set before it is sent; read
// ResponseMessage from the handler (or after it ran).
class NetClient::Request : public CommonLang::Object {
 public:
  // The "NetClient.Request" logger: handler failures go there.
  static CommonLang::Logger& log();

  OnResponseHandler mHandler;
  OnRequestTimeoutHandler mTimeout;
  NetClient* Client = nullptr;
  int32_t TimeOutMS = 0;
  // Milliseconds on the monotonic clock.
  int64_t EndTime = 0;
  int64_t SendTime = 0;
  int32_t MessageID = 0;
  Ref<CommonLang::IMessage> RequestMessage;
  Ref<CommonLang::IMessage> ResponseMessage;

  // Stores the reply and runs the reply handler; then both handlers are
  // cleared. A failure of the handler is logged and goes no further.
  virtual void onRecivedMessage(const Ref<CommonLang::IMessage>& msg);
  // Runs the time-out handler the same way.
  virtual void onTimeout();

 protected:
  template <class Handler, class Self>
  static void RunGuarded(Handler& handler, Self& self) {
    if (!handler) return;
    try {
      handler(self);
    } catch (const std::exception& e) {
      log().Error(e.what(), e);
    } catch (...) {
      log().Error("A request handler failed.");
    }
  }
};

template <class TReq, class TRep>
class NetClient::TRequest : public NetClient::Request {
 public:
  using OnTResponseHandler = std::function<void(TRequest& req)>;
  using OnTRequestTimeoutHandler = std::function<void(TRequest& req)>;

  OnTResponseHandler mTHandler;
  OnTRequestTimeoutHandler mTTimeout;

  Ref<TReq> TRequestMessage() const { return std::dynamic_pointer_cast<TReq>(RequestMessage); }
  // Null until the reply, or when the reply is not a TRep.
  Ref<TRep> TResponseMessage() const { return std::dynamic_pointer_cast<TRep>(ResponseMessage); }

  void onRecivedMessage(const Ref<CommonLang::IMessage>& msg) override {
    ResponseMessage = msg;
    RunGuarded(mTHandler, *this);
    mTHandler = nullptr;
    mTTimeout = nullptr;
  }
  void onTimeout() override {
    RunGuarded(mTTimeout, *this);
    mTHandler = nullptr;
    mTTimeout = nullptr;
  }
};

template <class TReq, class TRep>
Ref<NetClient::TRequest<TReq, TRep>> NetClient::SendTRequest(
    const Ref<TReq>& msg, typename TRequest<TReq, TRep>::OnTResponseHandler handler,
    typename TRequest<TReq, TRep>::OnTRequestTimeoutHandler timeout, int32_t timeOutMS) {
  auto request = CommonLang::New<TRequest<TReq, TRep>>();
  request->mTHandler = std::move(handler);
  request->mTTimeout = std::move(timeout);
  Listen(request, msg, timeOutMS);
  return request;
}

}  // namespace CommonNetWork
