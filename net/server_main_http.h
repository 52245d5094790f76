#pragma once

// ServerMain::Http: posts one protobuf message to an HTTP address and
// decodes the one message that comes back, for the namespaces that do not
// use the game connection ("loginpb", "dirpb", "battlereportpb"; "gamepb"
// is accepted too). Body, both ways: u32 little-endian id (the class name's
// value in the namespace's id table) + the message's encoding; the reply
// is read in the request's namespace.
//
// The posts run as frame-stepped routines on the ServerMain instance, so
// callbacks run on the main thread; several may be in flight. A request
// makes up to `timeOutCount` attempts of `timeoutSeconds` each, the next at
// once after a failed one. The error action runs once per failed request:
// after the last failed attempt, or at once when the request cannot be
// posted (a namespace the channel does not carry, a class missing from its
// table, no ServerMain) or the reply is of another class than the
// callback's. Each of those also writes one error line.
//
// A request whose class has a field named "token", "platformToken" or
// "Authenticate", or a field of an `Authenticate` record, counts as
// carrying a credential; posting one over plain http to a host outside
// loopback writes one warning (never the value).
//
// Threading: main thread only, except repProtoList, which is guarded by
// repProtoLock.

#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

#include "net/server_main.h"

class ServerMain::Http {
 public:
  using Message = google::protobuf::Message;
  using MessagePtr = std::shared_ptr<Message>;
  using ErrorCallback = std::function<void()>;

  struct HttpParam {
    std::string url;
    std::string nameSpace;
    std::shared_ptr<const Message> body;
    // The reply handler and the class it takes; null `repType`: any class.
    std::function<void(const MessagePtr&)> callback;
    const google::protobuf::Descriptor* repType = nullptr;
  };

  // The time-out of one attempt; timeoutSeconds is what posts use (tests
  // shorten it).
  static constexpr float kTimeoutSeconds = 10.0f;
  static inline float timeoutSeconds = kTimeoutSeconds;

  // A setting for the script layer; the channel does not read it.
  static inline std::string Http_Url;
  static inline std::mutex repProtoLock;
  static inline std::vector<MessagePtr> repProtoList;
  static inline std::vector<std::shared_ptr<MessageBridge::MsgPackage>> callbackList;
  // The last request started, for ReHttpRequest.
  static inline std::shared_ptr<HttpParam> currentHttpParam;

  template <class TRep>
  static void HttpPostRequestAsync(const std::string& url, const std::string& nameSpace,
                                   const Message& body, std::function<void(const TRep&)> callback,
                                   ErrorCallback errorCallback, int timeOutCount) {
    auto param = MakeParam<TRep>(url, nameSpace, body, std::move(callback));
    currentHttpParam = param;
    Start(httpRequest(param, errorCallback, timeOutCount), errorCallback);
  }
  // The same request as a routine the caller runs or awaits itself.
  template <class TRep>
  static Platform::Engine::Routine HttpPostRequestAsyncBytCoroutine(
      std::string url, std::string nameSpace, const Message& body,
      std::function<void(const TRep&)> callback, ErrorCallback errorCallback, int timeOutCount) {
    auto param = MakeParam<TRep>(url, nameSpace, body, std::move(callback));
    currentHttpParam = param;
    return httpRequest(param, std::move(errorCallback), timeOutCount);
  }
  // The script layer's post: one attempt; the callback takes any reply.
  static void HttpPostRequestAsyncByLua(const std::string& url, const std::string& nameSpace,
                                        const MessagePtr& body, MessageBridge::RepCallback callback,
                                        ErrorCallback errorCallback);
  // Posts currentHttpParam again: one attempt, no error action.
  static void ReHttpRequest();

  // The id table of "loginpb", "gamepb", "dirpb" or "battlereportpb"; null
  // for any other name.
  static const PbRegistry* GetEnumType(const std::string& nameSpace);
  // A reply's body as it arrives (u32 LE id, then the message) read as a
  // message of `table`'s namespace; null when it is shorter than the id,
  // the id has no class or the message does not parse. `id` gets the id
  // read (0 for a body shorter than 4 bytes). Never throws for the body.
  static std::unique_ptr<google::protobuf::Message> DecodeReply(const PbRegistry& table,
                                                                std::string_view body, uint32_t& id);
  // Up to `count` bytes of `stream` into a buffer of that size.
  static std::vector<char> Read(int count, std::istream& stream);
  // Hands the queued replies, first in first out, to every callbackList
  // entry of their class (newest first), removing each entry it serves.
  static void invokeRepProto();

  static Platform::Engine::Routine httpRequest(std::shared_ptr<HttpParam> param,
                                               ErrorCallback errorCallback, int timeoutCount);
  static Platform::Engine::Routine httpRequestByLua(std::shared_ptr<HttpParam> param,
                                                    ErrorCallback errorCallback);

 private:
  template <class TRep>
  static std::shared_ptr<HttpParam> MakeParam(const std::string& url, const std::string& nameSpace,
                                              const Message& body,
                                              std::function<void(const TRep&)> callback) {
    auto param = std::make_shared<HttpParam>();
    param->url = url;
    param->nameSpace = nameSpace;
    std::shared_ptr<Message> copy(body.New());
    copy->CopyFrom(body);
    param->body = std::move(copy);
    param->repType = TRep::descriptor();
    if (callback) {
      param->callback = [cb = std::move(callback)](const MessagePtr& reply) {
        cb(static_cast<const TRep&>(*reply));
      };
    }
    return param;
  }
  // Starts `routine` on the instance; without one, logs and runs the error
  // action.
  static void Start(Platform::Engine::Routine routine, const ErrorCallback& errorCallback);
};
