// Fun's general helpers: colours, random numbers and bits.

#include <mutex>
#include <random>

#include "game_utils/fun.h"
#include "game_utils/list_int_pool.h"

namespace {

// Keeps the engine and its lock together, since std::mt19937 must not be used from two threads at
// once. It starts from std::random_device, so results differ between runs until SetRandomSeed is
// called.
struct FunHelpersRandom {
  std::mutex lock;
  std::mt19937 engine{std::random_device{}()};
};

// The static is built on first use, and the language makes that initialisation thread-safe.
FunHelpersRandom& FunHelpersSharedRandom() {
  static FunHelpersRandom shared;
  return shared;
}

// Uniform in [min, max) from the shared generator; min for an empty range.
int32_t FunHelpersDraw(int32_t min, int32_t max) {
  // Returns without touching the generator, so an empty range does not shift a seeded sequence. It
  // also keeps the distribution's rule that its lower bound is not above its upper one.
  if (max <= min) return min;
  FunHelpersRandom& r = FunHelpersSharedRandom();
  const std::lock_guard<std::mutex> hold(r.lock);
  // The distribution includes both ends, hence the minus 1: a range of 0 to 10 draws 0 to 9.
  std::uniform_int_distribution<int64_t> pick(min, static_cast<int64_t>(max) - 1);
  return static_cast<int32_t>(pick(r.engine));
}

int FunHelpersHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw CommonLang::FormatException("Could not find any recognizable digits.");
}

}  // namespace

// Looks the text up in gameColor first and parses only on a miss. "#FF8000" gives red 1, green
// 128/255 and blue 0, always with alpha 1. Digits after the first six are ignored.
Platform::Engine::Color Fun::GetColor(std::string_view text) {
  if (const auto found = gameColor.find(text); found != gameColor.end()) return found->second;
  const size_t start = (!text.empty() && text[0] == '#') ? 1 : 0;
  if (text.size() < start + 6) throw CommonLang::FormatException("Colour text is too short.");
  float channel[3];
  for (size_t i = 0; i < 3; ++i) {
    const size_t at = start + 2 * i;
    channel[i] = static_cast<float>(FunHelpersHexDigit(text[at]) * 16 + FunHelpersHexDigit(text[at + 1])) / 255.f;
  }
  const Platform::Engine::Color color{channel[0], channel[1], channel[2], 1.f};
  // Stored under the text exactly as given, so "FF8000" and "#FF8000" become two entries. Bad text
  // has thrown by now and is never stored.
  gameColor.emplace(std::string(text), color);
  return color;
}

void Fun::SetRandomSeed(uint32_t seed) {
  FunHelpersRandom& r = FunHelpersSharedRandom();
  const std::lock_guard<std::mutex> hold(r.lock);
  r.engine.seed(seed);
}

// Draws from 1 to n, both included. For n of 1 or less it returns 1 without drawing.
int32_t Fun::rand(int32_t n) { return n <= 1 ? 1 : static_cast<int32_t>(FunHelpersDraw(0, n) + 1); }

int32_t Fun::RandomNex(int32_t min, int32_t max) { return FunHelpersDraw(min, max); }

int32_t Fun::RandomRange(int32_t min, int32_t max) { return FunHelpersDraw(min, max); }

// Weights 2, 3 and 5 sum to 10 and a number from 1 to 10 is drawn: 1 and 2 pick index 0, 3 to 5
// pick index 1, 6 to 10 pick index 2. A zero weight among them is never picked. An empty list
// gives 0.
int32_t Fun::GetRandomByWeight(const std::vector<int32_t>& weights) {
  int64_t sum = 0;
  for (const int32_t w : weights) sum += w;
  if (sum <= 0) return 0;
  const int64_t r = rand(static_cast<int32_t>(sum));
  int64_t total = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    total += weights[i];
    if (total >= r) return static_cast<int32_t>(i);
  }
  return 0;
}

// The mask keeps the shift below the type's width, as a wider shift is undefined. Bit 64 therefore
// reads bit 0, and -1 reads bit 63.
bool Fun::BitULong(uint64_t value, int32_t bit) noexcept { return (value >> (static_cast<uint32_t>(bit) & 63u)) & 1u; }
bool Fun::BitLong(int64_t value, int32_t bit) noexcept { return BitULong(static_cast<uint64_t>(value), bit); }
bool Fun::BitUInt(uint32_t value, int32_t bit) noexcept { return (value >> (static_cast<uint32_t>(bit) & 31u)) & 1u; }
bool Fun::BitInt(int32_t value, int32_t bit) noexcept { return BitUInt(static_cast<uint32_t>(value), bit); }

uint64_t Fun::Bit(uint64_t value, int32_t bit) noexcept { return value | (uint64_t{1} << (static_cast<uint32_t>(bit) & 63u)); }
// The signed forms work through the unsigned ones, so setting the sign bit is an ordinary bit
// operation.
int64_t Fun::Bit(int64_t value, int32_t bit) noexcept {
  return static_cast<int64_t>(Bit(static_cast<uint64_t>(value), bit));
}
uint32_t Fun::Bit(uint32_t value, int32_t bit) noexcept { return value | (uint32_t{1} << (static_cast<uint32_t>(bit) & 31u)); }
int32_t Fun::Bit(int32_t value, int32_t bit) noexcept {
  return static_cast<int32_t>(Bit(static_cast<uint32_t>(value), bit));
}
int32_t Fun::IntBit(int32_t value, int32_t bit) noexcept { return Bit(value, bit); }
// Clears one bit and leaves the rest: removing bit 1 from 7 gives 5. A bit that is already clear
// changes nothing.
int32_t Fun::BitRemove(int32_t value, int32_t bit) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(value) & ~(uint32_t{1} << (static_cast<uint32_t>(bit) & 31u)));
}

// Lists the positions of the set bits, lowest first: 5 gives 0 and 2, and a negative value
// includes 31. The list comes from ListIntPool rather than being newly made here.
std::shared_ptr<CommonLang::List<int32_t>> Fun::ParseBitInt(int32_t value) {
  auto list = ListIntPool::Instance().Get();
  for (int32_t bit = 0; bit < 32; ++bit) {
    if (BitInt(value, bit)) list->Add(bit);
  }
  return list;
}

// Keeps empty parts: "a,,b" split at the comma gives "a", "" and "b". There is always at least one
// part, so an empty text gives one empty string.
std::vector<std::string> Fun::GetSplitStr(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string Fun::GetReplaceStr(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text would match at every position without moving forward, and the loop below
  // would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    // Continues after the match in the source text, so inserted text is not searched again:
    // replacing "aa" with "b" in "aaa" gives "ba".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}
