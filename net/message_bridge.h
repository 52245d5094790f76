#pragma once

// MessageBridge: the message hub of one protocol namespace on the game
// connection ("loginpb", "gamepb" or "impb").
//
// Receiving: the socket reader thread decodes each frame into a message
// and queues it (AddData); once a frame, on the main thread, Update hands
// every queued message to the handlers registered for its exact class.
// Sending: a message becomes one frame (u32 LE body length, u32 LE id,
// body) on the connection's stream; a send that cannot be written at once
// waits in the send queue and goes out after the next successful write.
// The "gamepb" bridge also keeps the heartbeat (a PingReq after 5 s of
// frame time without a received frame; CONNECT_LOST on the fourth
// unanswered ping).
//
// Hostile peers: a request with a reply handler waits at most
// replyTimeout seconds of frame time for a message of its reply type;
// past it the handler is dropped unrun and CONNECT_LOST is raised, as the
// heartbeat would for a silent line (a server that answers pings but not
// requests). The received queue holds at most kMaxQueued messages or
// kMaxQueuedBytes of bodies; AddData refuses beyond, and the reader then
// ends the connection as lost.
//
// Handlers: `calls` holds persistent push handlers and one-shot reply
// handlers in registration order (insert-first pushes at the front); the
// script layer's one-shot reply handlers wait in `repCallbacks` and are
// tried first, newest first. A persistent entry ends the dispatch of each
// message of its type; replies pair with handlers by type only.
//
// Threading: AddData, CanDefined, OnConnected, Pong, SetStream and Reset
// may run on the reader thread; everything else on the main thread. The
// handler lists and the send queue are guarded by one lock of the bridge,
// never held while a handler runs, so handlers may register and release
// entries (the change applies from the next message). Connection states
// go out through the hook set with SetNetStateChanged (on whatever thread
// raised them); with none set they go nowhere.
//
// Messages are never written to a log: traces carry type, id, size and
// time only.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "frame/ports/net_port.h"
#include "net/net_stream.h"

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

class PbRegistry;

class MessageBridge {
 public:
  using Message = google::protobuf::Message;
  using MessagePtr = std::shared_ptr<Message>;
  using Type = const google::protobuf::Descriptor*;
  // A program handler: true ends a one-shot wait.
  using Callback = std::function<bool(const Message&)>;

  // The script layer's handler, message to bool (true: handled, remove a
  // one-shot entry). Two callbacks are equal when they carry the same
  // identity (target and key, e.g. the same script function); a callback
  // without identity equals none.
  class RepCallback {
   public:
    using Fn = std::function<bool(const MessagePtr&)>;
    RepCallback() = default;
    RepCallback(Fn fn, const void* target = nullptr, std::intptr_t key = 0)
        : mFn(std::move(fn)), mTarget(target), mKey(key) {}

    explicit operator bool() const noexcept { return static_cast<bool>(mFn); }
    bool operator()(const MessagePtr& message) const { return mFn(message); }
    bool operator==(const RepCallback& other) const noexcept {
      return HasIdentity() && mTarget == other.mTarget && mKey == other.mKey;
    }
    bool HasIdentity() const noexcept { return mTarget != nullptr || mKey != 0; }
    const void* Target() const noexcept { return mTarget; }
    std::intptr_t Key() const noexcept { return mKey; }

   private:
    Fn mFn;
    const void* mTarget = nullptr;
    std::intptr_t mKey = 0;
  };

  // A handler entry. A cleared entry (Put) has no type and never matches.
  class AMsg {
   public:
    virtual ~AMsg() = default;
    // The entry's concrete class.
    virtual const std::type_info& ClassType() const noexcept = 0;
    // The entry's message type (null once cleared).
    virtual Type MsgType() const noexcept = 0;
    // Runs the entry's handler on `message`.
    virtual bool Invoke(const MessagePtr& message) const = 0;

    bool IsCatch = false;  // a persistent push handler
  };

  // The script layer's entry.
  class MsgPackage final : public AMsg {
   public:
    MsgPackage() = default;
    MsgPackage(Type type, RepCallback repCallback, bool isCatch = false)
        : type(type), repCallback(std::move(repCallback)) {
      IsCatch = isCatch;
    }
    const std::type_info& ClassType() const noexcept override { return typeid(MsgPackage); }
    Type MsgType() const noexcept override { return type; }
    bool Invoke(const MessagePtr& message) const override;
    // Clears `entry`: type and handler emptied, IsCatch false.
    static void Put(MsgPackage& entry) noexcept;

    Type type = nullptr;
    RepCallback repCallback;
  };

  // The program's entry; `callback` gets the message already of `type`.
  class MsgCall final : public AMsg {
   public:
    MsgCall() = default;
    MsgCall(Type type, Callback callback, bool isCatch = false)
        : type(type), callback(std::move(callback)) {
      IsCatch = isCatch;
    }
    const std::type_info& ClassType() const noexcept override { return typeid(MsgCall); }
    Type MsgType() const noexcept override { return type; }
    bool Invoke(const MessagePtr& message) const override;
    static void Put(MsgCall& entry) noexcept;

    Type type = nullptr;
    Callback callback;
  };

  // Heartbeat: a ping after this much frame time without a frame, and the
  // loss on the ping that makes heartTryCount exceed kHeartMaxTry.
  static constexpr float kHeartInterval = 5.0f;
  static constexpr int kHeartMaxTry = 2;
  // Frame seconds a request waits for a message of its reply type; past
  // it the connection counts as lost (CONNECT_LOST, as the heartbeat
  // raises). A setting, read each frame.
  static constexpr float kReplyTimeout = 15.0f;
  static inline std::atomic<float> replyTimeout{kReplyTimeout};
  // The received queue's bounds: messages, and bytes of their bodies as
  // handed in (inflated). Far above what a sound server sends between two
  // frames, and room for the largest body a frame may inflate to.
  static constexpr size_t kMaxQueued = 10000;
  static constexpr size_t kMaxQueuedBytes = size_t{64} << 20;

  // `nameSpace` picks the id table ("loginpb", "gamepb", "dirpb" or
  // "impb"; another name gives none, and then nothing is received or
  // sent). `useHeart` turns the heartbeat on.
  MessageBridge(std::string nameSpace, bool useHeart);
  ~MessageBridge();
  MessageBridge(const MessageBridge&) = delete;
  MessageBridge& operator=(const MessageBridge&) = delete;

  // The id table of "loginpb", "gamepb", "dirpb" or "impb"; null otherwise.
  static const PbRegistry* EnumTypeOf(std::string_view nameSpace);

  // --- Connection states and owner settings (any thread) ---
  static void SetNetStateChanged(std::function<void(NetStateEnum)> receiver);
  static void SendNetStateChanged(NetStateEnum state);
  // Suppresses the "Do Recv:" trace of every bridge.
  static inline std::atomic<bool> hideS2CMsgLog{false};

  // --- Reader thread ---
  // The id is a member of this bridge's table.
  bool CanDefined(int32_t id) const;
  // Decodes `bytes` as the class of `id` and queues it. An id without a
  // class is dropped silently; a body that does not parse is dropped with
  // the error line "Serializer Error <full name>". False, dropping the
  // message, when the queue is at one of its bounds.
  bool AddData(int32_t id, std::string_view bytes);
  // Marks the bridge connected; with the heartbeat, clears its values.
  void OnConnected();
  // Clears the heartbeat values (every received frame counts).
  void Pong();
  // The connection's stream (null: none).
  void SetStream(std::shared_ptr<NetStream> stream);
  std::shared_ptr<NetStream> Stream() const;
  // Forgets the stream only while it is still `expected` (a closing
  // connection never takes away its successor's stream).
  void ClearStream(const std::shared_ptr<NetStream>& expected);

  // --- Main thread ---
  // The heartbeat step (with useHeart), the dispatch of every queued
  // message, then the reply time-outs; nothing while not connected.
  void Update();

  // Typed send: writes `message`; a given `handler` becomes a one-shot
  // reply handler for TRep once the write has succeeded. Without a
  // stream or a connection nothing is sent or kept. True when the frame
  // went out or waits in the send queue; false when it was dropped (no
  // connection, no id for its class, a failed write).
  template <class TRep>
  bool Send(const Message& message, std::function<bool(const TRep&)> handler = nullptr) {
    Callback callback;
    if (handler)
      callback = [h = std::move(handler)](const Message& m) { return h(static_cast<const TRep&>(m)); };
    return SendCall(message, TRep::descriptor(), std::move(callback));
  }
  // The typed send with the reply type given at run time.
  bool SendCall(const Message& message, Type repType, Callback handler);
  // Script send: `repType` is the reply's full name ("gamepb.PingRep"); a
  // given `repCallback` becomes a one-shot entry of repCallbacks once the
  // write has succeeded. Checks only `connected`.
  void Send(MessagePtr message, std::string_view repType, RepCallback repCallback);

  // A persistent push handler for T: first in `calls` with isInsertTop,
  // else last.
  template <class T>
  void Catch(std::function<void(const T&)> handler, bool isInsertTop = false) {
    CatchCall(T::descriptor(),
              [h = std::move(handler)](const Message& m) {
                h(static_cast<const T&>(m));
                return false;
              },
              isInsertTop);
  }
  void CatchCall(Type type, Callback handler, bool isInsertTop);
  // Removes every entry of `calls` of type T (push, reply and script
  // entries alike); `handler` is not compared, repCallbacks untouched.
  template <class T>
  void Release(const std::function<void(const T&)>& /*handler*/ = nullptr) {
    ReleaseL(T::descriptor());
  }
  void ReleaseL(Type type, const Callback& handler = nullptr);
  // Appends a prepared script entry to `calls`.
  void CatchByLua(std::shared_ptr<MsgPackage> entry);
  // Removes that entry object.
  void ReleaseByLua(const std::shared_ptr<MsgPackage>& entry);
  // Removes and clears the first script entry of `calls` of `type` with
  // an equal callback.
  void ReleaseByLua(Type type, const RepCallback& repCallback);

  // Runs the oldest deferred send when no write is in progress.
  void ReSend();
  // Empties the send queue, then ResetAllCalls.
  void Reset();
  // Empties `calls` and `repCallbacks`; queued messages stay queued.
  void ResetAllCalls();

  // --- State ---
  const std::string& NameSpace() const noexcept { return nameSpace; }
  const PbRegistry* PbType() const noexcept { return pbType; }
  bool UseHeart() const noexcept { return useHeart; }
  size_t QueuedCount() const;
  size_t SendListCount() const;
  size_t CallCount() const;
  size_t RepCallbackCount() const;
  // Requests whose reply handler still waits under the time-out.
  size_t WaitingCount() const;
  // Received messages taken out of the queue by Update so far, handled or
  // not (tests wait on it).
  uint64_t DispatchedCount() const noexcept { return dispatched.load(std::memory_order_relaxed); }

  std::atomic<bool> connected{false};
  std::atomic<bool> reqP{false};
  std::atomic<float> heartDelayTime{0.0f};
  std::atomic<int> heartTryCount{0};
  // Stored once by the owner; the transport never runs it.
  RepCallback PingCallback;

 private:
  using Entry = std::shared_ptr<AMsg>;
  using Action = std::function<void()>;

  enum class WriteResult { Written, Busy, Failed, Refused };

  // A reply handler under the time-out: it waits until a message of its
  // type arrives (replies pair by type only) or `deadline` passes.
  struct ReplyWait {
    std::weak_ptr<AMsg> entry;
    Type type = nullptr;
    double deadline = 0;
    std::string request;  // the request's full name, for the log
  };
  struct Queued {
    MessagePtr message;
    size_t bytes = 0;
  };

  // One send's write and its follow-up, now or from sendlist. `owner`
  // keeps `message` alive for a deferred retry (null: copied on demand).
  // True when written or queued.
  bool SendNow(const Message& message, MessagePtr owner, const std::string& repName,
               const Entry& reply, bool fresh);
  // One frame onto the stream. Refused: the class has no id here (logged,
  // nothing queued, no state).
  WriteResult WriteToStream(const Message& message);
  void Heart(float step);
  void Dispatch(const MessagePtr& message);
  // Drops the handlers whose wait has passed its deadline and raises
  // CONNECT_LOST once for them.
  void CheckReplyWaits();
  void Remove(std::vector<Entry>& list, const AMsg* entry);

  std::deque<Queued> objs;
  size_t objsBytes = 0;
  mutable std::mutex objsLock;  // guards objs and objsBytes
  std::vector<Entry> calls;
  std::vector<Entry> repCallbacks;
  std::string nameSpace;
  std::shared_ptr<NetStream> stream;
  mutable std::mutex streamLock;
  std::deque<Action> sendlist;
  const PbRegistry* pbType = nullptr;
  bool useHeart = false;
  std::atomic<bool> isSend{false};
  MessagePtr pingReq;
  // ReSend runs the queue in a loop rather than recursing (main thread).
  bool resending = false;
  bool resendAgain = false;
  std::atomic<uint64_t> dispatched{0};
  // Frame seconds while connected (main thread): the reply time-outs' clock.
  double waitClock = 0;
  std::vector<ReplyWait> waits;
  // Guards calls, repCallbacks, sendlist and waits.
  mutable std::mutex lock;
};
