#pragma once

// BaseNetSession: what every message session kind shares: the address,
// the traffic counters, the caller's named attributes and the five event
// lists, and the way notifications are raised (the listener first, then
// the event's subscribers). NetSession and NetSessionAsync build on it.
//
// Threading: events may be added and removed from any thread (a raise
// sees the subscribers of the moment it began); attributes belong to one
// thread. Counters are atomic: a reader on another thread sees a recent
// value.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "base/containers/hash_map.h"
#include "base/io/abstract_session.h"
#include "base/log/logger.h"
#include "netlib/i_net_session.h"

namespace CommonNetWork {

// How long connecting may take before a session gives it up, unless its
// ConnectTimeoutMs says otherwise.
inline constexpr int32_t kSessionConnectTimeoutMs = 10000;

// A subscriber list of one session event. Raising calls the subscribers
// present when it began, in subscription order; a subscriber may add or
// remove subscribers meanwhile.
template <class... A>
class SessionEvent {
 public:
  using Handler = std::function<void(A...)>;

  SessionEventToken Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard<std::mutex> lock(mLock);
    auto next = mEntries ? std::make_shared<Entries>(*mEntries) : std::make_shared<Entries>();
    const SessionEventToken token = ++mLastToken;
    next->emplace_back(token, std::move(handler));
    mEntries = std::move(next);
    return token;
  }
  void Remove(SessionEventToken token) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mEntries) return;
    auto next = std::make_shared<Entries>();
    for (const auto& e : *mEntries)
      if (e.first != token) next->push_back(e);
    mEntries = next->empty() ? nullptr : std::move(next);
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mLock);
    mEntries = nullptr;
  }
  bool HasSubscribers() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mEntries != nullptr;
  }
  // A subscriber's exception ends the raise and reaches the caller.
  void Invoke(A... args) const {
    std::shared_ptr<const Entries> snapshot;
    {
      std::lock_guard<std::mutex> lock(mLock);
      snapshot = mEntries;
    }
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.second(args...);
  }

 private:
  using Entries = std::vector<std::pair<SessionEventToken, Handler>>;
  mutable std::mutex mLock;
  std::shared_ptr<const Entries> mEntries;
  SessionEventToken mLastToken = 0;
};

class BaseNetSession : public CommonLang::Object, public INetSession, public CommonLang::AbstractSession {
 public:
  ~BaseNetSession() override = default;

  const CommonLang::Str& URL() const override { return mURL; }
  const CommonLang::IPEndPoint& RemoteAddress() const override { return mRemoteAddress; }
  int64_t TotalSentBytes() const override { return mSendBytes.load(); }
  int64_t TotalRecvBytes() const override { return mRecvBytes.load(); }
  int64_t TotalSentPackages() const override { return mSendPacks.load(); }
  int64_t TotalRecvPackages() const override { return mRecvPacks.load(); }

  // The session's codec, as given to Open; null before.
  virtual CommonLang::INetPackageCodec* Codec() const = 0;

  // ---- AbstractSession ----
  // A key never set throws KeyNotFoundException (ask ContainsAttribute).
  CommonLang::Dyn GetAttribute(const CommonLang::Str& key) override;
  void SetAttribute(const CommonLang::Str& key, const CommonLang::Dyn& value) override;
  void RemoveAttribute(const CommonLang::Str& key) override;
  bool ContainsAttribute(const CommonLang::Str& key) override;
  std::vector<CommonLang::Str> GetAttributeKeys() override;

  SessionEventToken AddOnSessionOpened(OnSessionOpenedHandler handler) override {
    return mOnSessionOpened.Add(std::move(handler));
  }
  void RemoveOnSessionOpened(SessionEventToken token) override { mOnSessionOpened.Remove(token); }
  SessionEventToken AddOnSessionClosed(OnSessionClosedHandler handler) override {
    return mOnSessionClosed.Add(std::move(handler));
  }
  void RemoveOnSessionClosed(SessionEventToken token) override { mOnSessionClosed.Remove(token); }
  SessionEventToken AddOnMessageReceived(OnMessageReceivedHandler handler) override {
    return mOnMessageReceived.Add(std::move(handler));
  }
  void RemoveOnMessageReceived(SessionEventToken token) override { mOnMessageReceived.Remove(token); }
  SessionEventToken AddOnMessageSent(OnMessageSentHandler handler) override {
    return mOnMessageSent.Add(std::move(handler));
  }
  void RemoveOnMessageSent(SessionEventToken token) override { mOnMessageSent.Remove(token); }
  SessionEventToken AddOnError(OnErrorHandler handler) override { return mOnError.Add(std::move(handler)); }
  void RemoveOnError(SessionEventToken token) override { mOnError.Remove(token); }

  CommonLang::Str ToString() const override;

  // Close().
  virtual void Dispose() { Close(); }

  // How long connecting may take; past it the connect fails as a refused
  // one does (a server that never accepts). A setting, read as each
  // connect starts.
  std::atomic<int32_t> ConnectTimeoutMs{kSessionConnectTimeoutMs};

 protected:
  BaseNetSession() = default;

  // Each calls `listener` (when set) and then the event's subscribers. A
  // failure of either goes on to the caller, except for the received
  // notification: there it is logged to `errorLog` and raised as the error
  // notification with the same error object, and the session goes on.
  void NotifyOpened(INetSessionListener* listener);
  void NotifyClosed(INetSessionListener* listener);
  void NotifyReceived(INetSessionListener* listener, const Ref<CommonLang::Object>& message,
                      CommonLang::Logger& errorLog);
  void NotifySent(INetSessionListener* listener, const Ref<CommonLang::Object>& message);
  void NotifyError(INetSessionListener* listener, const std::exception_ptr& err);

  CommonLang::Str mURL;
  CommonLang::IPEndPoint mRemoteAddress;
  std::atomic<int64_t> mSendBytes{0};
  std::atomic<int64_t> mRecvBytes{0};
  std::atomic<int64_t> mSendPacks{0};
  std::atomic<int64_t> mRecvPacks{0};

 private:
  CommonLang::HashMap<CommonLang::Str, CommonLang::Dyn> mAttributes;
  SessionEvent<INetSession&> mOnSessionOpened;
  SessionEvent<INetSession&> mOnSessionClosed;
  SessionEvent<INetSession&, const Ref<CommonLang::Object>&> mOnMessageReceived;
  SessionEvent<INetSession&, const Ref<CommonLang::Object>&> mOnMessageSent;
  SessionEvent<INetSession&, const std::exception_ptr&> mOnError;
};

}  // namespace CommonNetWork
