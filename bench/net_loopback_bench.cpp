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

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "bench/support/frame_responder.h"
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

void NetLoopback_RoundTrip(benchmark::State& state) {
  gamepb::AdminCmdRep rep;
  rep.set_success(true);
  rep.set_errstr("Succes");
  const auto id = static_cast<uint32_t>(PbRegistry::Get(PbNamespace::gamepb).IdOf(*rep.GetDescriptor()));
  bench::FrameResponder responder(GameFrame::EncodeFrame(id, rep.SerializeAsString()));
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
