/*
 * Pairs replies with requests through a table keyed by message id, on top of a session that knows
 * nothing of pairing. Sending a request numbers the message, enters it in the table and hands it
 * to the session. A reply, the timer's check or the session's closing then takes the entry out
 * under `mLock` and runs a handler after the lock is released. Whoever removes the entry is the
 * one that finishes the request, which is why a request ends only once.
 */
#include "netlib/net_client.h"

#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "netlib/base_net_session.h"

namespace CommonNetWork {

using CommonLang::IMessage;
using CommonLang::Object;
using CommonLang::Str;

namespace {

int64_t NetClientNowMS() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The timer thread's own state: it outlives the client when the client
// goes away on the timer thread itself.
struct NetClientTimer {
  std::mutex lock;
  std::condition_variable wake;
  bool stopped = false;
  std::thread thread;

  void Stop() {
    {
      // Set under the lock, so the timer thread cannot test `stopped`, miss the change and then
      // sleep through the notification.
      std::lock_guard<std::mutex> hold(lock);
      stopped = true;
    }
    wake.notify_all();
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();  // a time-out handler disposing its client
    else
      thread.join();
  }
};

CommonLang::Logger& NetClient::Request::log() {
  static const Ref<CommonLang::Logger> logger = CommonLang::LoggerFactory::GetLogger("NetClient.Request");
  return *logger;
}

void NetClient::Request::onRecivedMessage(const Ref<IMessage>& msg) {
  ResponseMessage = msg;
  RunGuarded(mHandler, *this);
  // Clearing both handlers releases what they captured, including a Ref back to this request that
  // would otherwise keep it alive.
  mHandler = nullptr;
  mTimeout = nullptr;
}

void NetClient::Request::onTimeout() {
  RunGuarded(mTimeout, *this);
  mHandler = nullptr;
  mTimeout = nullptr;
}

NetClient::NetClient(Ref<INetSession> session, CommonLang::INetPackageCodec* codec)
    : Codec(codec), Session(std::move(session)), mCheckTimer(std::make_shared<NetClientTimer>()) {
  // The thread touches the client only inside CheckTimeOut, and Dispose
  // stops it before the client goes.
  mCheckTimer->thread = std::thread([timer = mCheckTimer, this] {
    auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientCheckMs);
    for (;;) {
      {
        std::unique_lock<std::mutex> hold(timer->lock);
        // After a handler has disposed the client on this thread, the loop returns here and uses
        // only `timer` and `next`, finds `stopped` set and leaves without touching the client.
        if (timer->wake.wait_until(hold, next, [&] { return timer->stopped; })) return;
      }
      CheckTimeOut();
      next += std::chrono::milliseconds(kClientCheckMs);
    }
  });
}

NetClient::~NetClient() { Dispose(); }

bool NetClient::Connect(const Str& url) { return Session->Open(url, Codec, this); }

bool NetClient::IsConnected() const { return Session != nullptr && Session->IsConnected(); }

void NetClient::Send(const Ref<Object>& msg) { Session->Send(msg); }

void NetClient::SendResponse(const Ref<IMessage>& rsponse, int32_t requestMessageID) {
  Session->SendResponse(rsponse, requestMessageID);
}

Ref<NetClient::Request> NetClient::SendRequest(const Ref<IMessage>& msg, OnResponseHandler handler,
                                               OnRequestTimeoutHandler timeout, int32_t timeOutMS) {
  auto request = CommonLang::New<Request>();
  request->mHandler = std::move(handler);
  request->mTimeout = std::move(timeout);
  Listen(request, msg, timeOutMS);
  return request;
}

void NetClient::Listen(const Ref<Request>& request, const Ref<IMessage>& msg, int32_t timeOutMS) {
  if (msg == nullptr) throw CommonLang::ArgumentNullException("msg");
  const int32_t id = MessageIDGen.fetch_add(1);
  msg->SetMessageID(id);
  request->Client = this;
  request->RequestMessage = msg;
  request->MessageID = id;
  request->TimeOutMS = timeOutMS;
  request->SendTime = NetClientNowMS();
  request->EndTime = request->SendTime + timeOutMS;
  {
    // The entry goes in before the message is sent, because the reply may arrive on the receiving
    // thread before Send has even returned.
    std::lock_guard<std::mutex> hold(mLock);
    mListenRequests.Add(id, request);
  }
  Session->Send(std::dynamic_pointer_cast<Object>(msg));
}

void NetClient::CheckTimeOut() {
  const int64_t now = NetClientNowMS();
  std::vector<Ref<Request>> expired;
  {
    std::lock_guard<std::mutex> hold(mLock);
    // The end time itself still counts as in time: a request sent at 5000 with `timeOutMS` 300
    // survives a check at 5300 and expires at one from 5301 on. Removal waits for a second loop so
    // the map does not change while it is walked.
    for (const auto& e : mListenRequests)
      if (e.Value->EndTime < now) expired.push_back(e.Value);
    for (const auto& r : expired) mListenRequests.Remove(r->MessageID);
  }
  // Out of the lock: a handler may send, or even dispose this client, so
  // nothing below touches the client.
  for (const auto& r : expired) r->onTimeout();
}

void NetClient::sessionClosed(INetSession&) {
  std::vector<Ref<Request>> lost;
  {
    std::lock_guard<std::mutex> hold(mLock);
    for (const auto& e : mListenRequests) lost.push_back(e.Value);
    mListenRequests.Clear();
  }
  // A request forgotten here would leave its caller waiting for ever.
  for (const auto& r : lost) r->onTimeout();
}

void NetClient::messageReceived(INetSession&, const Ref<Object>& data) {
  auto msg = std::dynamic_pointer_cast<IMessage>(data);
  if (msg == nullptr) return;
  Ref<Request> request;
  {
    std::lock_guard<std::mutex> hold(mLock);
    // Lookup and removal are one step under the lock, so a second reply with the same id, or one
    // that comes after the time-out, finds no entry and is dropped.
    request = mListenRequests.RemoveByKey(msg->MessageID());
  }
  if (request != nullptr) request->onRecivedMessage(msg);
}

void NetClient::Dispose() {
  if (mDisposed.exchange(true)) return;
  mCheckTimer->Stop();
  {
    // The table is emptied before the session closes, so the sessionClosed call that Close brings
    // about finds no request to time out.
    std::lock_guard<std::mutex> hold(mLock);
    mListenRequests.Clear();
  }
  if (Session == nullptr) return;
  Session->Close();
  if (auto* base = dynamic_cast<BaseNetSession*>(Session.get())) base->Dispose();
}

}  // namespace CommonNetWork
