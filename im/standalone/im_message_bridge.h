#pragma once

// IMMessageBridge: the message hub of the standalone chat socket
// (IMNetSocket). Received frames become protocol messages (AddData) and
// wait in `objs`; Update hands each to the handlers of its exact class.
// Sends write one frame (u32 LE body length, u32 LE id, body) to the
// connection's stream, or wait in the send queue until the transport
// connects and calls ReSend; queued sends go out in the order made, before
// any later one.
//
// Dispatch of one message: `calls` is walked from the first entry; every
// entry of the message's class runs. A persistent handler lets the walk go
// on; once a run entry is gone from `calls` (a one-shot reply handler, or
// a handler that released itself) the walk ends. Then every untyped reply
// callback of that class in `repCallbacks` runs once and is dropped,
// newest first. A handler that throws is logged; the walk goes on. Entries
// registered during a message's walk (a request sent from a handler) wait
// for the next message.
//
// Threading: AddData from the receive thread, Update from the dispatch
// thread, everything else from any thread. The lists have a lock of their
// own that is never held while a handler runs, so handlers may register,
// release and send from inside the walk (the walk itself is serialised by
// a re-entrant lock). Sends share one lock with the send queue: a reply
// handler is registered before its frame is written, so replies pair with
// handlers in wire order, and frames never interleave on the stream.
//
// Messages are never logged: the send trace carries class, id and size.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

class NetStream;
class PbRegistry;

// The script layer's reply callback: takes the message, returns nothing.
using IMResponseCallback = std::function<void(const std::shared_ptr<google::protobuf::Message>&)>;

// A script entry: the class it answers to and its callback.
struct MsgPackage {
  const google::protobuf::Descriptor* type = nullptr;
  IMResponseCallback repCallback;
};

// A message and its handler; kept for the script layer, unused here.
struct SendCall {
  std::shared_ptr<google::protobuf::Message> obj;
  IMResponseCallback call;
};

class IMMessageBridge {
 public:
  using Message = google::protobuf::Message;
  using MessagePtr = std::shared_ptr<Message>;
  using Type = const google::protobuf::Descriptor*;
  // A typed entry's handler; the message is already of the entry's class.
  using Callback = std::function<void(const Message&)>;
  // Names a persistent typed handler for Release; 0 names none. Ids
  // follow registration order.
  using CallId = uint64_t;

  // `nameSpace` picks the id table: "impb" has one, any other name none
  // (then nothing is received and every send is refused).
  explicit IMMessageBridge(std::string nameSpace);
  ~IMMessageBridge();
  IMMessageBridge(const IMMessageBridge&) = delete;
  IMMessageBridge& operator=(const IMMessageBridge&) = delete;

  // The chat id table for "impb"; null for any other namespace.
  const PbRegistry* GetEnumType() const noexcept { return pbType; }
  const std::string& NameSpace() const noexcept { return nameSpace; }

  // --- Receive thread ---
  // Decodes `data` as the class of `id` and queues it. An id without a
  // class is dropped silently; a body that does not parse is dropped with
  // an error line naming the class.
  void AddData(int32_t id, std::string_view data);

  // --- Sending (any thread) ---
  // Typed send: a given `callback` becomes a one-shot reply handler for T.
  template <class T>
  void Send(const Message& obj, std::function<void(const T&)> callback = nullptr) {
    Callback call;
    if (callback) call = [c = std::move(callback)](const Message& m) { c(static_cast<const T&>(m)); };
    SendL(obj, T::descriptor(), std::move(call));
  }
  // Untyped send: a given `repCallback` waits in repCallbacks for the class
  // named `repType` ("impb.IMLoginRep"). An unknown `repType` is a caller
  // error: logged, nothing sent.
  void Send(const Message& obj, std::string_view repType, IMResponseCallback repCallback);
  // The typed send with the reply class given at run time.
  void SendL(const Message& obj, Type backType, Callback callback);

  // --- Handlers (any thread) ---
  // Appends a persistent handler for T; the id names it for Release.
  template <class T>
  CallId Catch(std::function<void(const T&)> callback) {
    return CatchL(T::descriptor(), [c = std::move(callback)](const Message& m) { c(static_cast<const T&>(m)); });
  }
  // Removes the persistent handler `id` of T (nothing when there is none).
  template <class T>
  void Release(CallId id) {
    ReleaseL(T::descriptor(), id);
  }
  CallId CatchL(Type backType, Callback callback);
  void ReleaseL(Type backType, CallId id);
  // Appends / removes a script entry (removal by identity).
  void CatchByLua(std::shared_ptr<MsgPackage> callback);
  void ReleaseByLua(const std::shared_ptr<MsgPackage>& callback);

  // --- Transport ---
  // The connection's stream (null: none). Writes use it once `connected`.
  void SetStream(std::shared_ptr<NetStream> stream);
  std::shared_ptr<NetStream> Stream() const;
  // Writes the queued sends, oldest first, while connected.
  void ReSend();
  // Empties the send queue.
  void Reset();
  // Dispatches every received message (see the top of this file).
  void Update();

  // --- State ---
  size_t QueuedCount() const;
  size_t SendListCount() const;
  size_t CallCount() const;
  size_t RepCallbackCount() const;

  std::atomic<bool> connected{false};

 private:
  struct Entry;
  using EntryPtr = std::shared_ptr<Entry>;
  struct PendingSend;

  // Writes `obj` now, registering the send's reply first (send lock
  // held); false when it was refused or failed (nothing stays registered).
  bool WriteOne(const Message& obj, const PendingSend& send);
  void Dispatch(const MessagePtr& message);
  void Append(EntryPtr entry);
  bool Remove(const Entry* entry);

  std::string nameSpace;
  const PbRegistry* pbType = nullptr;

  // Guards objs, calls and repCallbacks; never held while a handler runs.
  mutable std::mutex lock;
  std::deque<MessagePtr> objs;
  std::vector<EntryPtr> calls;
  std::vector<EntryPtr> repCallbacks;
  CallId nextId = 1;
  // Serialises the dispatch walk; re-entrant for handlers that dispatch.
  std::recursive_mutex walkLock;

  // Guards sendlist and every write to the stream.
  mutable std::recursive_mutex sendLock;
  std::deque<std::shared_ptr<PendingSend>> sendlist;
  mutable std::mutex streamLock;
  std::shared_ptr<NetStream> stream;
};
