// Masking a chat message against a large censored-word table: 20,000
// words, half Chinese, half Latin, and 100-character messages that mix
// both. The masking runs on the main thread when an input ends, so a
// message should take well under a millisecond. The yardstick does the
// least any masking must: the text to 16-bit units and back, and one
// lookup of the first letters per character. An iteration masks 64
// messages; items are characters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "base/lang/utf.h"
#include "config/censore_word_tools.h"
#include "config/config_censor_word_tools.h"
#include "config/local_tables.h"

namespace {

// A fixed generator, so every run masks the same texts.
class CensorBenchRandom {
 public:
  uint32_t Next(uint32_t bound) {
    mState = mState * 1664525u + 1013904223u;
    return (mState >> 8) % bound;
  }

 private:
  uint32_t mState = 12345;
};

std::string CensorBenchCjk(CensorBenchRandom& random) {
  std::string text;
  // A common block of 500 characters, so words share first letters.
  CommonLang::AppendUtf8(text, 0x4E00 + random.Next(500));
  return text;
}

std::string CensorBenchLatin(CensorBenchRandom& random) { return std::string(1, static_cast<char>('a' + random.Next(26))); }

std::string CensorBenchWord(CensorBenchRandom& random, bool cjk) {
  std::string word;
  const uint32_t length = cjk ? 2 + random.Next(3) : 3 + random.Next(5);
  for (uint32_t i = 0; i < length; ++i) word += cjk ? CensorBenchCjk(random) : CensorBenchLatin(random);
  return word;
}

struct CensorBenchWorld {
  std::vector<CommonLang::Str> texts;
  int64_t characters = 0;
};

const CensorBenchWorld& CensorBenchSetUp() {
  static const CensorBenchWorld world = [] {
    CensorBenchRandom random;
    std::vector<std::string> words;
    LocalTables::Clear();
    CensoreWordTools::allConsoreChars.clear();
    for (int32_t id = 1; id <= 20000; ++id) {
      auto row = std::make_shared<CensorWordsConfig>();
      row->ID = id;
      words.push_back(CensorBenchWord(random, id % 2 == 0));
      row->CensorWords = words.back();
      LocalTables::censorWordsList->Add(row);
    }
    CensoreWordTools::InitAllConsoreWords();
    CensorBenchWorld w;
    for (int t = 0; t < 64; ++t) {
      std::string text;
      int32_t units = 0;
      while (units < 100) {
        std::string part;
        const uint32_t pick = random.Next(10);
        if (pick == 0) {
          part = words[random.Next(static_cast<uint32_t>(words.size()))];  // a censored word
        } else if (pick < 3) {
          part = " ";
        } else {
          part = random.Next(2) == 0 ? CensorBenchCjk(random) : CensorBenchLatin(random);
        }
        units += CommonLang::Utf16Length(part);
        text += part;
      }
      w.characters += CommonLang::Utf16Length(text);
      w.texts.emplace_back(std::move(text));
    }
    return w;
  }();
  return world;
}

void BM_CensorMask(benchmark::State& state) {
  const CensorBenchWorld& world = CensorBenchSetUp();
  int64_t masked = 0;
  for (auto _ : state) {
    for (const CommonLang::Str& text : world.texts) {
      ConfigCensorWordTools::FormatCensorWord(text, [&masked](const CommonLang::Str& out) {
        masked += ConfigCensorWordTools::CheckCensorWord(out) ? 1 : 0;
        benchmark::DoNotOptimize(out.size());
      });
    }
  }
  state.counters["messages_masked"] = static_cast<double>(masked) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(world.characters * state.iterations());  // characters
}
BENCHMARK(BM_CensorMask);

void BM_CensorMaskYardstick(benchmark::State& state) {
  const CensorBenchWorld& world = CensorBenchSetUp();
  for (auto _ : state) {
    for (const CommonLang::Str& text : world.texts) {
      std::u16string chars = text.ToUtf16();
      int32_t found = 0;
      for (const char16_t c : chars) found += CensoreWordTools::allConsoreChars.count(c) != 0 ? 1 : 0;
      benchmark::DoNotOptimize(found);
      benchmark::DoNotOptimize(CommonLang::Str::FromUtf16(chars).size());
    }
  }
  state.SetItemsProcessed(world.characters * state.iterations());  // characters
}
BENCHMARK(BM_CensorMaskYardstick);

}  // namespace

BENCHMARK_MAIN();
