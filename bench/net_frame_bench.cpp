// The received side of the game connection and one round trip.
//
// - NetFrame_DecodeDispatch: a recorded burst of 1,000 frames (a friend
//   list, an enter-game reply, a token update) read by the frame reader
//   from an in-memory stream and dispatched to one push handler a type,
//   timed beside a bare protobuf parse of the same bodies into fresh
//   messages. Counter x_parse = reader and dispatch over bare parse
//   (target at most 2).
// - NetFrame_Dispatch200Handlers: 1,000 queued messages dispatched over
//   200 handlers of 200 types, the message's own handler last.
// - NetFrame_LoopbackRoundTrip: one request and its reply through the game
//   socket and a minimal echoing server on 127.0.0.1.

#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/frame_responder.h"
#include "net/client_socket.h"
#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/testing/memory_net_stream.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/pb_registry.h"

namespace {

// A message before framing: its id and its serialized protobuf body, without the frame header.
struct NetBenchFrame {
  int32_t id;
  std::string body;
};

// Cycles through the three kinds by i % 3, so of 1,000 frames 334 are friend lists and 333 each
// are the other two. Message 440002 belongs to the impb registry, 1410 and 1419 to gamepb.
std::vector<NetBenchFrame> NetBenchBurst() {
  impb::IMFriendListRep friends;
  for (int i = 0; i < 12; ++i) {
    impb::IMUser* user = friends.add_userlist();
    user->set_imuserid(1000 + i);
    user->set_userid(500000 + i);
    user->set_expanduserinfo("{\"name\":\"player" + std::to_string(i) + "\",\"lv\":30}");
    user->set_friendstate(true);
  }
  gamepb::EnterQXGameRep enter;
  enter.set_curtime(1700000000000);
  gamepb::TokenUpdateS2C token;
  token.set_token("0123456789abcdef0123456789abcdef");
  const NetBenchFrame kinds[] = {{440002, friends.SerializeAsString()},
                                 {1410, enter.SerializeAsString()},
                                 {1419, token.SerializeAsString()}};
  std::vector<NetBenchFrame> burst;
  for (int i = 0; i < 1000; ++i) burst.push_back(kinds[i % 3]);
  return burst;
}

// Joins the encoded frames in burst order with nothing between them, so one Read() per burst entry
// consumes the whole stream.
std::string NetBenchStream(const std::vector<NetBenchFrame>& burst) {
  std::string bytes;
  for (const NetBenchFrame& f : burst) bytes += GameFrame::EncodeFrame(static_cast<uint32_t>(f.id), f.body);
  return bytes;
}

// Both halves handle the same bodies in the same iteration, so their ratio is largely independent
// of machine speed and iteration count.
void NetFrame_DecodeDispatch(benchmark::State& state) {
  const std::vector<NetBenchFrame> burst = NetBenchBurst();
  auto stream = std::make_shared<NetTesting::MemoryNetStream>(NetBenchStream(burst));
  auto game = std::make_shared<MessageBridge>("gamepb", true);
  auto im = std::make_shared<MessageBridge>("impb", false);
  // No socket takes part here, so the connected flags are set by hand.
  game->connected = im->connected = true;
  // Shared by the three handlers and never reset, so it adds up over all iterations for the check
  // after the loop. It is a plain integer because the handlers are expected to run on this thread,
  // inside Update().
  int64_t handled = 0;
  game->Catch<gamepb::EnterQXGameRep>([&](const gamepb::EnterQXGameRep&) { ++handled; });
  game->Catch<gamepb::TokenUpdateS2C>([&](const gamepb::TokenUpdateS2C&) { ++handled; });
  im->Catch<impb::IMFriendListRep>([&](const impb::IMFriendListRep&) { ++handled; });
  const PbRegistry& gamepb = PbRegistry::Get(PbNamespace::gamepb);
  const PbRegistry& impb = PbRegistry::Get(PbNamespace::impb);

  double readNs = 0;
  double parseNs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Puts the stream back to its first byte; the new reader then starts without state from the
    // previous pass.
    stream->Rewind();
    GameFrameReader reader(stream, game, im);
    for (size_t i = 0; i < burst.size(); ++i) reader.Read();
    // The frames are split between two bridges, so both need an Update() before t1 for dispatch to
    // be part of the measured time.
    game->Update();
    im->Update();
    const auto t1 = std::chrono::steady_clock::now();
    for (const NetBenchFrame& f : burst) {
      // Picks the registry by the one impb id in the burst. A new kind of frame from impb would
      // have to be added to this test, since the prototype is dereferenced without a check.
      const PbRegistry& registry = f.id == 440002 ? impb : gamepb;
      // Allocating and destroying the message count towards the parse time. DoNotOptimize keeps
      // the parse from being dropped as unused work.
      std::unique_ptr<google::protobuf::Message> m(registry.PrototypeOf(f.id)->New());
      benchmark::DoNotOptimize(m->ParseFromString(f.body));
    }
    const auto t2 = std::chrono::steady_clock::now();
    readNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    parseNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  // Three iterations, for example, must give exactly 3,000 calls. Without this check, lost frames
  // would pass as a faster reader.
  if (handled != static_cast<int64_t>(state.iterations() * burst.size()))
    state.SkipWithError("not every frame reached its handler");
  // The rate is taken over the time of the whole loop, bare parse included, so it is lower than
  // what the reader and dispatch reach alone.
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations() * burst.size()),
                                                  benchmark::Counter::kIsRate);
  if (parseNs > 0) state.counters["x_parse"] = readNs / parseNs;
}
BENCHMARK(NetFrame_DecodeDispatch);

// Measures the cost of finding the right handler among many. The 199 others are registered first
// and the matching one last, an order that has to stay for the case to mean what it says.
void NetFrame_Dispatch200Handlers(benchmark::State& state) {
  auto game = std::make_shared<MessageBridge>("gamepb", false);
  game->connected = true;
  int handlers = 0;
  for (const PbRegistry::Entry& entry : PbRegistry::Get(PbNamespace::gamepb).Entries()) {
    if (handlers == 199) break;
    // The measured type is left out here because its own handler is added after the loop, as
    // number 200.
    if (entry.descriptor == nullptr || entry.descriptor == gamepb::EnterQXGameRep::descriptor()) continue;
    game->CatchCall(entry.descriptor, [](const google::protobuf::Message&) { return false; }, false);
    ++handlers;
  }
  int64_t handled = 0;
  game->Catch<gamepb::EnterQXGameRep>([&](const gamepb::EnterQXGameRep&) { ++handled; });
  gamepb::EnterQXGameRep enter;
  enter.set_curtime(1700000000000);
  // Serialized once outside the loop, so encoding isn't part of the measured time.
  const std::string body = enter.SerializeAsString();
  for (auto _ : state) {
    // Queues all 1,000 messages before a single Update(), which has to deliver the whole queue for
    // the count after the loop to match.
    for (int i = 0; i < 1000; ++i) game->AddData(1410, body);
    game->Update();
  }
  if (handled != state.iterations() * 1000) state.SkipWithError("not every message reached its handler");
  state.counters["messages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * 1000), benchmark::Counter::kIsRate);
}
BENCHMARK(NetFrame_Dispatch200Handlers);

void NetFrame_LoopbackRoundTrip(benchmark::State& state) {
  gamepb::EnterQXGameRep reply;
  reply.set_curtime(1);
  bench::FrameResponder server(GameFrame::EncodeFrame(1410, reply.SerializeAsString()));
  auto game = std::make_shared<MessageBridge>("gamepb", false);
  auto im = std::make_shared<MessageBridge>("impb", false);
  // Atomic because the connect callback may write it from another thread while this one polls. The
  // value -1 means no answer yet.
  std::atomic<int> code{-1};
  auto socket = ClientSocket::Create("127.0.0.1", server.Port(), game, im,
                                     [&](bool, int c) { code = c; });
  // Polls in sleeps of 1 ms, up to 5,000 times, so a connection that never answers ends the wait
  // after roughly five seconds or a little more.
  for (int i = 0; i < 5000 && code < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Only code 2 counts as connected; another code, or -1 after the wait ran out, skips the
  // benchmark. The callback refers to `code` on this stack, so the socket is closed and waited for
  // before returning, here as at the normal end.
  if (code != 2) {
    state.SkipWithError("no connection");
    socket->Close();
    socket->WaitStopped(std::chrono::seconds(5));
    return;
  }
  gamepb::EnterQXGameReq request;
  request.set_playerid(7);
  for (auto _ : state) {
    // The reply handler refers to this local, which is sound because the iteration doesn't end
    // until the handler has set it. Update() is called in a tight loop without sleeping, so no
    // sleep interval is added to the round trip.
    bool replied = false;
    game->Send<gamepb::EnterQXGameRep>(request, [&](const gamepb::EnterQXGameRep&) { return replied = true; });
    while (!replied) game->Update();
  }
  socket->Close();
  socket->WaitStopped(std::chrono::seconds(5));
}
// Fixes the count at 2,000 round trips instead of letting the library choose it.
BENCHMARK(NetFrame_LoopbackRoundTrip)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
