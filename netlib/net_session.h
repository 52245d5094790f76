#pragma once

// NetSession: the message session on a blocking TCP connection with one
// reader thread and one writer thread. Callers queue messages from any
// thread; the writer frames and writes them in batches and raises the
// opened, sent and closed notifications; the reader reads frames, decodes
// them through the codec and raises the received notification. Read and
// write failures become error notifications carrying a NetException; the
// connection then closes and the writer raises the closed notification.
//
// Frame, both directions: s32 little-endian body length N, then N body
// bytes. A received length of -1 carries no message; any other length
// below 1, or above kSessionMaxBodyBytes, fails the read.
//
// Lifetime: hold sessions by Ref (Open needs the Ref that holds this
// object). While connected, the two threads keep the session alive; Close
// (or Dispose) ends the connection and waits for each thread up to
// kSessionJoinTimeoutMs. A session may be opened again after Close.
//
// Derived sessions may replace the frame itself by overriding doEncode
// and doDecode; everything else stays as described here.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/io/stream.h"
#include "base/log/logger.h"
#include "netlib/base_net_session.h"

namespace CommonNetWork {

// The largest frame body a session accepts; a longer announced length
// fails the read before anything is allocated for it.
inline constexpr int32_t kSessionMaxBodyBytes = 16 * 1024 * 1024;
// How long Close waits for each of the session's threads.
inline constexpr int32_t kSessionJoinTimeoutMs = 1000;
// How long the writer waits for work before it looks at the connection
// again.
inline constexpr int32_t kSessionWriteWaitMs = 100;

class NetSessionLink;
struct NetSessionThreadEnd;

class NetSession : public BaseNetSession {
 public:
  NetSession();
  ~NetSession() override;
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // The codec given to Open; the frame operations encode and decode
  // bodies through it.
  CommonLang::INetPackageCodec* Codec() const override;
  // A connection is held and has not been closed.
  bool IsConnected() const override;

  // Connects to `url` ("host:port") and starts the reader and the writer.
  // Returns false when a connection is already held, or when connecting
  // fails or takes longer than ConnectTimeoutMs; a failure is raised as the error notification with the text
  // "/n[Open:]" + url + "/n[InnerException:]" ... and the connection it
  // made stays held, so Open answers false until Close.
  // REQUIRES: this session is held by a Ref.
  bool Open(const CommonLang::Str& url, CommonLang::INetPackageCodec* codec,
            INetSessionListener* listener) override;
  // Closes the connection; true iff one was held. Raises no notification
  // itself: the writer raises the closed notification as it ends. Waits up
  // to kSessionJoinTimeoutMs for each thread, but never for the calling
  // thread itself (a handler may call Close).
  bool Close() override;
  // Queues `data` for the writer; dropped without a word when no
  // connection is held.
  void Send(const Ref<CommonLang::Object>& data) override;
  // Sets the message's MessageID to `requestMessageID`, then Send.
  void SendResponse(const Ref<CommonLang::IMessage>& rsponse, int32_t requestMessageID) override;

  CommonLang::Str ToString() const override;

 protected:
  // Writes the frame of `send_msg` to `output` and sets `sendBytes` to the
  // bytes written. Returns false, writing nothing and leaving `sendBytes`
  // 0, when the codec refuses the message. A failure throws; the session
  // then closes. Called on the writer thread only, one call at a time.
  virtual bool doEncode(CommonLang::Stream& output, const Ref<CommonLang::Object>& send_msg,
                        int32_t& sendBytes);
  // Reads one frame from `input`, blocking until it is there. Returns
  // true with the decoded message in `msg`; false when the frame carries
  // nothing to deliver (the -1 length, or a body the codec does not know)
  // and the reader should go on. `readBytes` is set to the bytes the frame
  // took (0 for -1). A failure (the end of the stream, a bad length, a
  // body not decoded to its end) throws; the session then closes. Called
  // on the reader thread only, one call at a time.
  virtual bool doDecode(CommonLang::Stream& input, Ref<CommonLang::Object>& msg, int32_t& readBytes);

  Ref<CommonLang::Logger> log;

 private:
  void runWrite(const Ref<NetSessionLink>& link);
  void runRead(const Ref<NetSessionLink>& link);
  // Closes `link` without forgetting it (a later Open still answers
  // false); a failure is logged.
  void innerClose(NetSessionLink& link);
  // Raises the error notification for a failure outside the read and
  // write loops: `marker` + url + the failure's inner cause and message.
  void ReportFailure(const char* marker, const std::string& url, const std::exception_ptr& failure,
                     INetSessionListener* listener);
  // A read or write failure on `link`: unless the connection was closed
  // here, logs it, closes the connection and raises the error
  // notification with the failure's message.
  void ReportBroken(NetSessionLink& link, const std::exception_ptr& failure);
  // Waits for `thread` up to kSessionJoinTimeoutMs and leaves it empty.
  void AwaitThread(std::thread& thread, const std::shared_ptr<NetSessionThreadEnd>& end);

  // Guards Open and Close against each other; taken before mSendLock.
  std::mutex mLock;
  // Guards mTCP and mSendQueue; the writer waits on mSendReady under it.
  mutable std::mutex mSendLock;
  std::condition_variable mSendReady;
  Ref<NetSessionLink> mTCP;
  std::deque<Ref<CommonLang::Object>> mSendQueue;
  std::atomic<CommonLang::INetPackageCodec*> mCodec{nullptr};
  std::atomic<INetSessionListener*> mListener{nullptr};

  std::thread mWriteThread;
  std::thread mReadThread;
  std::shared_ptr<NetSessionThreadEnd> mWriteEnd;
  std::shared_ptr<NetSessionThreadEnd> mReadEnd;

  // Only one writer and one reader use these at a time, even when a
  // thread of an earlier connection has not ended yet.
  std::mutex mEncodeLock;
  std::mutex mDecodeLock;
  std::unique_ptr<CommonLang::MemoryStream> send_buff;
  std::unique_ptr<CommonLang::MemoryStream> recv_buff;
};

}  // namespace CommonNetWork
