#pragma once

// INetSession: one TCP connection that carries whole messages. It frames
// each message with a length word and lets an exchangeable codec turn the
// body into a message object and back. What happens is told to one
// listener (given to Open) and then to five events.
//
// Threading: Open, Send and Close may come from any thread; notifications
// arrive on the session's own threads. Subscribe to events before Open.

#include <cstdint>
#include <exception>
#include <functional>

#include "base/io/ip_end_point.h"
#include "base/io/net_message.h"
#include "base/io/net_package_codec.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonNetWork {

using CommonLang::Ref;

class INetSession;

class INetSessionListener {
 public:
  virtual ~INetSessionListener() = default;
  virtual void sessionOpened(INetSession& session) = 0;
  virtual void sessionClosed(INetSession& session) = 0;
  virtual void messageReceived(INetSession& session, const Ref<CommonLang::Object>& data) = 0;
  virtual void messageSent(INetSession& session, const Ref<CommonLang::Object>& data) = 0;
  // `err` is the error object (usually a NetException).
  virtual void onError(INetSession& session, const std::exception_ptr& err) = 0;
};

using OnSessionOpenedHandler = std::function<void(INetSession& session)>;
using OnSessionClosedHandler = std::function<void(INetSession& session)>;
using OnMessageReceivedHandler = std::function<void(INetSession& session, const Ref<CommonLang::Object>& data)>;
using OnMessageSentHandler = std::function<void(INetSession& session, const Ref<CommonLang::Object>& data)>;
using OnErrorHandler = std::function<void(INetSession& session, const std::exception_ptr& err)>;
// Declared for completeness; no session raises it.
using OnUpdateHandler = std::function<void(INetSession& session)>;

// Names one subscription to an event; never reused.
using SessionEventToken = uint64_t;

class INetSession {
 public:
  virtual ~INetSession() = default;

  virtual const CommonLang::Str& URL() const = 0;
  virtual const CommonLang::IPEndPoint& RemoteAddress() const = 0;
  virtual bool IsConnected() const = 0;
  virtual int64_t TotalSentBytes() const = 0;
  virtual int64_t TotalRecvBytes() const = 0;
  virtual int64_t TotalSentPackages() const = 0;
  virtual int64_t TotalRecvPackages() const = 0;

  // `url` is "host:port". The codec and listener are not owned and must
  // outlive the connection.
  virtual bool Open(const CommonLang::Str& url, CommonLang::INetPackageCodec* codec,
                    INetSessionListener* listener) = 0;
  virtual bool Close() = 0;
  virtual void Send(const Ref<CommonLang::Object>& data) = 0;
  virtual void SendResponse(const Ref<CommonLang::IMessage>& rsponse, int32_t requestMessageID) = 0;

  virtual SessionEventToken AddOnSessionOpened(OnSessionOpenedHandler handler) = 0;
  virtual void RemoveOnSessionOpened(SessionEventToken token) = 0;
  virtual SessionEventToken AddOnSessionClosed(OnSessionClosedHandler handler) = 0;
  virtual void RemoveOnSessionClosed(SessionEventToken token) = 0;
  virtual SessionEventToken AddOnMessageReceived(OnMessageReceivedHandler handler) = 0;
  virtual void RemoveOnMessageReceived(SessionEventToken token) = 0;
  virtual SessionEventToken AddOnMessageSent(OnMessageSentHandler handler) = 0;
  virtual void RemoveOnMessageSent(SessionEventToken token) = 0;
  virtual SessionEventToken AddOnError(OnErrorHandler handler) = 0;
  virtual void RemoveOnError(SessionEventToken token) = 0;

  // "Session[" + URL + "](" + hash code + ")".
  virtual CommonLang::Str ToString() const = 0;
};

}  // namespace CommonNetWork
