#pragma once

// NetSessionAsync: the message session on an AsyncSocket. Connect, every
// receive and every send are started here and finished by completions on
// the network reactor thread; the session has no threads of its own. The
// frame is the threaded session's: s32 little-endian body length N, then
// N codec bytes. Every N below 1, or above kSessionMaxBodyBytes, ends the
// connection with an error; a body's storage grows as its bytes arrive.
//
// Sending: one send is in flight per session at a time. Send queues the
// message and starts a send only when none is in flight; the completion
// of a send goes on from its offset until the whole buffer is out, then
// starts the next with everything queued meanwhile, so frames reach the
// wire whole and in the order of the Send calls. Messages sent while the
// connection is still being made wait for it.
//
// Notifications run on the reactor thread, except the closed notification
// of an explicit Close, which runs on the caller's thread while the
// session's lock is held: a closed handler must not wait for another
// thread that is calling Send or Close on this session. Each connection
// raises the closed notification once. Close waits for a completion of
// this session that is running on the reactor thread; once it returns,
// nothing more is reported for that connection (its cancelled operations
// end quietly), so the listener may go away after Close.
//
// REQUIRES: the session is held by a Ref (completions hold it weakly, so
// dropping the last Ref closes the connection without notifications).

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/log/logger.h"
#include "base/pools/object_pool.h"
#include "netlib/async_socket.h"
#include "netlib/base_net_session.h"
#include "netlib/net_session.h"

namespace CommonNetWork {

// One send operation: the messages it carries and their frames back to
// back.
class SendObject : public CommonLang::Object {
 public:
  std::vector<Ref<CommonLang::Object>> sending;
  CommonLang::MemoryStream buffer{1024};
  int32_t offset = 0;  // bytes of `buffer` already on the wire
};

// One incoming frame, filled by receives: the 4 head bytes, then the body,
// whose storage grows as its bytes arrive (the next receive goes to the
// rest of `head`, or of `body`, from the position). A refusal throws
// NetException: 0 bytes, more than asked for, a length below 1 or above
// kSessionMaxBodyBytes.
class ReceiveObject : public CommonLang::Object {
 public:
  // Takes `bytes` received into the head; true once it is whole.
  bool TakeHead(int32_t bytes);
  // Begins the body of `length` bytes (as the head gives it).
  void StartBody(int32_t length);
  // Takes `bytes` received into the body; true once it is whole, with
  // body_buffer holding it, positioned at 0.
  bool TakeBody(int32_t bytes);

  std::array<uint8_t, 4> head{};
  int32_t head_position = 0;
  int32_t body_length = 0;
  int32_t body_position = 0;
  CommonLang::MemoryStream body_buffer{1024};  // grown as the body arrives, kept for reuse
  std::span<uint8_t> body;                     // body_buffer's room so far (up to body_length)

 private:
  void GrowBody();
};

class SendObjectPool {
 public:
  // A record with an empty buffer and list.
  Ref<SendObject> Alloc();
  void Release(const Ref<SendObject>& toRelease);

 private:
  CommonLang::ObjectPool<SendObject> s_Pool;
};

class ReceiveObjectPool {
 public:
  // A record with no head or body bytes.
  Ref<ReceiveObject> Alloc();
  void Release(const Ref<ReceiveObject>& toRelease);

 private:
  CommonLang::ObjectPool<ReceiveObject> s_Pool;
};

class NetSessionAsync : public BaseNetSession {
 public:
  NetSessionAsync();
  ~NetSessionAsync() override;

  CommonLang::INetPackageCodec* Codec() const override { return mCodec.load(); }
  // A socket is held and connected.
  bool IsConnected() const override;
  // The socket of the connection, or null.
  std::shared_ptr<AsyncSocket> Session() const;

  // Returns false when a connection is held (opened or being made), or
  // when the address or the socket fails (with an error notification
  // "\n[Open:]" + url + ...). A connect that fails later, or does not
  // finish within ConnectTimeoutMs, raises the error notification and
  // closes.
  bool Open(const CommonLang::Str& url, CommonLang::INetPackageCodec* codec,
            INetSessionListener* listener) override;
  // Returns false when no connection is held.
  bool Close() override;
  // Dropped without a word when no connection is held.
  void Send(const Ref<CommonLang::Object>& data) override;
  void SendResponse(const Ref<CommonLang::IMessage>& rsponse, int32_t requestMessageID) override;

 protected:
  // The s32 little-endian value of the 4 head bytes.
  virtual int32_t GetBodyLength(std::span<const uint8_t, 4> buffer);
  // Appends `send_msg`'s frame at the output's position; false (and the
  // output as it was) when the codec refuses it.
  virtual bool doEncode(CommonLang::MemoryStream& output, const Ref<CommonLang::Object>& send_msg);
  // Decodes one whole body; false skips the frame. A decode that stops
  // short of the end throws.
  virtual bool doDecode(CommonLang::MemoryStream& input, Ref<CommonLang::Object>& msg);

 private:
  using SocketRef = std::shared_ptr<AsyncSocket>;

  bool IsCurrent(uint64_t connection) const { return mConnection.load() == connection; }
  std::weak_ptr<NetSessionAsync> Weak();
  // Closes the connection when it is still `connection` (0: any).
  bool CloseConnection(uint64_t connection);
  void RaiseError(const std::string& message, const std::exception_ptr& cause);
  std::string FailureReport(const char* marker, const std::exception& e) const;

  void endConnect(uint64_t connection, const SocketRef& socket, int32_t error);
  // Receives the rest of the record's head (`head`) or body; throws when
  // the receive cannot start.
  void BeginReceive(uint64_t connection, const SocketRef& socket, const Ref<ReceiveObject>& record,
                    bool head);
  void endReceiveHead(uint64_t connection, const SocketRef& socket,
                      const Ref<ReceiveObject>& record, int32_t bytes, int32_t error);
  void endReceiveBody(uint64_t connection, const SocketRef& socket,
                      const Ref<ReceiveObject>& record, int32_t bytes, int32_t error);
  void FailReceive(uint64_t connection, const Ref<ReceiveObject>& record, const std::exception& e);

  // REQUIRES: mLock held.
  void StartSendLocked();
  void BeginSendRest(uint64_t connection, const SocketRef& socket, const Ref<SendObject>& record);
  void endSend(uint64_t connection, const SocketRef& socket, const Ref<SendObject>& record,
               int32_t bytes, int32_t error);

  Ref<CommonLang::Logger> log;
  // Held by every completion while it runs, and by Close: taken before mLock.
  std::recursive_mutex mDispatchLock;
  mutable std::recursive_mutex mLock;  // the session's lock; taken before mSendQueueLock
  SocketRef mTCP;
  std::atomic<CommonLang::INetPackageCodec*> mCodec{nullptr};
  std::atomic<INetSessionListener*> mListener{nullptr};
  std::mutex mSendQueueLock;
  std::deque<Ref<CommonLang::Object>> mSendQueue;
  bool mSendBusy = false;                // a send is in flight; under mSendQueueLock
  std::atomic<uint64_t> mConnection{0};  // raised by Open and Close; older completions are stale
  SendObjectPool mSendPool;
  ReceiveObjectPool mReceivePool;
};

}  // namespace CommonNetWork
