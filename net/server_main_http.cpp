/*
 * Posts protobuf messages over HTTP and hands the decoded replies to callbacks. A request becomes
 * a four-byte id followed by its encoding, and a reply is read the same way through the id table
 * of the request's namespace. Both request routines share one single-post routine; they differ in
 * whether a failure is tried again. Apart from that, invokeRepProto matches queued replies with
 * registered handlers once per frame. Posts run as routines on the ServerMain instance, so without
 * one nothing is sent.
 */
#include "net/server_main_http.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

#include <google/protobuf/descriptor.h>

#include "base/io/little_edian.h"
#include "platform/engine/engine_log.h"
#include "platform/web/web_request.h"
#include "protocol/pb_registry.h"

namespace {

using HttpMessagePtr = ServerMain::Http::MessagePtr;

// The channel's lines go to the engine's error log as they stand.
void HttpLogError(const std::string& text) {
  Platform::Engine::EngineLog::Error(text);
}

std::string HttpTypeText(const ServerMain::Http::HttpParam& param) {
  // Uses the short class name, giving text such as "gamepb.EnterQXGameReq"; without a body the
  // text ends at the dot.
  const std::string className = param.body ? param.body->GetDescriptor()->name() : std::string();
  return param.nameSpace + "." + className;
}

// The body of a post: u32 little-endian id, then the encoding. Empty with
// `why` set when the request cannot be posted.
std::string HttpBuildBody(const ServerMain::Http::HttpParam& param, std::string& why) {
  const PbRegistry* table = ServerMain::Http::GetEnumType(param.nameSpace);
  if (table == nullptr) {
    why = "the namespace is not carried over http";
    return {};
  }
  if (!param.body) {
    why = "no request message";
    return {};
  }
  const int32_t id = table->IdOf(param.body->GetDescriptor()->name());
  // An id of 0 stands for a class that the table does not know.
  if (id == 0) {
    why = "the class has no id in its namespace";
    return {};
  }
  // The id fills the first four bytes and the encoding is appended behind it: id 300 gives 2C 01
  // 00 00 and then the message. A message with no fields set still gives four bytes, so an empty
  // string can stand for failure.
  std::string body(4, '\0');
  int32_t at = 0;
  CommonLang::LittleEdian::PutU32(std::span(reinterpret_cast<uint8_t*>(body.data()), 4), at,
                                  static_cast<uint32_t>(id));
  if (!param.body->AppendToString(&body)) {
    why = "the request does not serialize";
    return {};
  }
  return body;
}

uint32_t HttpReplyId(std::string_view reply) {
  // Too short to hold an id: answers 0, which then appears as repId in the log.
  if (reply.size() < 4) return 0;
  int32_t at = 0;
  return CommonLang::LittleEdian::GetU32(std::span(reinterpret_cast<const uint8_t*>(reply.data()), 4), at);
}

// Judges by the type and not by the values, so an unset token field counts too. Only the type's
// own fields are looked at, not those of nested messages.
bool HttpCarriesCredential(const google::protobuf::Descriptor& type) {
  for (int i = 0; i < type.field_count(); ++i) {
    const google::protobuf::FieldDescriptor& field = *type.field(i);
    if (field.name() == "token" || field.name() == "platformToken" ||
        field.name() == "Authenticate")
      return true;
    if (field.message_type() != nullptr && field.message_type()->name() == "Authenticate")
      return true;
  }
  return false;
}

// True for an "http://" address whose host is not a loopback name.
bool HttpPlainOutsideLoopback(const std::string& url) {
  constexpr std::string_view scheme = "http://";
  if (url.size() < scheme.size()) return false;
  std::string head = url.substr(0, scheme.size());
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head != scheme) return false;
  // Cuts the address down to the host: "me@localhost:8080/x" becomes "me@localhost:8080", then
  // "localhost:8080", then "localhost".
  std::string host = url.substr(scheme.size());
  host = host.substr(0, host.find_first_of("/?#"));
  if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // A bracketed IPv6 host contains colons itself, so it is cut at the bracket and not at the first
  // colon: "[::1]:80" gives "::1".
  if (host.starts_with("[")) {
    host = host.substr(1, host.find(']') - 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return !(host == "localhost" || host == "::1" || host.starts_with("127."));
}

void HttpWarnCredential(const ServerMain::Http::HttpParam& param) {
  if (param.body && HttpCarriesCredential(*param.body->GetDescriptor()) &&
      HttpPlainOutsideLoopback(param.url)) {
    // Only a warning: the request is still posted.
    Platform::Engine::EngineLog::Warning("httpRequest  " + HttpTypeText(param) +
                                         " carries a credential over plain http");
  }
}

// The three error lines of a reply that failed to decode or to be handled.
void HttpLogReplyFailure(const ServerMain::Http::HttpParam& param, uint32_t id,
                         const std::string& what) {
  HttpLogError("httpRequest  " + HttpTypeText(param) + " repId = " + std::to_string(id));
  HttpLogError(what);
  HttpLogError(" url = " + param.url);
}

void HttpLogNotPosted(const ServerMain::Http::HttpParam& param, const std::string& why) {
  HttpLogError("httpRequest  " + HttpTypeText(param) + " not posted: " + why +
               " url = " + param.url);
}

void HttpRunError(const ServerMain::Http::ErrorCallback& errorCallback) {
  if (errorCallback) errorCallback();
}

// The body of `param`; empty once the not-posted line is written and the
// error action has run.
std::string HttpBodyOrFail(const ServerMain::Http::HttpParam& param,
                           const ServerMain::Http::ErrorCallback& errorCallback) {
  std::string why;
  std::string body = HttpBuildBody(param, why);
  if (body.empty()) {
    HttpLogNotPosted(param, why);
    HttpRunError(errorCallback);
  }
  return body;
}

// Failed is the outcome that httpRequest tries again: a transport error, an undecodable reply or a
// handler that threw. WrongClass ends its loop at once.
enum class HttpAttempt { Failed, Handled, WrongClass };

// One post of `body` and its reply. A decoded reply is stored in `reply`.
Platform::Engine::Routine HttpAttemptOnce(const ServerMain::Http::HttpParam& param,
                                          const std::string& body, HttpAttempt& outcome,
                                          HttpMessagePtr& reply, uint32_t& replyId) {
  // Set first, so that each early exit below reports a failure. The arguments are references used
  // across the wait, so the calling routine must keep them alive until this one ends; both callers
  // await it with their own locals.
  outcome = HttpAttempt::Failed;
  std::shared_ptr<Platform::Web::WebRequest> request;
  try {
    request = Platform::Web::WebRequest::Post(param.url, body, ServerMain::Http::timeoutSeconds);
  } catch (const std::exception& e) {
    HttpLogError(e.what() + (" url = " + param.url));
    co_return;
  }
  auto done = request->Wait();
  co_await done;
  if (request->GetResult() != Platform::Web::WebRequest::Result::Success) {
    HttpLogError(request->Error() + " url = " + param.url);
    request->Dispose();
    co_return;
  }
  // The table cannot be null here, since HttpBuildBody has already refused an unknown namespace.
  // Decoding is finished before Dispose, so the downloaded bytes are read while the request still
  // exists.
  std::unique_ptr<google::protobuf::Message> decoded = ServerMain::Http::DecodeReply(
      *ServerMain::Http::GetEnumType(param.nameSpace), request->Downloaded(), replyId);
  request->Dispose();
  if (!decoded) {
    HttpLogReplyFailure(param, replyId,
                        "the reply does not decode as a message of " + param.nameSpace);
    co_return;
  }
  // Stored before the class check, because httpRequest names the reply's class in its error line.
  reply = HttpMessagePtr(std::move(decoded));
  // A null repType accepts any class of the namespace.
  if (param.repType != nullptr && reply->GetDescriptor() != param.repType) {
    outcome = HttpAttempt::WrongClass;
    co_return;
  }
  // An exception from the handler must not leave the routine. It counts as a failed attempt, so
  // under httpRequest the message may be posted again and the handler run again.
  try {
    if (param.callback) param.callback(reply);
  } catch (const std::exception& e) {
    HttpLogReplyFailure(param, replyId, e.what());
    co_return;
  } catch (...) {
    HttpLogReplyFailure(param, replyId, "the reply handler failed");
    co_return;
  }
  outcome = HttpAttempt::Handled;
}

}  // namespace

const PbRegistry* ServerMain::Http::GetEnumType(const std::string& nameSpace) {
  if (nameSpace == "loginpb" || nameSpace == "gamepb" || nameSpace == "dirpb" ||
      nameSpace == "battlereportpb")
    return PbRegistry::ForNamespaceName(nameSpace);
  return nullptr;
}

std::unique_ptr<google::protobuf::Message> ServerMain::Http::DecodeReply(const PbRegistry& table,
                                                                        std::string_view body,
                                                                        uint32_t& id) {
  // The id is written before the length check, so the caller can log it even when nothing is
  // decoded. A reply of exactly four bytes goes on to the table with an empty encoding.
  id = HttpReplyId(body);
  if (body.size() < 4) return nullptr;
  return table.Decode(static_cast<int32_t>(id), body.substr(4));
}

std::vector<char> ServerMain::Http::Read(int count, std::istream& stream) {
  // A negative count gives an empty buffer. The result keeps the asked size even when the stream
  // ends early: for 8 with 3 bytes left, the last five stay zero.
  std::vector<char> buffer(static_cast<size_t>(std::max(0, count)));
  if (!buffer.empty()) stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  return buffer;
}

Platform::Engine::Routine ServerMain::Http::httpRequest(std::shared_ptr<HttpParam> param,
                                                        ErrorCallback errorCallback,
                                                        int timeoutCount) {
  // Built once and used for all attempts, so a retry sends the same bytes. The error action runs
  // once at most: here, or on one of the exits below.
  const std::string body = HttpBodyOrFail(*param, errorCallback);
  if (body.empty()) co_return;
  if (timeoutCount < 1) {
    HttpRunError(errorCallback);
    co_return;
  }
  HttpWarnCredential(*param);
  for (int attempt = 0; attempt < timeoutCount; ++attempt) {
    // Fresh for each attempt, so nothing from an earlier reply is left. With timeoutCount 3, three
    // failures make three posts and then one error action.
    HttpAttempt outcome = HttpAttempt::Failed;
    HttpMessagePtr reply;
    uint32_t replyId = 0;
    co_await HttpAttemptOnce(*param, body, outcome, reply, replyId);
    if (outcome == HttpAttempt::Handled) co_return;
    if (outcome == HttpAttempt::WrongClass) {
      HttpLogError("httpRequest  " + HttpTypeText(*param) + " repId = " + std::to_string(replyId) +
                   " reply " + reply->GetDescriptor()->full_name() + " is not " +
                   param->repType->full_name() + " url = " + param->url);
      HttpRunError(errorCallback);
      co_return;
    }
  }
  HttpRunError(errorCallback);
}

Platform::Engine::Routine ServerMain::Http::httpRequestByLua(std::shared_ptr<HttpParam> param,
                                                             ErrorCallback errorCallback) {
  const std::string body = HttpBodyOrFail(*param, errorCallback);
  if (body.empty()) co_return;
  HttpWarnCredential(*param);
  HttpAttempt outcome = HttpAttempt::Failed;
  HttpMessagePtr reply;
  uint32_t replyId = 0;
  co_await HttpAttemptOnce(*param, body, outcome, reply, replyId);
  // One post without a retry; a reply of the wrong class counts as a failure as well.
  if (outcome != HttpAttempt::Handled) {
    HttpRunError(errorCallback);
    co_return;
  }
  co_await Platform::Engine::NextFrame{};
}

void ServerMain::Http::HttpPostRequestAsyncByLua(const std::string& url,
                                                 const std::string& nameSpace,
                                                 const MessagePtr& body,
                                                 MessageBridge::RepCallback callback,
                                                 ErrorCallback errorCallback) {
  auto param = std::make_shared<HttpParam>();
  param->url = url;
  param->nameSpace = nameSpace;
  param->body = body;
  // An empty callback stays empty in the param, where HttpAttemptOnce tests for it; wrapping it
  // would make that test pass and the call throw.
  if (callback) {
    param->callback = [cb = std::move(callback)](const MessagePtr& reply) { cb(reply); };
  }
  // Remembered before the post starts, so ReHttpRequest can repeat it even if it fails. The next
  // call replaces it.
  currentHttpParam = param;
  Start(httpRequestByLua(param, errorCallback), errorCallback);
}

void ServerMain::Http::ReHttpRequest() {
  if (!currentHttpParam) return;
  // Posts the remembered request once more, with its original callback but no error action, so a
  // failure only shows in the log.
  Start(httpRequest(currentHttpParam, {}, 1), {});
}

void ServerMain::Http::invokeRepProto() {
  std::vector<MessagePtr> replies;
  {
    std::lock_guard lock(repProtoLock);
    if (repProtoList.empty()) return;
    // Takes the whole list and releases the lock before any handler runs. Replies queued meanwhile
    // wait for the next call.
    replies.swap(repProtoList);
  }
  for (const MessagePtr& reply : replies) {
    if (!reply) continue;
    // Goes from the newest entry to the oldest and runs each one registered for this reply's type,
    // not just the first match.
    for (size_t i = callbackList.size(); i-- > 0;) {
      const auto entry = callbackList[i];
      if (!entry || entry->type != reply->GetDescriptor()) continue;
      // The entry is removed before it runs, so it serves one reply only; the local copy keeps it
      // usable after the erase.
      callbackList.erase(callbackList.begin() + static_cast<std::ptrdiff_t>(i));
      entry->Invoke(reply);
      // The handler may have shortened the list. If it was at index 3 and the handler emptied the
      // list, i becomes 0 and the loop ends instead of reading past the end.
      i = std::min(i, callbackList.size());
    }
  }
}

void ServerMain::Http::Start(Platform::Engine::Routine routine,
                             const ErrorCallback& errorCallback) {
  ServerMain* owner = ServerMain::Instance();
  // The routine needs an instance to run on; without one the error action is called here.
  if (owner == nullptr) {
    HttpLogError("httpRequest  not posted: no ServerMain");
    HttpRunError(errorCallback);
    return;
  }
  owner->StartRoutine(std::move(routine), "httpRequest");
}
