// One request and its reply over a real loopback TCP connection, through
// the connection facade: ServerMain::Send writes the frame, a responder
// thread on 127.0.0.1 answers each frame with one reply frame, and frames
// of 1/32 s are stepped until the reply handler has run.
//
//   NetLoopback_RoundTrip: counters us_per_round_trip and
//   frames_per_round_trip (frames stepped until dispatch; 1 when the reply
//   is back within the frame that sent it). Frames are stepped back to
//   back, with engine time standing still. The socket's reader rests 1 ms
//   after each frame it reads, which bounds the round trip from below.

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "game_utils/loom.h"
#include "net/game_frame.h"
#include "net/server_main.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/pb_registry.h"

namespace {

constexpr float kNetBenchFrame = 1.0f / 32;
// A reply later than this many frames counts as lost.
constexpr int64_t kNetBenchMaxFrames = 1000000;

// Answers every frame it reads with one AdminCmdRep frame; one client.
class NetBenchResponder {
 public:
  NetBenchResponder() {
    mListen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(mListen, 1) != 0 ||
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("no loopback listener");
    mPort = ntohs(addr.sin_port);
    gamepb::AdminCmdRep rep;
    rep.set_success(true);
    rep.set_errstr("Succes");
    const std::string body = rep.SerializeAsString();
    const auto id =
        static_cast<uint32_t>(PbRegistry::Get(PbNamespace::gamepb).IdOf(*rep.GetDescriptor()));
    mReply = GameFrame::EncodeFrame(id, body);
    mThread = std::thread([this] { Serve(); });
  }
  ~NetBenchResponder() {
    mStop = true;
    ::shutdown(mListen, SHUT_RDWR);
    if (mClient >= 0) ::shutdown(mClient, SHUT_RDWR);
    mThread.join();
    ::close(mListen);
    if (mClient >= 0) ::close(mClient);
  }
  int Port() const { return mPort; }

 private:
  bool ReadAll(char* data, size_t count) {
    while (count > 0) {
      const ssize_t n = ::recv(mClient, data, count, 0);
      if (n <= 0) return false;
      data += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }
  void Serve() {
    mClient = ::accept(mListen, nullptr, nullptr);
    if (mClient < 0) return;
    const int one = 1;
    ::setsockopt(mClient, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::array<char, GameFrame::kHeaderSize> header{};
    std::string body;
    while (!mStop && ReadAll(header.data(), header.size())) {
      const auto h = GameFrame::DecodeHeader(std::span<const std::byte, GameFrame::kHeaderSize>(
          reinterpret_cast<const std::byte*>(header.data()), header.size()));
      body.resize(h.length);
      if (!ReadAll(body.data(), body.size())) return;
      if (::send(mClient, mReply.data(), mReply.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(mReply.size()))
        return;
    }
  }

  int mListen = -1;
  std::atomic<int> mClient{-1};
  int mPort = 0;
  std::string mReply;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

void NetLoopback_RoundTrip(benchmark::State& state) {
  NetBenchResponder responder;
  Platform::Engine::Runtime runtime;
  // Frames spin far faster than the wire: with engine time standing
  // still the heartbeat never takes the waits for a loss.
  runtime.SetTimeScale(0.0f);
  RegisterFrameComponents(runtime.Registry());
  ServerMain::RegisterType(runtime.Registry());
  const auto root = runtime.CreateObject("GameRoot");
  root->AddComponent<CoroutineMgr>();
  ServerMain* server = root->AddComponent<ServerMain>().Get();
  Loom::Initialize();
  std::atomic<bool> up{false};
  server->NewGameClient("127.0.0.1", responder.Port(), [&up](bool ok, int) { up = ok; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!up && std::chrono::steady_clock::now() < end) runtime.Step(kNetBenchFrame);
  if (!up) {
    state.SkipWithError("no loopback connection");
    return;
  }
  gamepb::AdminCmdReq req;
  req.set_cmd("setPF 1");
  int64_t frames = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bool answered = false;
    ServerMain::Send<gamepb::AdminCmdRep>(req, [&answered](const gamepb::AdminCmdRep&) {
      answered = true;
      return true;
    });
    int64_t waited = 0;
    while (!answered && waited < kNetBenchMaxFrames) {
      runtime.Step(kNetBenchFrame);
      ++waited;
    }
    frames += waited;
    if (!answered) {
      state.SkipWithError("the reply did not come");
      break;
    }
  }
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
  state.counters["us_per_round_trip"] = benchmark::Counter(us, benchmark::Counter::kAvgIterations);
  state.counters["frames_per_round_trip"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  ServerMain::CloseNet();
  ServerMain::ClientBlock = false;
}
BENCHMARK(NetLoopback_RoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
