// Messages through the threaded message session to a loopback sink that
// reads and drops every byte, against a yardstick: blocking writes of the
// same framed bytes, one write a frame, on a plain socket to the same kind
// of sink. Each iteration sends one batch each way and waits until its
// sink has read all of it. Counters: session_msg_s and raw_msg_s
// (messages a second) and x_raw, the first over the second.
//
//   NetlibSession_Send/<batch>/<body bytes>   (target: x_raw >= 0.8)

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/io/stream.h"
#include "base/lang/str.h"
#include "netlib/net_session.h"
#include "netlib/testing/loopback_listen.h"

namespace {

using CommonLang::Ref;

// Reads every connection it accepts, one at a time, and counts the bytes.
class SessionBenchSink {
 public:
  SessionBenchSink() {
    mListen = CommonNetWork::Testing::ListenOnLoopback(mPort, 0, 4, "session bench sink");
    mThread = std::thread([this] { Run(); });
  }
  ~SessionBenchSink() {
    mStop = true;
    mThread.join();
    ::close(mListen);
  }

  int Port() const { return mPort; }
  // Returns false when the bytes do not come within a few seconds.
  // The waiter sleeps, so it takes no processor from the threads it
  // measures.
  bool WaitFor(uint64_t total) const {
    std::unique_lock<std::mutex> hold(mLock);
    return mChanged.wait_for(hold, std::chrono::seconds(5), [&] { return mReceived >= total; });
  }

 private:
  void Run() {
    std::vector<uint8_t> buffer(256 * 1024);
    while (!mStop) {
      pollfd p{mListen, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(mListen, nullptr, nullptr);
      if (fd < 0) continue;
      while (!mStop) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        {
          std::lock_guard<std::mutex> hold(mLock);
          mReceived += static_cast<uint64_t>(n);
        }
        mChanged.notify_one();
      }
      ::close(fd);
    }
  }

  int mListen = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  mutable std::mutex mLock;
  mutable std::condition_variable mChanged;
  uint64_t mReceived = 0;
  std::thread mThread;
};

class SessionBenchMessage : public CommonLang::Object {
 public:
  explicit SessionBenchMessage(size_t size) : Body(size, 'm') {}
  std::string Body;
};

// Writes the message's body as it is.
class SessionBenchCodec : public CommonLang::INetPackageCodec {
 public:
  bool doDecode(CommonLang::Stream&, Ref<CommonLang::Object>& message) override {
    message = nullptr;
    return false;
  }
  bool doEncode(CommonLang::Stream& output, const Ref<CommonLang::Object>& message) override {
    const auto& body = static_cast<const SessionBenchMessage&>(*message).Body;
    output.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    return true;
  }
};

class SessionBenchListener : public CommonNetWork::INetSessionListener {
 public:
  void sessionOpened(CommonNetWork::INetSession&) override {}
  void sessionClosed(CommonNetWork::INetSession&) override {}
  void messageReceived(CommonNetWork::INetSession&, const Ref<CommonLang::Object>&) override {}
  void messageSent(CommonNetWork::INetSession&, const Ref<CommonLang::Object>&) override {}
  void onError(CommonNetWork::INetSession&, const std::exception_ptr&) override {}
};

int SessionBenchConnect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}


void NetlibSession_Send(benchmark::State& state) {
  const auto batch = static_cast<int>(state.range(0));
  const auto bodySize = static_cast<size_t>(state.range(1));
  SessionBenchSink sessionSink;
  SessionBenchSink rawSink;
  SessionBenchCodec codec;
  SessionBenchListener listener;
  auto session = CommonLang::New<CommonNetWork::NetSession>();
  const std::string url = "127.0.0.1:" + std::to_string(sessionSink.Port());
  const int raw = SessionBenchConnect(rawSink.Port());
  if (raw < 0 || !session->Open(CommonLang::Str(url), &codec, &listener)) {
    state.SkipWithError("could not connect to the loopback sinks");
    if (raw >= 0) ::close(raw);
    return;
  }
  auto message = CommonLang::New<SessionBenchMessage>(bodySize);
  std::string frame(4, '\0');
  const auto n = static_cast<uint32_t>(bodySize);
  for (int i = 0; i < 4; ++i) frame[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  frame += message->Body;

  double sessionS = 0;
  double rawS = 0;
  uint64_t target = 0;
  for (auto _ : state) {
    target += static_cast<uint64_t>(batch) * frame.size();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) session->Send(message);
    const bool sessionDone = sessionSink.WaitFor(target);
    const auto t1 = std::chrono::steady_clock::now();
    bool rawDone = true;
    for (int i = 0; i < batch && rawDone; ++i) rawDone = CommonNetWork::Testing::SendAll(raw, frame);
    rawDone = rawDone && rawSink.WaitFor(target);
    const auto t2 = std::chrono::steady_clock::now();
    if (!sessionDone || !rawDone) {
      state.SkipWithError("a sink did not read everything");
      break;
    }
    sessionS += std::chrono::duration<double>(t1 - t0).count();
    rawS += std::chrono::duration<double>(t2 - t1).count();
  }
  session->Close();
  ::close(raw);
  const double messages = static_cast<double>(state.iterations()) * batch;
  if (messages > 0 && sessionS > 0 && rawS > 0) {
    state.counters["session_msg_s"] = messages / sessionS;
    state.counters["raw_msg_s"] = messages / rawS;
    state.counters["x_raw"] = (messages / sessionS) / (messages / rawS);
  }
}
BENCHMARK(NetlibSession_Send)
    ->Args({1, 64})
    ->Args({100, 64})
    ->Args({1000, 64})
    ->Args({100, 4096})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
