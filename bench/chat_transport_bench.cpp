// The standalone chat transport's receive path, frame bytes to handler:
// frames read from a stream in 1024-byte reads, decoded through the chat
// bridge's id table and dispatched to a persistent handler, against a bare
// parse of the same bodies into the known class. A burst of message
// pushes as a busy channel brings them (three messages each, with body,
// mentions and the sender's profile). The aim: x_bare at most 2.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "im/standalone/im_message_bridge.h"
#include "im/standalone/im_net_socket.h"
#include "net/game_frame.h"
#include "net/testing/memory_net_stream.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/pb_registry.h"

namespace {

constexpr int kFramesPerRound = 64;

std::string ChatPushBody(int index) {
  impb::IMReceiveMessageS2C push;
  for (int m = 0; m < 3; ++m) {
    impb::IMMessage* message = push.add_msglist();
    message->set_messageid("5f0c2a9e-7b1d-4c3a-9e2f-" + std::to_string(100000000000 + index * 3 + m));
    message->set_messagetime(1'798'000'000'000 + index * 1000 + m);
    message->set_from(900'000'000 + m);
    message->set_channelid("country_1042");
    message->set_content("{\"content\":\"Rally at the northern gate before the tide turns, bring siege units\"}");
    message->set_messagetype(impb::ChatMessageType(0));
    message->add_aitlist(900'000'001);
    message->add_aitlist(900'000'002);
    message->set_expanduserinfo(
        "{\"nickName\":\"Commander\",\"headIcon\":\"icon_hero_07\",\"headIconFrame\":\"frame_3\","
        "\"unionName\":\"Tide Wardens\",\"unionNick\":\"TW\",\"serverId\":1042,\"honourList\":[31,62,93]}");
  }
  return push.SerializeAsString();
}

void BM_ChatTransportReceive(benchmark::State& state) {
  const auto id = static_cast<uint32_t>(PbRegistry::Get(PbNamespace::impb).IdOf("IMReceiveMessageS2C"));
  std::vector<std::string> bodies;
  std::string wire;
  for (int i = 0; i < kFramesPerRound; ++i) {
    bodies.push_back(ChatPushBody(i));
    wire += GameFrame::EncodeFrame(id, bodies.back());
  }
  NetTesting::MemoryNetStream stream(wire);
  std::array<std::byte, IMNetSocket::kBufferSize> buffer{};
  IMMessageBridge bridge("impb");
  int64_t handled = 0;
  bridge.Catch<impb::IMReceiveMessageS2C>([&](const impb::IMReceiveMessageS2C& m) { handled += m.msglist_size(); });

  using Clock = std::chrono::steady_clock;
  Clock::duration viaBridge{};
  Clock::duration bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    stream.Rewind();
    for (int i = 0; i < kFramesPerRound; ++i) {
      IMNetSocket::Frame frame = IMNetSocket::ReadFrame(stream, buffer);
      bridge.AddData(static_cast<int32_t>(frame.id), frame.payload);
    }
    bridge.Update();
    const auto t1 = Clock::now();
    for (const std::string& body : bodies) {
      impb::IMReceiveMessageS2C message;
      benchmark::DoNotOptimize(message.ParseFromArray(body.data(), static_cast<int>(body.size())));
    }
    const auto t2 = Clock::now();
    viaBridge += t1 - t0;
    bare += t2 - t1;
  }
  if (handled != state.iterations() * kFramesPerRound * 3) state.SkipWithError("a push was not dispatched");
  const double frames = static_cast<double>(state.iterations() * kFramesPerRound);
  const auto ns = [](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
  };
  state.counters["body_bytes"] = static_cast<double>(bodies.front().size());
  state.counters["bridge_ns"] = ns(viaBridge) / frames;
  state.counters["bare_ns"] = ns(bare) / frames;
  state.counters["x_bare"] = ns(bare) > 0 ? ns(viaBridge) / ns(bare) : 0;
}
BENCHMARK(BM_ChatTransportReceive);

}  // namespace

BENCHMARK_MAIN();
