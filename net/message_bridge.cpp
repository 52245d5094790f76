/*
 * Carries protocol messages between a network stream and registered handlers. AddData decodes a
 * body into `objs`; Update takes the messages out one by one and Dispatch offers each to
 * `repCallbacks`, then to `calls`. Outgoing messages go from SendCall or Send through SendNow to
 * WriteToStream, and what cannot be written is parked in `sendlist` for ReSend. A written request
 * also leaves a deadline in `waits`, which a message of the reply type removes and CheckReplyWaits
 * enforces. The queue, the stream and the handler state each have their own non-recursive mutex;
 * none is held while another of them is taken, nor while a handler or the state receiver runs.
 */
#include "net/message_bridge.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "base/pools/list_object_pool.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "net/engine_network.h"
#include "net/game_frame.h"
#include "platform/engine/runtime.h"
#include "protocol/pb_registry.h"

namespace {

std::mutex& BridgeStateLock() {
  static std::mutex lock;
  return lock;
}
std::function<void(NetStateEnum)>& BridgeStateReceiver() {
  static std::function<void(NetStateEnum)> receiver;
  return receiver;
}

// Rethrowing is the way to reach the text behind an exception_ptr. The pointer must not be null,
// so call this with std::current_exception() from inside a catch block.
std::string BridgeFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Clears an entry through its class's own Put.
void BridgeClearEntry(MessageBridge::AMsg& entry) noexcept {
  // Put is static, not virtual, so the concrete class is compared here. A new subclass of AMsg
  // needs its own branch, or its entries stay uncleared.
  if (entry.ClassType() == typeid(MessageBridge::MsgPackage))
    MessageBridge::MsgPackage::Put(static_cast<MessageBridge::MsgPackage&>(entry));
  else if (entry.ClassType() == typeid(MessageBridge::MsgCall))
    MessageBridge::MsgCall::Put(static_cast<MessageBridge::MsgCall&>(entry));
}

// Null when the pool has no such type or the factory has no prototype for it. The prototype stays
// with the factory; the caller gets a fresh instance.
MessageBridge::MessagePtr BridgeNewMessage(std::string_view fullName) {
  const google::protobuf::Descriptor* type = PbRegistry::FindByFullName(fullName);
  if (type == nullptr) return nullptr;
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  return prototype != nullptr ? MessageBridge::MessagePtr(prototype->New()) : nullptr;
}

}  // namespace

bool MessageBridge::MsgPackage::Invoke(const MessagePtr& message) const {
  return repCallback ? repCallback(message) : false;
}

// Empties the object but takes it out of no list. The null type is what disables it: Dispatch
// compares against a real descriptor, so a cleared entry still present in a list being walked is
// passed over.
void MessageBridge::MsgPackage::Put(MsgPackage& entry) noexcept {
  entry.type = nullptr;
  entry.repCallback = RepCallback();
  entry.IsCatch = false;
}

bool MessageBridge::MsgCall::Invoke(const MessagePtr& message) const {
  return callback ? callback(*message) : false;
}

void MessageBridge::MsgCall::Put(MsgCall& entry) noexcept {
  entry.type = nullptr;
  entry.callback = nullptr;
  entry.IsCatch = false;
}

// The table is looked up from the member, because the parameter of the same name has already been
// moved from. This needs `nameSpace` declared before `pbType` in the class.
MessageBridge::MessageBridge(std::string nameSpace, bool useHeart)
    : nameSpace(std::move(nameSpace)),
      pbType(EnumTypeOf(this->nameSpace)),
      useHeart(useHeart),
      pingReq(BridgeNewMessage("gamepb.PingReq")) {}

MessageBridge::~MessageBridge() = default;

// Any other name, "battlereportpb" for example, gives null: CanDefined then answers false, AddData
// drops what it gets, and WriteToStream refuses each message for lack of an id.
const PbRegistry* MessageBridge::EnumTypeOf(std::string_view nameSpace) {
  if (nameSpace == "loginpb" || nameSpace == "gamepb" || nameSpace == "dirpb" || nameSpace == "impb")
    return PbRegistry::ForNamespaceName(nameSpace);
  return nullptr;
}

void MessageBridge::SetNetStateChanged(std::function<void(NetStateEnum)> receiver) {
  const std::lock_guard guard(BridgeStateLock());
  BridgeStateReceiver() = std::move(receiver);
}

// The engine hears only of success and loss; CONNECT_MY_ERROR, for one, goes to the receiver
// alone.
void MessageBridge::SendNetStateChanged(NetStateEnum state) {
  if (state == NetStateEnum::CONNECT_SUCCESS) Engine::Network::Post(Engine::Network::Notice::Connected);
  if (state == NetStateEnum::CONNECT_LOST) Engine::Network::Post(Engine::Network::Notice::Disconnected);
  std::function<void(NetStateEnum)> receiver;
  {
    const std::lock_guard guard(BridgeStateLock());
    // Copied so that the call happens without the lock: a receiver that calls SetNetStateChanged
    // would otherwise deadlock. A copy already taken may still run after the receiver has been
    // replaced.
    receiver = BridgeStateReceiver();
  }
  if (receiver) receiver(state);
}

// --- Reader thread ---

bool MessageBridge::CanDefined(int32_t id) const {
  return pbType != nullptr && id != 0 && !pbType->NameOf(id).empty();
}

bool MessageBridge::AddData(int32_t id, std::string_view bytes) {
  // Undecodable input also returns true, as false is reserved for a full queue.
  if (pbType == nullptr) return true;
  const google::protobuf::Descriptor* type = pbType->DescriptorOf(id);
  if (type == nullptr) return true;
  {
    // Checked before decoding: a flood costs no work past the bound.
    const std::lock_guard guard(objsLock);
    // With 10000 messages waiting the next is refused; with 67,108,863 bytes waiting a 1-byte body
    // still fits and a 2-byte one does not. With a single reader adding, the queue can only shrink
    // between this check and the push, so the bound holds.
    if (objs.size() >= kMaxQueued || objsBytes + bytes.size() > kMaxQueuedBytes) return false;
  }
  // Decoded without the lock, so a large body does not hold up Update.
  std::unique_ptr<Message> message = pbType->Decode(id, bytes);
  if (message == nullptr) {
    Fun::OutputLog(2, "Serializer Error " + type->full_name());
    return true;
  }
  const std::lock_guard guard(objsLock);
  // The size travels with the message so that Update subtracts exactly what was added here.
  objs.push_back({std::move(message), bytes.size()});
  objsBytes += bytes.size();
  return true;
}

void MessageBridge::OnConnected() {
  // No method of this class sets `connected` back to false.
  connected = true;
  if (useHeart) Pong();
}

void MessageBridge::Pong() {
  reqP = false;
  heartDelayTime = 0.0f;
  heartTryCount = 0;
}

void MessageBridge::SetStream(std::shared_ptr<NetStream> newStream) {
  const std::lock_guard guard(streamLock);
  stream = std::move(newStream);
}

// Returns a shared copy, so a writer's stream stays alive even if SetStream or ClearStream drops
// it during the write.
std::shared_ptr<NetStream> MessageBridge::Stream() const {
  const std::lock_guard guard(streamLock);
  return stream;
}

void MessageBridge::ClearStream(const std::shared_ptr<NetStream>& expected) {
  const std::lock_guard guard(streamLock);
  if (stream == expected) stream = nullptr;
}

// --- Dispatch ---

void MessageBridge::Update() {
  // While not connected, `waitClock` stands still too, so no reply deadline passes, and queued
  // messages stay where they are.
  if (!connected) return;
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a runtime the clocks do not advance, but messages are still dispatched.
  const float step = runtime != nullptr ? runtime->DeltaTime() : 0.0f;
  waitClock += step;
  if (useHeart) Heart(step);
  // The lock is taken anew for each message, so the reader can append meanwhile; what it appends
  // before the queue runs empty is handled in this same call.
  for (;;) {
    MessagePtr message;
    {
      const std::lock_guard guard(objsLock);
      if (objs.empty()) break;
      message = std::move(objs.front().message);
      objsBytes -= objs.front().bytes;
      objs.pop_front();
    }
    if (message != nullptr) Dispatch(message);
    dispatched.fetch_add(1, std::memory_order_relaxed);
  }
  // Comes after the dispatch, so a reply already queued in the frame of its deadline still counts
  // as in time.
  CheckReplyWaits();
}

void MessageBridge::CheckReplyWaits() {
  std::vector<ReplyWait> expired;
  {
    const std::lock_guard guard(lock);
    if (waits.empty()) return;
    // Moves the unexpired waits to the front in their order. A request sent at clock 20 with a 15
    // s time-out has deadline 35 and is late as soon as the clock reads 35.
    const auto late = std::stable_partition(waits.begin(), waits.end(),
                                            [&](const ReplyWait& w) { return w.deadline > waitClock; });
    for (auto at = late; at != waits.end(); ++at) {
      const Entry entry = at->entry.lock();
      if (entry == nullptr) continue;
      // Only a handler still registered counts: one released meanwhile
      // waits for nothing.
      bool registered = false;
      // A reply entry sits in `calls` when it came from SendCall and in `repCallbacks` when it
      // came from Send.
      for (std::vector<Entry>* list : {&calls, &repCallbacks}) {
        const auto found = std::find(list->begin(), list->end(), entry);
        if (found == list->end()) continue;
        list->erase(found);
        registered = true;
      }
      if (registered) expired.push_back(*at);
    }
    waits.erase(late, waits.end());
  }
  if (expired.empty()) return;
  for (const ReplyWait& wait : expired) {
    // The erase above may have dropped the last owner. The lock succeeds only if something else
    // still holds the entry, which is then emptied so that it cannot match again.
    if (const Entry entry = wait.entry.lock()) BridgeClearEntry(*entry);
    Fun::OutputLog(2, fmt::format("{} got no {} within {} s: the connection counts as lost", wait.request,
                                  wait.type->full_name(), replyTimeout.load()));
  }
  // Raised after the lock is released, because the receiver may call back into methods that take
  // it, such as Reset.
  SendNetStateChanged(NetStateEnum::CONNECT_LOST);
}

void MessageBridge::Dispatch(const MessagePtr& message) {
  const Type type = message->GetDescriptor();
  if (!hideS2CMsgLog) Fun::Log(Fun::Tag::Server, "Do Recv:", type->full_name());
  {
    // The server answers this type: every wait for it ends, whichever
    // handler the message reaches (replies pair by type only).
    const std::lock_guard guard(lock);
    // Done before any handler runs: a handler that sends the same request again adds a new wait,
    // which must survive this message.
    std::erase_if(waits, [&](const ReplyWait& w) { return w.type == type; });
  }

  using Pool = CommonLang::ListObjectPool<Entry>;
  {
    // The list is obtained under the lock but walked without it, since handlers may call Send,
    // Catch or Release, which take the lock themselves.
    Pool::Handle replies = [&] {
      const std::lock_guard guard(lock);
      return Pool::AllocAutoRelease(repCallbacks);
    }();
    for (int32_t i = replies->Count() - 1; i >= 0; --i) {
      const Entry& entry = (*replies)[i];
      if (entry->MsgType() != type) continue;
      try {
        // True ends the dispatch, so `calls` never sees the message. False keeps the entry
        // registered and lets older ones try.
        if (entry->Invoke(message)) {
          Remove(repCallbacks, entry.get());
          BridgeClearEntry(*entry);
          return;
        }
      } catch (...) {
        Fun::OutputLog(2, BridgeFailureText(std::current_exception()));
        BridgeClearEntry(*entry);
      }
    }
  }

  Pool::Handle handlers = [&] {
    const std::lock_guard guard(lock);
    return Pool::AllocAutoRelease(calls);
  }();
  for (int32_t i = 0; i < handlers->Count(); ++i) {
    const Entry& entry = (*handlers)[i];
    if (entry->MsgType() != type) continue;
    // Read before the call, because a handler may release its own entry and Put resets IsCatch.
    const bool persistent = entry->IsCatch;
    try {
      const bool handled = entry->Invoke(message);
      // The result is ignored for a persistent entry. Of two Catch handlers for one type only the
      // first in `calls` runs, which is why isInsertTop overrides existing ones.
      if (persistent) return;
      if (handled) {
        Remove(calls, entry.get());
        BridgeClearEntry(*entry);
        return;
      }
    } catch (...) {
      // Unlike a normal return, an exception lets the search go on to the next entry. A persistent
      // handler stays registered after it; a one-shot one is dropped.
      Fun::OutputLog(2, BridgeFailureText(std::current_exception()));
      if (!persistent) {
        Remove(calls, entry.get());
        BridgeClearEntry(*entry);
      }
    }
  }
}

// Compares by object, not by type. Finding nothing is normal: the handler may have released the
// entry or reset the bridge itself. Callers must not hold `lock`.
void MessageBridge::Remove(std::vector<Entry>& list, const AMsg* entry) {
  const std::lock_guard guard(lock);
  const auto at = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.get() == entry; });
  if (at != list.end()) list.erase(at);
}

void MessageBridge::Heart(float step) {
  if (!connected) return;
  // fetch_add returns the old value, so the step is added again to test the new one.
  if (heartDelayTime.fetch_add(step) + step < kHeartInterval) return;
  // The null handler means no reply entry and no deadline; any received frame answers the ping
  // through Pong. The result is not looked at, so a ping that could not be sent counts as
  // unanswered as well.
  if (pingReq != nullptr) SendCall(*pingReq, PbRegistry::FindByFullName("gamepb.PingRep"), nullptr);
  heartDelayTime = 0.0f;
  // On a silent line the ping at 5 s sets reqP, those at 10 and 15 s raise the count to 1 and 2,
  // and the one at 20 s makes it 3, above kHeartMaxTry, and reports the loss. The values then
  // start over.
  if (reqP) {
    if (++heartTryCount > kHeartMaxTry) {
      SendNetStateChanged(NetStateEnum::CONNECT_LOST);
      heartDelayTime = 0.0f;
      heartTryCount = 0;
      reqP = false;
    }
  } else {
    reqP = true;
    heartTryCount = 0;
  }
}

// --- Sending ---

bool MessageBridge::SendCall(const Message& message, Type repType, Callback handler) {
  // Send has no such stream check: there a missing stream surfaces in WriteToStream as a Closed
  // exception and raises CONNECT_MY_ERROR.
  if (!connected || Stream() == nullptr) return false;
  Entry reply;
  if (handler) reply = std::make_shared<MsgCall>(repType, std::move(handler));
  return SendNow(message, nullptr, repType != nullptr ? repType->full_name() : std::string(), reply, true);
}

void MessageBridge::Send(MessagePtr message, std::string_view repType, RepCallback repCallback) {
  if (!connected || message == nullptr) return;
  Entry reply;
  if (repCallback)
    reply = std::make_shared<MsgPackage>(PbRegistry::FindByFullName(repType), std::move(repCallback));
  // The reference stays valid after the move below, which hands over ownership without moving the
  // message itself.
  const Message& body = *message;
  SendNow(body, std::move(message), std::string(repType), reply, true);
}

bool MessageBridge::SendNow(const Message& message, MessagePtr owner, const std::string& repName,
                            const Entry& reply, bool fresh) {
  // A fresh send waits its turn behind deferred ones.
  bool defer = false;
  // A retry skips this test: ReSend has already taken it off the queue, and the sends behind it
  // would otherwise make it defer again.
  if (fresh) {
    const std::lock_guard guard(lock);
    defer = isSend || !sendlist.empty();
  }
  WriteResult result = defer ? WriteResult::Busy : WriteToStream(message);
  // A message without an id would be refused each time, so it is not queued, and its reply handler
  // is never registered.
  if (result == WriteResult::Refused) return false;
  if (result == WriteResult::Written) {
    // Registering after the write loses no reply: even if the reader has already queued it,
    // Dispatch runs on this same main thread.
    if (reply != nullptr) {
      const std::lock_guard guard(lock);
      (reply->ClassType() == typeid(MsgPackage) ? repCallbacks : calls).push_back(reply);
      // A reply type nothing can carry is the caller's fault, not the
      // server's: it waits for nothing.
      if (const Type type = reply->MsgType())
        waits.push_back({reply, type, waitClock + replyTimeout.load(), message.GetDescriptor()->full_name()});
    }
    ReSend();
    return true;
  }
  if (!defer) Fun::OutputLog(2, "SendMessage is In sendState type = " + repName);
  // The caller's reference may be gone by the time the queued action runs, so the action needs a
  // message it owns.
  if (owner == nullptr) {
    owner.reset(message.New());
    owner->CopyFrom(message);
  }
  const std::lock_guard guard(lock);
  sendlist.emplace_back([this, owner, repName, reply] { SendNow(*owner, owner, repName, reply, false); });
  return result == WriteResult::Busy;
}

MessageBridge::WriteResult MessageBridge::WriteToStream(const Message& message) {
  // Claims the writer role in one atomic step; a second caller gets Busy instead of mixing its
  // bytes into the frame.
  if (isSend.exchange(true)) return WriteResult::Busy;
  struct Done {
    std::atomic<bool>& flag;
    // Clears the flag on each way out. It is still set while the catch blocks below run, so a send
    // made by the state receiver from there is deferred.
    ~Done() { flag = false; }
  } done{isSend};

  const Type type = message.GetDescriptor();
  int32_t id = 0;
  try {
    id = pbType != nullptr ? pbType->IdOf(*type) : 0;
  } catch (const std::exception& e) {
    Fun::OutputLog(2, std::string("Send Error : ") + e.what());
    return WriteResult::Refused;
  }
  if (id == 0) {
    Fun::OutputLog(2, "Send Error id = 0 MsgType = " + type->full_name());
    return WriteResult::Refused;
  }
  try {
    const std::shared_ptr<NetStream> out = Stream();
    // Thrown to share the handling below: its kind is not Io, so it raises CONNECT_MY_ERROR.
    if (out == nullptr) throw NetIoException(NetIoException::Kind::Closed, "There is no stream to write to");
    std::string body;
    if (!message.SerializeToString(&body)) throw std::runtime_error("Cannot serialize " + type->full_name());
    const std::string frame = GameFrame::EncodeFrame(static_cast<uint32_t>(id), body);
    // The span views `frame` without copying it, so the string must live until Write returns.
    out->Write(std::as_bytes(std::span(frame)));
    out->Flush();
    Fun::Log(Fun::Tag::Server, "Send:", type->full_name(), "ID:", id, ",Size:", body.size(),
             ",Time:", TimeHelper::ServerTime());
    return WriteResult::Written;
  } catch (const NetIoException& e) {
    if (e.GetKind() == NetIoException::Kind::Io) {
      const std::string text = e.what();
      Fun::OutputLog(2, text);
      // Only an Io error carrying the write-failure text raises the state; other Io errors are
      // just logged.
      if (text.find(kNetWriteFailedText) != std::string::npos)
        SendNetStateChanged(NetStateEnum::CONNECT_MY_ERROR);
      return WriteResult::Failed;
    }
    SendNetStateChanged(NetStateEnum::CONNECT_MY_ERROR);
    Fun::OutputLog(2, std::string("Send Error : ") + e.what());
    return WriteResult::Failed;
  } catch (...) {
    SendNetStateChanged(NetStateEnum::CONNECT_MY_ERROR);
    Fun::OutputLog(2, "Send Error : " + BridgeFailureText(std::current_exception()));
    return WriteResult::Failed;
  }
}

void MessageBridge::ReSend() {
  // Runs the queue iteratively: each successful deferred write asks for
  // the next one, which would otherwise recurse once per queued send.
  if (resending) {
    // Reached when the action run by the loop below has written its message and SendNow calls back
    // in. After a failed write this is not reached, so the loop stops and leaves the rest queued.
    resendAgain = true;
    return;
  }
  resending = true;
  do {
    resendAgain = false;
    Action action;
    {
      const std::lock_guard guard(lock);
      // Tested before popping: a send taken out during a write would come back Busy and be queued
      // again at the end, losing its place.
      if (isSend || sendlist.empty()) break;
      action = std::move(sendlist.front());
      sendlist.pop_front();
    }
    // Runs without the lock, since SendNow takes it.
    action();
  } while (resendAgain);
  resending = false;
}

// --- Handler lists ---

void MessageBridge::CatchCall(Type type, Callback handler, bool isInsertTop) {
  // An empty handler would still swallow its type, because a persistent entry ends the dispatch
  // whatever Invoke returns.
  if (!handler) throw std::invalid_argument("MessageBridge::Catch: no handler");
  Entry entry = std::make_shared<MsgCall>(type, std::move(handler), true);
  const std::lock_guard guard(lock);
  if (isInsertTop)
    calls.insert(calls.begin(), std::move(entry));
  else
    calls.push_back(std::move(entry));
}

void MessageBridge::ReleaseL(Type type, const Callback& /*handler*/) {
  const std::lock_guard guard(lock);
  // Waits of removed reply handlers stay behind, but CheckReplyWaits finds their entries
  // unregistered and raises no loss for them.
  std::erase_if(calls, [&](const Entry& e) { return e->MsgType() == type; });
}

void MessageBridge::CatchByLua(std::shared_ptr<MsgPackage> entry) {
  if (entry == nullptr) throw std::invalid_argument("MessageBridge::CatchByLua: no entry");
  const std::lock_guard guard(lock);
  // IsCatch is used as the caller set it, so an entry without it is one-shot. Nothing checks for
  // duplicates: an entry added twice is listed twice.
  calls.push_back(std::move(entry));
}

void MessageBridge::ReleaseByLua(const std::shared_ptr<MsgPackage>& entry) {
  const std::lock_guard guard(lock);
  // Removes each listing of the object but does not clear it, so the caller can register it again.
  std::erase_if(calls, [&](const Entry& e) { return e.get() == entry.get(); });
}

void MessageBridge::ReleaseByLua(Type type, const RepCallback& repCallback) {
  const std::lock_guard guard(lock);
  for (auto at = calls.begin(); at != calls.end(); ++at) {
    if ((*at)->ClassType() != typeid(MsgPackage)) continue;
    auto& package = static_cast<MsgPackage&>(**at);
    // A callback with neither target nor key equals nothing, not even itself, so it cannot be
    // released this way; use the overload taking the entry.
    if (package.type != type || !(package.repCallback == repCallback)) continue;
    MsgPackage::Put(package);
    calls.erase(at);
    return;
  }
}

void MessageBridge::Reset() {
  {
    const std::lock_guard guard(lock);
    // Deferred sends take their unregistered reply handlers with them. The block ends before
    // ResetAllCalls, which takes the same lock.
    sendlist.clear();
  }
  ResetAllCalls();
}

void MessageBridge::ResetAllCalls() {
  const std::lock_guard guard(lock);
  calls.clear();
  repCallbacks.clear();
  // Cleared along with the lists, so requests from before the reset cannot raise CONNECT_LOST
  // later.
  waits.clear();
}

size_t MessageBridge::QueuedCount() const {
  const std::lock_guard guard(objsLock);
  return objs.size();
}

size_t MessageBridge::SendListCount() const {
  const std::lock_guard guard(lock);
  // A deferred send that is being run has already been popped and is not counted.
  return sendlist.size();
}

size_t MessageBridge::CallCount() const {
  const std::lock_guard guard(lock);
  return calls.size();
}

size_t MessageBridge::RepCallbackCount() const {
  const std::lock_guard guard(lock);
  return repCallbacks.size();
}

size_t MessageBridge::WaitingCount() const {
  const std::lock_guard guard(lock);
  // May include waits whose handler was released; they go when a message of their type arrives or
  // the deadline passes.
  return waits.size();
}
