/*
 * Runs a message session over a TCP socket with one reader and one writer thread per connection.
 * Open connects and starts both threads. Send only queues; the writer encodes each message, puts a
 * four-byte length before it and flushes, while the reader takes length and body, decodes them and
 * notifies. Both threads and Close share a link object that holds the socket, its state and the
 * waits that put notifications in order. A failure while reading or writing shuts the link down,
 * which ends both loops, but the session keeps the dead link until Close removes it.
 */
#include "netlib/net_session.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/binding/type_meta.h"
#include "base/io/io_util.h"
#include "base/io/ip_util.h"
#include "base/io/little_edian.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "netlib/http_transport.h"
#include "netlib/net_exception.h"

namespace CommonNetWork {

using CommonLang::LittleEdian;
using CommonLang::MemoryStream;
using CommonLang::Object;
using CommonLang::Str;
using CommonLang::Stream;

namespace {

constexpr int32_t kNetSessionBufferBytes = 8192;
// Body bytes read per step: storage grows as bytes arrive, not by what a
// length word announces.
constexpr int32_t kNetSessionReadStep = 64 * 1024;
// Small writes gather until a flush or until this many bytes wait.
constexpr size_t kNetSessionWriteGather = 64 * 1024;

// The connection's byte stream: reads come through a read-ahead buffer,
// writes gather until Flush. The reader thread only reads and the writer
// only writes, so the two sides share nothing but the socket.
class NetSessionSocketStream final : public Stream {
 public:
  // Keeps a reference to the link's descriptor, not a copy, because the stream is built while the
  // descriptor is still -1 and Connect stores the real one later.
  explicit NetSessionSocketStream(const std::atomic<int>& fd) : mFd(fd) {}

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return true; }
  bool CanSeek() const override { return false; }
  int64_t Length() const override { throw CommonLang::NotSupportedException(); }
  int64_t Position() const override { throw CommonLang::NotSupportedException(); }
  void SetPosition(int64_t) override { throw CommonLang::NotSupportedException(); }
  void SetLength(int64_t) override { throw CommonLang::NotSupportedException(); }

  // May return fewer bytes than asked for, since it hands out what is buffered without waiting for
  // more. For a buffer that is not empty, 0 means the stream has ended.
  int32_t Read(std::span<uint8_t> buffer) override {
    if (buffer.empty()) return 0;
    if (mInPos == mInEnd) {
      // A request at least as large as the read-ahead buffer is received straight into the
      // caller's memory, which saves a copy. This is done only when nothing is buffered, so bytes
      // keep their order.
      if (buffer.size() >= sizeof mIn) return Receive(buffer);
      mInPos = 0;
      mInEnd = static_cast<size_t>(Receive(std::span<uint8_t>(mIn, sizeof mIn)));
      if (mInEnd == 0) return 0;
    }
    const size_t n = std::min(buffer.size(), mInEnd - mInPos);
    std::memcpy(buffer.data(), mIn + mInPos, n);
    mInPos += n;
    return static_cast<int32_t>(n);
  }

  void Write(std::span<const uint8_t> buffer) override {
    // Bytes gathered earlier must leave first, or a large buffer sent directly below would
    // overtake them. With 60000 bytes waiting and 10000 arriving, the sum passes 65536, so the
    // 60000 go out and the 10000 start a new batch.
    if (mOut.size() + buffer.size() > kNetSessionWriteGather) Flush();
    if (buffer.size() >= kNetSessionWriteGather) {
      SendAll(buffer);
      return;
    }
    mOut.insert(mOut.end(), buffer.begin(), buffer.end());
  }

  void Flush() override {
    if (mOut.empty()) return;
    // Dropped on failure too: the connection is closing then.
    std::vector<uint8_t> out;
    out.swap(mOut);
    SendAll(out);
    // Clearing keeps the storage, and swapping it back lets the next batch reuse it.
    out.clear();
    mOut.swap(out);
  }

 private:
  // The size is capped at 2^30 so the count fits the int32_t result. A call interrupted by a
  // signal is simply repeated.
  int32_t Receive(std::span<uint8_t> into) {
    for (;;) {
      const ssize_t n = ::recv(mFd.load(), into.data(), std::min<size_t>(into.size(), 1 << 30), 0);
      if (n >= 0) return static_cast<int32_t>(n);
      if (errno != EINTR) ThrowSocketException(errno);
    }
  }

  // The kernel may accept only part of the bytes, so this loops until all are handed over.
  // MSG_NOSIGNAL makes a write to a connection the peer has closed fail with an error instead of
  // raising SIGPIPE, which by default ends the process.
  void SendAll(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(mFd.load(), bytes.data() + done,
                               std::min<size_t>(bytes.size() - done, 1 << 30), MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowSocketException(errno);
      }
      done += static_cast<size_t>(n);
    }
  }

  const std::atomic<int>& mFd;
  uint8_t mIn[kNetSessionBufferBytes];
  size_t mInPos = 0;
  size_t mInEnd = 0;
  std::vector<uint8_t> mOut;
};

// Gives the text of the exception nested directly inside `failure`. The result is empty when there
// is none, or when either of the two is of a type whose text cannot be read here.
std::string NetSessionInnerText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const CommonLang::Exception& e) {
    if (e.InnerException() == nullptr) return {};
    try {
      std::rethrow_exception(e.InnerException());
    } catch (const std::exception& inner) {
      return inner.what();
    } catch (...) {
      return {};
    }
  } catch (...) {
  }
  return {};
}

std::string NetSessionMessage(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown failure.";
  }
}

}  // namespace

// Set once the thread has finished with its session.
struct NetSessionThreadEnd {
  std::mutex lock;
  std::condition_variable changed;
  bool ended = false;

  void Mark() {
    {
      std::lock_guard<std::mutex> hold(lock);
      ended = true;
    }
    changed.notify_all();
  }
  // std::thread has no join with a time limit, so Close waits for this mark instead and joins only
  // when the thread is known to be finishing. A Mark made before the Wait is not lost, because the
  // predicate is tested first.
  bool Wait(int32_t timeoutMs) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return ended; });
  }
};

// One connection of a session: the socket, its stream and what the
// connection's two threads need. The socket is shut down on close, which
// wakes a blocked read or write; its descriptor is released only when the
// last thread lets go of the link, so no thread ever uses a reused one.
class NetSessionLink {
 public:
  NetSessionLink(std::string url, INetSessionListener* listener) : Url(std::move(url)), Listener(listener) {}
  ~NetSessionLink() {
    const int fd = mFd.exchange(-1);
    if (fd >= 0) ::close(fd);
  }
  NetSessionLink(const NetSessionLink&) = delete;
  NetSessionLink& operator=(const NetSessionLink&) = delete;

  void Connect(const CommonLang::IPEndPoint& to, int32_t timeoutMs) {
    sockaddr_storage address{};
    const int length = to.ToSockAddr(address);
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) ThrowSocketException(errno);
    // Stored at once, so the destructor releases the descriptor whichever later step fails.
    mFd.store(fd);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Connect without blocking, so an unreachable host cannot hold Open
    // longer than the time-out.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length)) != 0) {
      if (errno != EINPROGRESS) Fail(errno);
      pollfd p{fd, POLLOUT, 0};
      int ready;
      do {
        // At least 1 ms is passed, because poll treats a negative time-out as waiting without
        // limit.
        ready = ::poll(&p, 1, std::max(1, timeoutMs));
      } while (ready < 0 && errno == EINTR);
      if (ready == 0) Fail(ETIMEDOUT);
      if (ready < 0) Fail(errno);
      // Being writable only tells that the attempt is over; SO_ERROR tells whether it succeeded or
      // why it failed.
      int error = 0;
      socklen_t size = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      if (error != 0) Fail(error);
    }
    ::fcntl(fd, F_SETFL, flags);
    mState.store(kConnected);
  }

  bool Connected() const { return mState.load() == kConnected; }
  bool Closed() const { return mState.load() == kClosed; }

  // Idempotent.
  void Shutdown() {
    {
      // The state changes under the lock that WaitOpened holds while testing it, so a waiter
      // cannot miss the change and sleep past the notification.
      std::lock_guard<std::mutex> hold(mLock);
      mState.store(kClosed);
    }
    const int fd = mFd.load();
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    mChanged.notify_all();
  }

  // The reader starts once the opened notification has been raised (or
  // the connection has closed), so no message arrives before it.
  void MarkOpened() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mOpened = true;
    }
    mChanged.notify_all();
  }
  void WaitOpened() {
    std::unique_lock<std::mutex> hold(mLock);
    mChanged.wait(hold, [this] { return mOpened || Closed(); });
  }

  // A failure report in progress (the error notification of a failure
  // that closes the connection): the writer raises the closed
  // notification only after it, so the error always comes first. False,
  // counting nothing, when the connection is already closed.
  bool TryBeginReport() {
    // State and count are handled under the lock Shutdown uses to close. A report is therefore
    // either counted before the connection closes, and WaitReports sees it, or refused.
    std::lock_guard<std::mutex> hold(mLock);
    if (mState.load() != kConnected) return false;
    ++mReports;
    return true;
  }
  void EndReport() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      --mReports;
    }
    mChanged.notify_all();
  }
  // Lets the writer go on without waiting for reports: Close called from
  // inside a report's own handler.
  void ReleaseReports() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mReportsReleased = true;
    }
    mChanged.notify_all();
  }
  void WaitReports() {
    std::unique_lock<std::mutex> hold(mLock);
    mChanged.wait(hold, [this] { return mReports == 0 || mReportsReleased; });
  }

  Stream& Connection() { return mStream; }

  const std::string Url;
  INetSessionListener* const Listener;

 private:
  static constexpr int kConnecting = 0;
  static constexpr int kConnected = 1;
  static constexpr int kClosed = 2;

  [[noreturn]] void Fail(int error) {
    mState.store(kClosed);
    ThrowSocketException(error);
  }

  std::atomic<int> mFd{-1};
  std::atomic<int> mState{kConnecting};
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mOpened = false;
  int mReports = 0;
  bool mReportsReleased = false;
  NetSessionSocketStream mStream{mFd};
};

// Each buffer serves message after message and grows with the largest one; the threads put a grown
// buffer back to its starting size when they finish.
NetSession::NetSession()
    : log(CommonLang::LoggerFactory::GetLogger("NetSession")),
      send_buff(std::make_unique<MemoryStream>(kNetSessionBufferBytes)),
      recv_buff(std::make_unique<MemoryStream>(kNetSessionBufferBytes)) {}

NetSession::~NetSession() {
  // Running threads hold a Ref to the session, so each has finished with
  // it by now; one may still be on its way out, or be this very thread.
  for (std::thread* t : {&mReadThread, &mWriteThread}) {
    if (!t->joinable()) continue;
    if (t->get_id() == std::this_thread::get_id())
      t->detach();
    else
      t->join();
  }
}

CommonLang::INetPackageCodec* NetSession::Codec() const { return mCodec.load(); }

bool NetSession::IsConnected() const {
  std::lock_guard<std::mutex> hold(mSendLock);
  return mTCP != nullptr && mTCP->Connected();
}

Str NetSession::ToString() const { return BaseNetSession::ToString(); }

bool NetSession::Open(const Str& url, CommonLang::INetPackageCodec* codec, INetSessionListener* listener) {
  std::lock_guard<std::mutex> hold(mLock);
  {
    std::lock_guard<std::mutex> queue(mSendLock);
    // Even a link that has failed blocks a new Open; Close has to take it away first.
    if (mTCP != nullptr) return false;
  }
  try {
    // The threads need a Ref that keeps the session alive while they run, so a session on the
    // stack or in a unique_ptr cannot be opened.
    Ref<NetSession> self = CommonLang::RefIfHeld(this);
    if (self == nullptr) throw CommonLang::InvalidOperationException("A session must be held by a Ref to open.");
    mCodec.store(codec);
    mListener.store(listener);
    mURL = url;

    const std::string_view text = url.view();
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) throw CommonLang::FormatException();
    // Takes the text between the first colon and a second one, if there is one: "host:9000:x"
    // gives "9000". Without a second colon the count is huge and substr cuts it at the end of the
    // text.
    const std::string_view portText = text.substr(colon + 1, text.find(':', colon + 1) - colon - 1);
    int32_t port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is no digit and still reports success, so the
    // end is checked too: "90a" parses as 90 but is refused.
    if (ec != std::errc() || end != portText.data() + portText.size() || portText.empty())
      throw CommonLang::FormatException();
    mRemoteAddress = CommonLang::IPUtil::ToEndPoint(Str(text.substr(0, colon)), port);

    {
      std::lock_guard<std::mutex> queue(mSendLock);
      mSendQueue.clear();
    }
    auto link = std::make_shared<NetSessionLink>(url.str(), listener);
    {
      std::lock_guard<std::mutex> queue(mSendLock);
      // Published before connecting, so messages sent while Connect is still waiting are queued
      // and go out once the connection is up. IsConnected needs only `mSendLock` and can answer
      // false meanwhile.
      mTCP = link;
    }
    link->Connect(mRemoteAddress, ConnectTimeoutMs.load());

    mReadEnd = std::make_shared<NetSessionThreadEnd>();
    mWriteEnd = std::make_shared<NetSessionThreadEnd>();
    // Each thread captures its own Refs to session and link, so both outlive it even when Close
    // gives up waiting. The catch-all matters because an exception leaving a thread function
    // terminates the process. The end is marked on either way out.
    mReadThread = std::thread([self, link, end = mReadEnd] {
      try {
        self->runRead(link);
      } catch (...) {
      }
      end->Mark();
    });
    mWriteThread = std::thread([self, link, end = mWriteEnd] {
      try {
        self->runWrite(link);
      } catch (...) {
      }
      end->Mark();
    });
    return true;
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    {
      // Held but closed: Open answers false until Close.
      std::lock_guard<std::mutex> queue(mSendLock);
      if (mTCP != nullptr) mTCP->Shutdown();
    }
    ReportFailure("/n[Open:]", url.str(), std::current_exception(), listener);
    return false;
  }
}

// Builds one text from the marker, the address and the messages of the failure and its inner
// exception, and passes it on as a NetException that still carries the failure. A std::exception
// thrown by a handler is logged here and goes no further.
void NetSession::ReportFailure(const char* marker, const std::string& url, const std::exception_ptr& failure,
                               INetSessionListener* listener) {
  // This platform records neither a source nor a stack trace for errors.
  const std::string text = std::string(marker) + url + "/n[InnerException:]" + NetSessionInnerText(failure) +
                           "/n[Exception:]" + NetSessionMessage(failure) + "/n[Source:]" + "/n[StackTrace:]";
  try {
    NotifyError(listener, std::make_exception_ptr(NetException(text, failure)));
  } catch (const std::exception& e) {
    log->Error(text, e);
  }
}

void NetSession::ReportBroken(NetSessionLink& link, const std::exception_ptr& failure) {
  if (!link.TryBeginReport()) return;  // closed here: nothing to report
  // Ends the report on every way out, also when a handler throws; a count left standing would keep
  // the writer in WaitReports.
  struct ReportEnd {
    NetSessionLink& link;
    ~ReportEnd() { link.EndReport(); }
  } end{link};
  const std::string message = NetSessionMessage(failure);
  try {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      log->Error(message, e);
    } catch (...) {
      log->Error(message);
    }
    // Closed before the error is notified, so a handler already finds IsConnected false, and
    // whatever it sends on this connection is dropped instead of queued.
    innerClose(link);
    NotifyError(link.Listener, std::make_exception_ptr(NetException(message, failure)));
  } catch (const std::exception& e) {
    log->Error(message, e);
  }
}

void NetSession::innerClose(NetSessionLink& link) {
  try {
    link.Shutdown();
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
  }
  {
    // The empty lock has a purpose. The writer tests the link's state under `mSendLock`, but
    // Shutdown changes it under another lock. Passing through here means the writer either sees
    // the new state or is already waiting when the notification comes; otherwise it could sleep on
    // for up to `kSessionWriteWaitMs`.
    std::lock_guard<std::mutex> queue(mSendLock);
  }
  mSendReady.notify_all();
}

bool NetSession::Close() {
  std::lock_guard<std::mutex> hold(mLock);
  Ref<NetSessionLink> link;
  {
    std::lock_guard<std::mutex> queue(mSendLock);
    // With the link taken out, Send drops new messages from here on, and the writer no longer
    // takes any from the queue.
    link = std::move(mTCP);
    mTCP = nullptr;
    mSendQueue.clear();
  }
  if (link == nullptr) return false;
  // An error handler on the reader thread may call Close. Its report cannot end before Close
  // returns, Close waits for the writer, and the writer waits for the report; releasing the
  // reports breaks that circle.
  if (mReadThread.joinable() && mReadThread.get_id() == std::this_thread::get_id()) link->ReleaseReports();
  innerClose(*link);
  AwaitThread(mReadThread, mReadEnd);
  {
    std::lock_guard<std::mutex> queue(mSendLock);
    mSendQueue.clear();
  }
  // The writer raises the closed notification, so waiting for it means that notification is
  // normally over when Close returns. The exceptions are a Close called on the writer thread
  // itself and a wait that runs out.
  AwaitThread(mWriteThread, mWriteEnd);
  return true;
}

// Afterwards `thread` is no longer joinable in any case, so the next Open can assign a new thread
// to it; assigning over a joinable one would terminate the process.
void NetSession::AwaitThread(std::thread& thread, const std::shared_ptr<NetSessionThreadEnd>& end) {
  if (!thread.joinable()) return;
  // A handler closing its own session: this thread ends once it returns.
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
    return;
  }
  if (end == nullptr || end->Wait(kSessionJoinTimeoutMs)) {
    thread.join();
  } else {
    // Still inside a handler; it holds what it uses and ends on its own.
    log->Error(ToString() + " : a session thread did not end in time");
    thread.detach();
  }
}

// Does not touch the socket: it returns once the message is queued, and a later failure reaches
// the caller only through the error notification. Without a usable connection the message is
// dropped silently.
void NetSession::Send(const Ref<Object>& data) {
  {
    std::lock_guard<std::mutex> queue(mSendLock);
    // A connection that failed takes nothing more until Close.
    if (mTCP == nullptr || mTCP->Closed()) return;
    mSendQueue.push_back(data);
  }
  mSendReady.notify_all();
}

void NetSession::SendResponse(const Ref<CommonLang::IMessage>& rsponse, int32_t requestMessageID) {
  if (rsponse == nullptr) return;
  rsponse->SetMessageID(requestMessageID);
  Send(std::dynamic_pointer_cast<Object>(rsponse));
}

// Raises the opened notification before its loop and the closed one after it, both on this thread,
// so they cannot come in the wrong order. In between it takes the queue in batches until the link
// closes.
void NetSession::runWrite(const Ref<NetSessionLink>& link) {
  INetSessionListener* listener = link->Listener;
  try {
    NotifyOpened(listener);
    link->MarkOpened();
    Stream& stream = link->Connection();
    std::vector<Ref<Object>> mSendingArray;
    mSendingArray.reserve(11);
    while (link->Connected()) {
      mSendingArray.clear();
      {
        std::unique_lock<std::mutex> queue(mSendLock);
        // A writer that Close stopped waiting for may still run when Open has made a new link.
        // Comparing `mTCP` with its own link keeps it from taking messages meant for the new
        // connection.
        const auto ready = [&] { return !link->Connected() || (mTCP == link && !mSendQueue.empty()); };
        if (!ready()) mSendReady.wait_for(queue, std::chrono::milliseconds(kSessionWriteWaitMs), ready);
        if (mTCP == link) {
          // The whole queue is moved out at once, so callers of Send do not wait while the batch
          // is encoded and written.
          mSendingArray.assign(std::make_move_iterator(mSendQueue.begin()),
                               std::make_move_iterator(mSendQueue.end()));
          mSendQueue.clear();
        }
      }
      try {
        for (const auto& msg : mSendingArray) {
          // The rest of the batch is dropped once the connection is gone.
          if (!link->Connected()) break;
          int32_t n = 0;
          bool sent;
          {
            // `send_buff` belongs to the session, not to the link, so a writer left over from an
            // earlier connection could otherwise use it at the same time.
            std::lock_guard<std::mutex> encode(mEncodeLock);
            sent = doEncode(stream, msg, n);
            // Flushed per message, so the sent notification comes only after the bytes were handed
            // to the kernel.
            if (sent) stream.Flush();
          }
          mSendBytes += n;
          if (sent) {
            ++mSendPacks;
            NotifySent(listener, msg);
          }
        }
      } catch (...) {
        // A failure may have left half a message on the wire, after which the peer could not find
        // the next length word. The connection is therefore given up, not just the message, and
        // the loop ends at its next test.
        ReportBroken(*link, std::current_exception());
      }
    }
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    // Nothing writes to this connection any more: close it too, so the
    // reader does not go on alone.
    innerClose(*link);
    ReportFailure("/n[runWrite:]", link->Url, std::current_exception(), listener);
  }
  link->MarkOpened();

  {
    std::lock_guard<std::mutex> queue(mSendLock);
    // Drops what was queued for this connection but leaves the queue alone when it already belongs
    // to a newer link.
    if (mTCP == link) mSendQueue.clear();
  }
  {
    std::lock_guard<std::mutex> encode(mEncodeLock);
    // One large message would otherwise keep its memory for as long as the session lives.
    if (send_buff->Capacity() > kNetSessionBufferBytes) send_buff = std::make_unique<MemoryStream>(kNetSessionBufferBytes);
  }
  link->WaitReports();
  try {
    NotifyClosed(listener);
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
  }
}

void NetSession::runRead(const Ref<NetSessionLink>& link) {
  INetSessionListener* listener = link->Listener;
  try {
    link->WaitOpened();
    Stream& stream = link->Connection();
    try {
      while (link->Connected()) {
        Ref<Object> msg;
        int32_t n = 0;
        bool received;
        {
          std::lock_guard<std::mutex> decode(mDecodeLock);
          // True brings a message to deliver. False means that a frame was consumed without
          // yielding one, and the loop reads on. A malformed frame throws and ends the connection.
          received = doDecode(stream, msg, n);
        }
        mRecvBytes += n;
        if (received) {
          ++mRecvPacks;
          NotifyReceived(listener, msg, *log);
        }
      }
    } catch (...) {
      ReportBroken(*link, std::current_exception());
    }
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    try {
      NotifyError(listener, std::make_exception_ptr(NetException(std::string("runRead: ") + e.what(),
                                                                 std::current_exception())));
    } catch (const std::exception& again) {
      log->Error(e.what(), again);
    }
  }
  std::lock_guard<std::mutex> decode(mDecodeLock);
  if (recv_buff->Capacity() > kNetSessionBufferBytes) recv_buff = std::make_unique<MemoryStream>(kNetSessionBufferBytes);
}

// Encodes into `send_buff` first, because the length goes out before the body and is known only
// once the codec has finished. When the codec answers false, nothing has been written to `output`.
bool NetSession::doEncode(Stream& output, const Ref<Object>& send_msg, int32_t& sendBytes) {
  sendBytes = 0;
  CommonLang::INetPackageCodec* codec = Codec();
  if (codec == nullptr) throw CommonLang::InvalidOperationException("The session has no codec.");
  send_buff->SetPosition(0);
  if (!codec->doEncode(*send_buff, send_msg)) return false;
  // The position is the size, not the buffer's length, since bytes of an earlier, longer message
  // may lie beyond it. After one of 500 bytes, a body of 120 gives `n` 120, and `sendBytes`
  // becomes 124 with the length word.
  const auto n = static_cast<int32_t>(send_buff->Position());
  uint8_t head[4];
  int32_t at = 0;
  LittleEdian::PutS32(head, at, n);
  output.Write(head);
  output.Write(send_buff->Bytes().first(static_cast<size_t>(n)));
  sendBytes = n + 4;
  return true;
}

bool NetSession::doDecode(Stream& input, Ref<Object>& msg, int32_t& readBytes) {
  msg = nullptr;
  readBytes = 0;
  const int32_t n = LittleEdian::GetS32(input);
  // A length of -1 stands alone without a body: it yields no message and adds nothing to the
  // counters.
  if (n == -1) return false;
  if (n < 1) throw CommonLang::IOException("received negative trunk size=" + std::to_string(n));
  // Checked before any storage is reserved for the body.
  if (n > kSessionMaxBodyBytes)
    throw CommonLang::IOException(fmt::format("received trunk size={} over the limit of {}", n, kSessionMaxBodyBytes));
  CommonLang::INetPackageCodec* codec = Codec();
  if (codec == nullptr) throw CommonLang::InvalidOperationException("The session has no codec.");

  MemoryStream& body = *recv_buff;
  body.SetLength(0);
  int32_t got = 0;
  while (got < n) {
    // Each step is at least 64 KiB and otherwise as large as what has already arrived, so a big
    // body needs few steps, yet memory grows only behind real data. For `n` 300000 the steps are
    // 65536, 65536, 131072 and 37856.
    const int32_t step = std::min(n - got, std::max(kNetSessionReadStep, got));
    if (body.Capacity() < got + step) body.SetCapacity(got + step);
    uint8_t* at = body.TakeWrite(static_cast<size_t>(step));
    CommonLang::IOUtil::ReadToEnd(input, std::span<uint8_t>(at, static_cast<size_t>(step)));
    got += step;
  }
  // Set before decoding, because a frame the codec turns down has still been read whole: its bytes
  // count, and the next read begins at a length word.
  readBytes = n + 4;
  body.SetPosition(0);

  if (!codec->doDecode(body, msg)) return false;
  // The codec must use up the body exactly. If it stops at 100 of 120 bytes, the two sides
  // disagree about the layout, and the message is refused rather than delivered in part.
  if (body.Position() != n) {
    const std::string type = msg != nullptr ? msg->GetTypeMeta().FullName() : std::string();
    throw CommonLang::IOException(fmt::format("can not decode full trunk size={} type={}", n, type));
  }
  return true;
}

}  // namespace CommonNetWork
