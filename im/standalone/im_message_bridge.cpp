/*
 * Pairs protocol messages with their handlers in both directions of one chat connection. Incoming
 * bytes are decoded into `objs`, and Update pops them one at a time into Dispatch, which matches
 * entries by class descriptor and registration id. Outgoing messages pass through WriteOne, either
 * straight away or by way of `sendlist`, and WriteOne registers the reply entry that a later
 * Dispatch will find. A send holds `sendLock` and takes `lock` or `streamLock` briefly inside it;
 * no member here takes `sendLock` while holding `lock`, and new code has to keep that order.
 */
#include "im/standalone/im_message_bridge.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>

#include "game_utils/fun.h"
#include "net/game_frame.h"
#include "net/net_stream.h"
#include "protocol/pb_registry.h"

// One registration of any kind; `kind` decides which of the callback fields is filled and which
// list holds the entry: Reply goes to `repCallbacks`, the others to `calls`.
struct IMMessageBridge::Entry {
  enum class Kind { Persistent, OneShot, Script, Reply };
  Kind kind = Kind::Persistent;
  Type type = nullptr;
  CallId id = 0;  // registration order; a persistent handler's name
  Callback callback;                    // Persistent, OneShot
  std::shared_ptr<MsgPackage> package;  // Script
  IMResponseCallback repCallback;       // Reply
};

// A send waiting for the connection: its own copy of the message.
struct IMMessageBridge::PendingSend {
  MessagePtr obj;
  EntryPtr reply;
};

namespace {

void IMBridgeLogFailure(const char* where, std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Fun::LogErr("IMMessageBridge", where, e.what());
  } catch (...) {
    Fun::LogErr("IMMessageBridge", where, "unknown failure");
  }
}

}  // namespace

IMMessageBridge::IMMessageBridge(std::string nameSpace) : nameSpace(std::move(nameSpace)) {
  // The parameter has been moved from by now, so the test has to read the member.
  if (this->nameSpace == "impb") pbType = &PbRegistry::Get(PbNamespace::impb);
}

IMMessageBridge::~IMMessageBridge() = default;

void IMMessageBridge::AddData(int32_t id, std::string_view data) {
  if (pbType == nullptr) return;
  const google::protobuf::Descriptor* descriptor = pbType->DescriptorOf(id);
  if (descriptor == nullptr) return;  // unknown id, or a member without a class
  std::unique_ptr<Message> message = pbType->Decode(id, data);
  if (message == nullptr) {
    Fun::LogErr("IMMessageBridge", "Serializer Error", descriptor->full_name());
    return;
  }
  const std::lock_guard guard(lock);
  objs.push_back(std::move(message));
}

void IMMessageBridge::Send(const Message& obj, std::string_view repType, IMResponseCallback repCallback) {
  EntryPtr reply;
  if (repCallback) {
    // Looked up before anything is queued or registered, so an unknown name leaves no trace in
    // either list.
    Type type = PbRegistry::FindByFullName(repType);
    if (type == nullptr) {
      Fun::LogErr("IMMessageBridge", "no reply class", std::string(repType));
      return;
    }
    reply = std::make_shared<Entry>();
    reply->kind = Entry::Kind::Reply;
    reply->type = type;
    reply->repCallback = std::move(repCallback);
  }
  auto send = std::make_shared<PendingSend>();
  send->reply = std::move(reply);
  const std::lock_guard guard(sendLock);
  // The direct path skips the copy and is taken only with an empty queue; otherwise this message
  // would overtake older ones.
  if (connected && sendlist.empty()) {
    PendingSend now{nullptr, send->reply};
    WriteOne(obj, now);
    return;
  }
  // New() gives an empty message of the same dynamic class, which CopyFrom needs; the caller may
  // change or destroy `obj` after the return.
  send->obj.reset(obj.New());
  send->obj->CopyFrom(obj);
  sendlist.push_back(std::move(send));
  // Connected with older sends still queued: they drain now, this one last.
  if (connected) ReSend();
}

void IMMessageBridge::SendL(const Message& obj, Type backType, Callback callback) {
  EntryPtr reply;
  if (callback && backType != nullptr) {
    reply = std::make_shared<Entry>();
    reply->kind = Entry::Kind::OneShot;
    reply->type = backType;
    reply->callback = std::move(callback);
  }
  const std::lock_guard guard(sendLock);
  if (connected && sendlist.empty()) {
    WriteOne(obj, PendingSend{nullptr, reply});
    return;
  }
  auto send = std::make_shared<PendingSend>();
  send->obj.reset(obj.New());
  send->obj->CopyFrom(obj);
  send->reply = std::move(reply);
  sendlist.push_back(std::move(send));
  if (connected) ReSend();
}

bool IMMessageBridge::WriteOne(const Message& obj, const PendingSend& send) {
  try {
    const google::protobuf::Descriptor* descriptor = obj.GetDescriptor();
    // 0 stands for no id: there is no table, or the message's package differs from `nameSpace`, or
    // IdOf gives 0.
    const int32_t id =
        pbType != nullptr && descriptor->file()->package() == nameSpace ? pbType->IdOf(descriptor->name()) : 0;
    if (id == 0) {
      Fun::LogErr("IMMessageBridge", "no id for", descriptor->full_name());
      return false;
    }
    std::string body;
    // The frame header carries the length in 32 bits, so a longer body is refused. The refusals
    // here come before Append, so they leave no handler behind.
    if (!obj.SerializeToString(&body) || body.size() > UINT32_MAX) return false;
    const std::shared_ptr<NetStream> out = Stream();
    if (out == nullptr) return false;
    std::string frame = GameFrame::EncodeFrame(static_cast<uint32_t>(id), body);
    // Registered before the write, so a quick reply always finds it.
    if (send.reply != nullptr) Append(send.reply);
    try {
      out->Write(std::as_bytes(std::span(frame.data(), frame.size())));
      out->Flush();
    } catch (...) {
      // The send counts as failed, so its handler must not stay to take the reply of another send
      // of the same class.
      if (send.reply != nullptr) Remove(send.reply.get());
      throw;
    }
    try {
      Fun::Log(Fun::Tag::Server, "Send:", descriptor->full_name(), "ID:", id, ",Size:", body.size());
    } catch (...) {
      // A trace never fails the send.
    }
    return true;
  } catch (...) {
    return false;  // swallowed: nothing registered, nothing queued
  }
}

void IMMessageBridge::ReSend() {
  // Re-entered by Send and SendL, which already hold this lock; that is why it is recursive.
  const std::lock_guard guard(sendLock);
  while (connected && !sendlist.empty()) {
    const std::shared_ptr<PendingSend> send = std::move(sendlist.front());
    // Popped before the write and the result ignored, so a message gets one attempt and cannot
    // block those behind it.
    sendlist.pop_front();
    WriteOne(*send->obj, *send);
  }
}

void IMMessageBridge::Reset() {
  const std::lock_guard guard(sendLock);
  sendlist.clear();
}

IMMessageBridge::CallId IMMessageBridge::CatchL(Type backType, Callback callback) {
  if (backType == nullptr || !callback) return 0;
  auto entry = std::make_shared<Entry>();
  entry->kind = Entry::Kind::Persistent;
  entry->type = backType;
  entry->callback = std::move(callback);
  const std::lock_guard guard(lock);
  // The id is taken and the entry appended under one lock, which keeps `calls` in rising id order.
  entry->id = nextId++;
  calls.push_back(entry);
  return entry->id;
}

void IMMessageBridge::ReleaseL(Type backType, CallId id) {
  const std::lock_guard guard(lock);
  const auto found = std::find_if(calls.begin(), calls.end(), [&](const EntryPtr& e) {
    return e->kind == Entry::Kind::Persistent && e->id == id && e->type == backType;
  });
  if (found != calls.end()) calls.erase(found);
}

void IMMessageBridge::CatchByLua(std::shared_ptr<MsgPackage> callback) {
  if (callback == nullptr) return;
  auto entry = std::make_shared<Entry>();
  entry->kind = Entry::Kind::Script;
  entry->type = callback->type;
  entry->package = std::move(callback);
  Append(std::move(entry));
}

void IMMessageBridge::ReleaseByLua(const std::shared_ptr<MsgPackage>& callback) {
  const std::lock_guard guard(lock);
  const auto found = std::find_if(calls.begin(), calls.end(), [&](const EntryPtr& e) {
    return e->kind == Entry::Kind::Script && e->package == callback;
  });
  if (found != calls.end()) calls.erase(found);
}

void IMMessageBridge::Append(EntryPtr entry) {
  const std::lock_guard guard(lock);
  entry->id = nextId++;
  if (entry->kind == Entry::Kind::Reply)
    repCallbacks.push_back(std::move(entry));
  else
    calls.push_back(std::move(entry));
}

bool IMMessageBridge::Remove(const Entry* entry) {
  const std::lock_guard guard(lock);
  std::vector<EntryPtr>& list = entry->kind == Entry::Kind::Reply ? repCallbacks : calls;
  const auto found = std::find_if(list.begin(), list.end(), [&](const EntryPtr& e) { return e.get() == entry; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

void IMMessageBridge::SetStream(std::shared_ptr<NetStream> value) {
  const std::lock_guard guard(streamLock);
  stream = std::move(value);
}

std::shared_ptr<NetStream> IMMessageBridge::Stream() const {
  const std::lock_guard guard(streamLock);
  return stream;
}

void IMMessageBridge::Update() {
  const std::lock_guard walk(walkLock);
  for (;;) {
    MessagePtr message;
    {
      const std::lock_guard guard(lock);
      if (objs.empty()) return;
      // The pop happens under `lock` and the dispatch outside it. A handler that calls Update
      // itself re-enters `walkLock` and drains the rest of the queue before its own message is
      // finished.
      message = std::move(objs.front());
      objs.pop_front();
    }
    Dispatch(message);
  }
}

void IMMessageBridge::Dispatch(const MessagePtr& message) {
  const Type type = message->GetDescriptor();
  // Entries registered while this message is walked wait for the next one:
  // a request sent from a handler never takes the message as its reply.
  CallId limit = 0;
  {
    const std::lock_guard guard(lock);
    limit = nextId;
  }
  // Classes compare by descriptor address. With `nextId` at 8 on entry, ids 1 to 7 are eligible,
  // and a handler registered during the walk gets 8 or more.
  const auto matches = [&](const EntryPtr& e) { return e->type == type && e->id < limit; };
  size_t at = 0;
  for (;;) {
    EntryPtr entry;
    {
      const std::lock_guard guard(lock);
      while (at < calls.size() && !matches(calls[at])) ++at;
      if (at >= calls.size()) break;
      // The shared copy keeps the entry alive while its callback runs without the lock, even when
      // that callback releases it.
      entry = calls[at];
    }
    bool failed = false;
    try {
      switch (entry->kind) {
        case Entry::Kind::Persistent:
          entry->callback(*message);
          break;
        case Entry::Kind::OneShot:
          // Consumed even when its handler throws: no stale waiter.
          try {
            entry->callback(*message);
          } catch (...) {
            Remove(entry.get());
            throw;
          }
          Remove(entry.get());
          break;
        case Entry::Kind::Script:
          if (entry->package->repCallback) entry->package->repCallback(message);
          break;
        case Entry::Kind::Reply:
          break;
      }
    } catch (...) {
      IMBridgeLogFailure("handler failed", std::current_exception());
      failed = true;
    }
    const std::lock_guard guard(lock);
    // Handlers may have changed `calls`, so the position is looked up again. With A, B, C and B
    // just run at 1, releasing A puts B at 0 and the walk resumes at 1, where C now is. If B was a
    // one-shot that threw, it is gone, `at` stays 1 and C runs next.
    const auto found = std::find(calls.begin(), calls.end(), entry);
    if (found != calls.end())
      at = static_cast<size_t>(found - calls.begin()) + 1;
    else if (!failed)
      break;  // a one-shot, or a handler that released itself: the walk ends
    // A failure is logged and the walk goes on from where the entry was.
  }

  // Every pending untyped reply of the class, newest first.
  std::vector<EntryPtr> answered;
  {
    const std::lock_guard guard(lock);
    // Walking from the back lets erase shift only entries already visited. Matches leave the list
    // before their callbacks run, so a request sent from one of them cannot be dropped here.
    for (size_t i = repCallbacks.size(); i-- > 0;) {
      if (!matches(repCallbacks[i])) continue;
      answered.push_back(std::move(repCallbacks[i]));
      repCallbacks.erase(repCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const EntryPtr& reply : answered) {
    try {
      reply->repCallback(message);
    } catch (...) {
      IMBridgeLogFailure("reply callback failed", std::current_exception());
    }
  }
}

size_t IMMessageBridge::QueuedCount() const {
  const std::lock_guard guard(lock);
  return objs.size();
}

size_t IMMessageBridge::SendListCount() const {
  const std::lock_guard guard(sendLock);
  return sendlist.size();
}

size_t IMMessageBridge::CallCount() const {
  const std::lock_guard guard(lock);
  return calls.size();
}

size_t IMMessageBridge::RepCallbackCount() const {
  const std::lock_guard guard(lock);
  return repCallbacks.size();
}
