// Records per second through the binary record streams: a 30-field record
// (fixed-width integers, floats, var-ints, short texts) written by
// OutputStream and read by InputStream over a MemoryStream, beside a plain
// memcpy of the same bytes, in this one binary.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"

namespace {

using namespace CommonLang;

constexpr int32_t kRecords = 1000;

struct UnitReport {
  int32_t id = 0, templateId = 0, force = 0, level = 0, hp = 0, maxHp = 0, mp = 0, maxMp = 0;
  uint8_t state = 0, flags = 0;
  int16_t direction = 0, speed = 0;
  int64_t serial = 0, time = 0;
  float x = 0, y = 0, z = 0, angle = 0, scale = 0, attackRange = 0;
  double damage = 0;
  uint32_t killCount = 0, deathCount = 0, skillCount = 0;
  int32_t deltaHp = 0, deltaMp = 0;
  bool alive = false, player = false;
  Str name, title;

  void Write(IOutputStream& o) const {
    o.PutS32(id), o.PutS32(templateId), o.PutS32(force), o.PutS32(level);
    o.PutS32(hp), o.PutS32(maxHp), o.PutS32(mp), o.PutS32(maxMp);
    o.PutU8(state), o.PutU8(flags), o.PutS16(direction), o.PutS16(speed);
    o.PutS64(serial), o.PutS64(time);
    o.PutF32(x), o.PutF32(y), o.PutF32(z), o.PutF32(angle), o.PutF32(scale), o.PutF32(attackRange);
    o.PutF64(damage);
    o.PutVU32(killCount), o.PutVU32(deathCount), o.PutVU32(skillCount);
    o.PutVS32(deltaHp), o.PutVS32(deltaMp);
    o.PutBool(alive), o.PutBool(player);
    o.PutUTF(name), o.PutUTF(title);
  }
  void Read(IInputStream& i) {
    id = i.GetS32(), templateId = i.GetS32(), force = i.GetS32(), level = i.GetS32();
    hp = i.GetS32(), maxHp = i.GetS32(), mp = i.GetS32(), maxMp = i.GetS32();
    state = i.GetU8(), flags = i.GetU8(), direction = i.GetS16(), speed = i.GetS16();
    serial = i.GetS64(), time = i.GetS64();
    x = i.GetF32(), y = i.GetF32(), z = i.GetF32(), angle = i.GetF32(), scale = i.GetF32(),
    attackRange = i.GetF32();
    damage = i.GetF64();
    killCount = i.GetVU32(), deathCount = i.GetVU32(), skillCount = i.GetVU32();
    deltaHp = i.GetVS32(), deltaMp = i.GetVS32();
    alive = i.GetBool(), player = i.GetBool();
    name = i.GetUTF(), title = i.GetUTF();
  }
};

std::vector<UnitReport> Reports() {
  std::vector<UnitReport> out(kRecords);
  for (int32_t n = 0; n < kRecords; ++n) {
    UnitReport& r = out[static_cast<size_t>(n)];
    r.id = n, r.templateId = 1000 + n % 17, r.force = n % 3, r.level = n % 60;
    r.hp = 5000 - n, r.maxHp = 5000, r.mp = 300, r.maxMp = 300;
    r.state = static_cast<uint8_t>(n % 5), r.flags = 0x21;
    r.direction = static_cast<int16_t>(n % 360), r.speed = 120;
    r.serial = 1'000'000'000'000 + n, r.time = 33 * n;
    r.x = 1.5f * n, r.y = -0.25f * n, r.z = 0, r.angle = 3.14f, r.scale = 1, r.attackRange = 2.5f;
    r.damage = 123.456 * n;
    r.killCount = static_cast<uint32_t>(n % 40), r.deathCount = 2,
    r.skillCount = static_cast<uint32_t>(n * 3);
    r.deltaHp = -n, r.deltaMp = n % 7 - 3;
    r.alive = n % 2 == 0, r.player = n % 10 == 0;
    r.name = "unit_" + std::to_string(n), r.title = "knight";
  }
  return out;
}

void BM_WriteRecords(benchmark::State& state) {
  const auto reports = Reports();
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  for (auto _ : state) {
    ms.SetLength(0);
    for (const auto& r : reports) r.Write(output);
    benchmark::DoNotOptimize(ms.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * ms.Length());
}

void BM_ReadRecords(benchmark::State& state) {
  const auto reports = Reports();
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  for (const auto& r : reports) r.Write(output);
  InputStream input(&ms, nullptr);
  UnitReport r;
  for (auto _ : state) {
    ms.SetPosition(0);
    for (int32_t n = 0; n < kRecords; ++n) r.Read(input);
    benchmark::DoNotOptimize(r.id);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * ms.Length());
}

// The floor: copying the same bytes with no per-field work at all.
void BM_MemcpySameBytes(benchmark::State& state) {
  const auto reports = Reports();
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  for (const auto& r : reports) r.Write(output);
  const auto bytes = ms.Bytes();
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

BENCHMARK(BM_WriteRecords);
BENCHMARK(BM_ReadRecords);
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

BENCHMARK_MAIN();
