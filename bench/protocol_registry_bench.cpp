// Reading a received body through the protocol id registry (id ->
// prototype -> New -> parse) against parsing it straight into the known
// class, for a filled enter-game reply (the user record with its lists,
// the base info): the registry's look-up and allocation should cost little
// beside the parse itself (x_direct near 1; the aim is at most 1.1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/pb_registry.h"

namespace {

// The clock is read three times per iteration, so spreading it over 64 bodies keeps its cost out
// of the per-body figures. Both timed loops must run this same count, because one divisor serves
// both.
constexpr int kBodiesPerRound = 64;

std::string FilledEnterGameRep() {
  gamepb::EnterQXGameRep rep;
  rep.set_curtime(1'798'000'000'000);
  rep.set_guidestepcid(1201);
  rep.set_openservertime(1'700'000'000);
  gamepb::UserInfo* info = rep.mutable_info();
  info->set_nick("Commander of the northern shore");
  info->set_exp(123'456'789);
  info->set_level(42);
  info->set_diamond(98'765);
  info->set_cityposx(612);
  info->set_cityposy(-388);
  info->set_reswood(5'000'000'000);
  info->set_resfood(4'200'000'000);
  info->set_resstone(-1);
  info->set_resgold(77'000);
  info->set_unionid(900'000'000'123);
  info->set_playerid(700'000'000'456);
  for (int i = 0; i < 24; ++i) {
    gamepb::Int32MapTo* talent = info->add_talentpoint();
    talent->set_key(1000 + i);
    talent->set_value(int64_t{i} * 1'000'003);
  }
  // The values go from all 64 bits set at i = 0 down to 2^60 - 1 at i = 4, so the list holds very
  // large numbers.
  for (int i = 0; i < 5; ++i) info->add_guideid(~uint64_t{0} >> i);
  gamepb::UserBaseInfo* base = info->mutable_baseinfo();
  base->set_userid(700'000'000'456);
  base->set_rolename("Commander");
  base->set_unionname("Tide Wardens");
  // The shift binds before the OR, giving 2^63 + 12345, a value above the int64_t range.
  base->set_power(uint64_t{1} << 63 | 12345);
  for (int i = 0; i < 16; ++i) {
    gamepb::Uint64Map* kill = base->add_killunitlist();
    // The int expression runs from -8 to 7, so the first eight keys are negative before they
    // convert to the field's type.
    kill->set_key(i - 8);
    kill->set_value(uint64_t(i) * 997);
  }
  gamepb::PersonalBaseInfo* personal = rep.mutable_baseinfo();
  personal->set_userid(700'000'000'456);
  personal->set_nickname("Commander");
  personal->set_headicon("icon_hero_07");
  for (int i = 0; i < 12; ++i) personal->add_honourlist(i * 31);
  return rep.SerializeAsString();
}

void BM_ProtocolRegistryDecode(benchmark::State& state) {
  const std::string body = FilledEnterGameRep();
  const PbRegistry& registry = PbRegistry::Get(PbNamespace::gamepb);
  // Resolved once outside the timed loops, so registry_ns covers Decode by id but not the search
  // for the id.
  const int32_t id = registry.IdOf(*gamepb::EnterQXGameRep::descriptor());
  using Clock = std::chrono::steady_clock;
  Clock::duration viaRegistry{};
  Clock::duration direct{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBodiesPerRound; ++i) {
      // The message is freed at the end of each pass, so its release is timed along with its
      // allocation.
      std::unique_ptr<google::protobuf::Message> message = registry.Decode(id, body);
      benchmark::DoNotOptimize(message.get());
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBodiesPerRound; ++i) {
      // Declared inside the loop so that each parse starts from an empty message, as on the
      // registry side; reusing one would keep its storage and flatter this side.
      gamepb::EnterQXGameRep message;
      benchmark::DoNotOptimize(message.ParseFromArray(body.data(), static_cast<int>(body.size())));
    }
    const auto t2 = Clock::now();
    viaRegistry += t1 - t0;
    direct += t2 - t1;
  }
  // With 1000 iterations this is 64,000 bodies for each side.
  const double bodies = static_cast<double>(state.iterations() * kBodiesPerRound);
  const auto ns = [](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
  };
  state.counters["body_bytes"] = static_cast<double>(body.size());
  state.counters["registry_ns"] = ns(viaRegistry) / bodies;
  state.counters["direct_ns"] = ns(direct) / bodies;
  // The body count cancels out, so total times are divided directly: 2200 ns over 2000 ns gives
  // 1.1. A zero direct time reports 0 instead of dividing by it.
  state.counters["x_direct"] = ns(direct) > 0 ? ns(viaRegistry) / ns(direct) : 0;
}
// The benchmark's own time column covers 128 parses, both halves together; the per-body costs are
// in the counters.
BENCHMARK(BM_ProtocolRegistryDecode);

// The look-ups alone, as the send and receive paths make them.
void BM_ProtocolRegistryLookUp(benchmark::State& state) {
  const PbRegistry& registry = PbRegistry::Get(PbNamespace::gamepb);
  const google::protobuf::Descriptor& descriptor = *gamepb::EnterQXGameRep::descriptor();
  for (auto _ : state) {
    const int32_t id = registry.IdOf(descriptor);
    // Uses the id just found, so one iteration times the chain from descriptor to id to prototype,
    // plus the look-up by name below.
    benchmark::DoNotOptimize(registry.PrototypeOf(id));
    benchmark::DoNotOptimize(registry.IdOf("EnterQXGameRep"));
  }
}
BENCHMARK(BM_ProtocolRegistryLookUp);

}  // namespace

BENCHMARK_MAIN();
