// Records per second through the binary record streams: a 30-field record
// (fixed-width integers, floats, var-ints, short texts) written by
// OutputStream and read by InputStream over a MemoryStream, beside two
// yardsticks in this one binary: a plain serializer that writes and reads
// the very same bytes with no stream layers (the target is within 1.5x of
// it), and a memcpy of those bytes. BM_RecordStreamsOverPlain prints the
// ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/utf.h"

namespace {

using namespace CommonLang;

// Fills one batch of records with repeatable values and times writing and reading it along two
// roads that must yield the same bytes. UnitReport::Write and Read go through the stream
// interfaces, while WritePlain and ReadPlain drive PlainWriter and PlainReader over a flat buffer.
// No field carries a tag, so the order of calls is the format, and a change to the fields or their
// order has to be made in all four. The write benchmarks empty their target before each pass and
// the read benchmarks go back to the start, so a pass handles exactly one batch.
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
  // The comma operator runs its operands from left to right, so the fields are taken in the order
  // Write puts them.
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

// The yardstick: the same bytes written to a vector and read back from a
// span, each field inline, with the reader's end checks and the texts'
// null and empty forms kept. No streams, no virtual calls.
class PlainWriter {
 public:
  // Room for n bytes at the end, the storage doubling as it grows.
  uint8_t* Room(size_t n) {
    // len never exceeds buf.size(), so the subtraction cannot wrap. From empty, three requests of
    // 4 bytes give sizes 4, 8 and 16. The resize may move the storage, so a pointer from Room
    // holds only until the next call.
    if (buf.size() - len < n) buf.resize(std::max(buf.size() * 2, len + n));
    uint8_t* p = buf.data() + len;
    len += n;
    return p;
  }
  std::span<const uint8_t> Bytes() const { return {buf.data(), len}; }
  // Keeps the storage, so once the first batch has grown the buffer, later passes of the same size
  // write without allocating.
  void Clear() { len = 0; }

  // Low byte first whatever the host's byte order, since it shifts the value instead of copying
  // its memory: a uint16_t 0x1234 goes out as 34 12. Callers cast signed fields to the unsigned
  // type of the same width.
  template <class U>
  void Little(U v) {
    uint8_t* p = Room(sizeof(U));
    for (size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // Seven bits a byte, lowest group first, with 0x80 set on every byte but the last. 300 splits
  // into 0x2C and 2 and is written as AC 02; a full 64-bit value takes ten bytes.
  void VU(uint64_t v) {
    for (;;) {
      const auto group = static_cast<uint8_t>(v & 0x7F);
      v >>= 7;
      // Tested after the shift, so zero still writes one byte and the last group goes out without
      // the flag.
      if (v == 0) {
        *Room(1) = group;
        return;
      }
      *Room(1) = static_cast<uint8_t>(group | 0x80);
    }
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 3 becomes 6 and
  // -3 becomes 7, one byte each. The value is widened first because negating the smallest int32_t
  // would overflow in 32 bits.
  void VS32(int32_t v) {
    const int64_t w = v;
    VU(w >= 0 ? static_cast<uint64_t>(w) * 2 : 1 + static_cast<uint64_t>(-w) * 2);
  }
  // The format's texts are well-formed UTF-8, so the check stays.
  void Text(const Str& s) {
    // 0xFFFF in the length's place marks a null text, which keeps it apart from an empty one,
    // written as length 0 with no bytes after it.
    if (s.IsNull()) return Little<uint16_t>(0xFFFF);
    const std::string_view v = s.view();
    if (!IsValidUtf8(v)) throw std::runtime_error("not UTF-8");
    Little(static_cast<uint16_t>(v.size()));
    if (!v.empty()) std::memcpy(Room(v.size()), v.data(), v.size());
  }

 private:
  std::vector<uint8_t> buf;
  size_t len = 0;
};

class PlainReader {
 public:
  // Holds a view and owns nothing, so the buffer behind it must stay alive and unmoved while the
  // reader is used.
  explicit PlainReader(std::span<const uint8_t> in) : in(in) {}
  const uint8_t* Take(size_t n) {
    // pos never passes in.size(), so the subtraction cannot wrap, and a failed request throws
    // before pos moves.
    if (in.size() - pos < n) throw std::runtime_error("EOF of stream");
    const uint8_t* p = in.data() + pos;
    pos += n;
    return p;
  }
  template <class U>
  U Little() {
    const uint8_t* p = Take(sizeof(U));
    U v = 0;
    // Each byte is widened to U before the shift; left as a promoted int, the upper bytes of a
    // 64-bit value would be shifted by more than the int's width.
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
  }
  uint64_t VU() {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = *Take(1);
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      // Shifts run 0, 7 and so on to 63, so at most ten bytes are taken even if the last one still
      // has its flag set. This keeps the shift below 64.
      if ((b & 0x80) == 0 || shift >= 63) return v;
    }
  }
  int32_t VS32() {
    const uint64_t code = VU();
    const uint64_t m = code >> 1;
    // Undoes the writer's folding: code 7 gives m = 3 with the low bit set, hence -3. The negation
    // is done in unsigned arithmetic, which wraps by definition, so the smallest int32_t also
    // comes back.
    return static_cast<int32_t>((code & 1) != 0 ? 0 - m : m);
  }
  Str Text() {
    const auto n = Little<uint16_t>();
    // The null marker has to be checked before n is used as a length, or the reader would try to
    // take 65535 bytes.
    if (n == 0xFFFF) return Str();
    if (n == 0) return Str::Empty();
    const uint8_t* p = Take(n);
    std::string text(reinterpret_cast<const char*>(p), n);
    if (!IsValidUtf8(text)) throw std::runtime_error("not UTF-8");
    return Str(std::move(text));
  }
  std::span<const uint8_t> in;
  size_t pos = 0;
};

// Record 0 takes 109 bytes: 88 for the fixed-width fields and the two bools, 5 for the var-ints,
// and 8 for each text, being a two-byte length and six characters.
void WritePlain(const UnitReport& r, PlainWriter& o) {
  for (int32_t v : {r.id, r.templateId, r.force, r.level, r.hp, r.maxHp, r.mp, r.maxMp})
    o.Little(static_cast<uint32_t>(v));
  o.Little(r.state), o.Little(r.flags);
  o.Little(static_cast<uint16_t>(r.direction)), o.Little(static_cast<uint16_t>(r.speed));
  o.Little(static_cast<uint64_t>(r.serial)), o.Little(static_cast<uint64_t>(r.time));
  // bit_cast passes on the exact bit pattern, so no rounding or conversion can make the two forms
  // differ.
  for (float v : {r.x, r.y, r.z, r.angle, r.scale, r.attackRange}) o.Little(std::bit_cast<uint32_t>(v));
  o.Little(std::bit_cast<uint64_t>(r.damage));
  o.VU(r.killCount), o.VU(r.deathCount), o.VU(r.skillCount);
  o.VS32(r.deltaHp), o.VS32(r.deltaMp);
  o.Little(static_cast<uint8_t>(r.alive ? 1 : 0)), o.Little(static_cast<uint8_t>(r.player ? 1 : 0));
  o.Text(r.name), o.Text(r.title);
}

// Must mirror WritePlain call for call: one field read at another width would shift everything
// after it.
void ReadPlain(UnitReport& r, PlainReader& i) {
  const auto s32 = [&] { return static_cast<int32_t>(i.Little<uint32_t>()); };
  const auto f32 = [&] { return std::bit_cast<float>(i.Little<uint32_t>()); };
  r.id = s32(), r.templateId = s32(), r.force = s32(), r.level = s32();
  r.hp = s32(), r.maxHp = s32(), r.mp = s32(), r.maxMp = s32();
  r.state = i.Little<uint8_t>(), r.flags = i.Little<uint8_t>();
  r.direction = static_cast<int16_t>(i.Little<uint16_t>()), r.speed = static_cast<int16_t>(i.Little<uint16_t>());
  r.serial = static_cast<int64_t>(i.Little<uint64_t>()), r.time = static_cast<int64_t>(i.Little<uint64_t>());
  r.x = f32(), r.y = f32(), r.z = f32(), r.angle = f32(), r.scale = f32(), r.attackRange = f32();
  r.damage = std::bit_cast<double>(i.Little<uint64_t>());
  // VU returns 64 bits; the cast loses nothing here because the writer was given 32-bit counts.
  r.killCount = static_cast<uint32_t>(i.VU()), r.deathCount = static_cast<uint32_t>(i.VU()),
  r.skillCount = static_cast<uint32_t>(i.VU());
  r.deltaHp = i.VS32(), r.deltaMp = i.VS32();
  r.alive = i.Little<uint8_t>() != 0, r.player = i.Little<uint8_t>() != 0;
  r.name = i.Text(), r.title = i.Text();
}

// Every value follows from n alone, so all benchmarks work on identical records and the byte
// comparison can be repeated.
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
    // The var-int fields vary in length across the batch: skillCount takes one byte up to n = 42
    // (126) and two from n = 43 (129), while killCount stays below 40 and always takes one.
    r.killCount = static_cast<uint32_t>(n % 40), r.deathCount = 2,
    r.skillCount = static_cast<uint32_t>(n * 3);
    // deltaHp also moves from one byte to two, at n = 64, where -64 folds to 129. deltaMp runs
    // from -3 to 3 and so covers both signs in one byte.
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
    // Without this each pass would append to the last one and the stream would grow with the
    // iteration count.
    ms.SetLength(0);
    for (const auto& r : reports) r.Write(output);
    benchmark::DoNotOptimize(ms.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  // After the loop the stream holds one batch, so its length times the iterations is the total
  // written.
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
    // Rewinds to the first record; the batch was written once before timing, and a second pass
    // would otherwise start at its end.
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
    // Makes the compiler treat the copied memory as observed, so that it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_WriteRecordsPlain(benchmark::State& state) {
  const auto reports = Reports();
  PlainWriter o;
  for (auto _ : state) {
    o.Clear();
    for (const auto& r : reports) WritePlain(r, o);
    benchmark::DoNotOptimize(o.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(o.Bytes().size()));
}

void BM_ReadRecordsPlain(benchmark::State& state) {
  const auto reports = Reports();
  PlainWriter o;
  for (const auto& r : reports) WritePlain(r, o);
  UnitReport r;
  for (auto _ : state) {
    // A new reader starts at pos 0, which does the job that SetPosition(0) does for the stream.
    PlainReader i(o.Bytes());
    for (int32_t n = 0; n < kRecords; ++n) ReadPlain(r, i);
    benchmark::DoNotOptimize(r.id);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(o.Bytes().size()));
}

// Both forms timed in turn within each iteration, so the ratios (streams
// over plain; the target is at most 1.5) come from one run. Also checks
// that the two write the same bytes.
void BM_RecordStreamsOverPlain(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto reports = Reports();
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  InputStream input(&ms, nullptr);
  PlainWriter plain;
  UnitReport r;
  Clock::duration write{}, writePlain{}, read{}, readPlain{};
  for (auto _ : state) {
    // The rewinds and the reader's construction fall inside the timed spans, so each form pays for
    // its own setup. Both reads fill the same r, after both writes are done.
    auto t0 = Clock::now();
    ms.SetLength(0);
    for (const auto& x : reports) x.Write(output);
    auto t1 = Clock::now();
    plain.Clear();
    for (const auto& x : reports) WritePlain(x, plain);
    auto t2 = Clock::now();
    ms.SetPosition(0);
    for (int32_t n = 0; n < kRecords; ++n) r.Read(input);
    auto t3 = Clock::now();
    PlainReader in(plain.Bytes());
    for (int32_t n = 0; n < kRecords; ++n) ReadPlain(r, in);
    auto t4 = Clock::now();
    benchmark::DoNotOptimize(r.id);
    write += t1 - t0, writePlain += t2 - t1, read += t3 - t2, readPlain += t4 - t3;
  }
  const auto bytes = ms.Bytes();
  const auto plainBytes = plain.Bytes();
  // The four-iterator form also compares lengths, so a form that stops early fails too. What is
  // compared is the batch left by the last iteration.
  if (!std::equal(bytes.begin(), bytes.end(), plainBytes.begin(), plainBytes.end()))
    state.SkipWithError("the plain serializer writes other bytes");
  // Both counts are ticks of the same clock summed over the same iterations, so units cancel: 3 ms
  // over 2 ms gives 1.5.
  state.counters["write_ratio"] = static_cast<double>(write.count()) / static_cast<double>(writePlain.count());
  state.counters["read_ratio"] = static_cast<double>(read.count()) / static_cast<double>(readPlain.count());
}

BENCHMARK(BM_WriteRecords);
BENCHMARK(BM_ReadRecords);
BENCHMARK(BM_MemcpySameBytes);
BENCHMARK(BM_WriteRecordsPlain);
BENCHMARK(BM_ReadRecordsPlain);
BENCHMARK(BM_RecordStreamsOverPlain);

}  // namespace

BENCHMARK_MAIN();
