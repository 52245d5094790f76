#pragma once

// CountingRandom: a random source that forwards every draw to a source
// (the reference generator with a seed, or a ScriptedRandom) and records
// the draw with its result, so a test pins how many draws a rule makes,
// in which form, and what it got. Replaying(draws) plays recorded results
// back in order (failing the test on a draw of another form or one too
// many, as ScriptedRandom does).
//
//   auto random = CommonLang::New<CountingRandom>(7);
//   zone.UseRandom(random);
//   ... code under test ...
//   EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Max(100)}));

#include <cstdint>
#include <ostream>
#include <vector>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "base/tests/support/scripted_random.h"

namespace CommonLang::testing {

// One recorded draw and what it returned (`value` for the integer forms,
// `real` for NextDouble).
struct RandomDraw {
  RandomCall call;
  int32_t value = 0;
  double real = 0;

  friend bool operator==(const RandomDraw&, const RandomDraw&) = default;
  friend std::ostream& operator<<(std::ostream& os, const RandomDraw& d) {
    os << d.call << " = ";
    return d.call.form == RandomCall::Form::NextDouble ? os << d.real : os << d.value;
  }
};

class CountingRandom : public Random {
 public:
  // Draws from the reference generator seeded with `seed`.
  explicit CountingRandom(int32_t seed = 7) : mSource(New<Random>(seed)) {}
  // Draws from `source`.
  explicit CountingRandom(Ref<Random> source) : mSource(std::move(source)) {}

  // A source that hands back the results of `draws` in order.
  static Ref<CountingRandom> Replaying(const std::vector<RandomDraw>& draws) {
    auto scripted = New<ScriptedRandom>();
    for (const RandomDraw& d : draws) {
      if (d.call.form == RandomCall::Form::NextDouble)
        scripted->QueueDoubles({d.real});
      else
        scripted->QueueInts({d.value});
    }
    return New<CountingRandom>(scripted);
  }

  int32_t Next() override { return Record(RandomCall::Raw(), mSource->Next()); }
  int32_t Next(int32_t maxValue) override {
    return Record(RandomCall::Max(maxValue), mSource->Next(maxValue));
  }
  int32_t Next(int32_t minValue, int32_t maxValue) override {
    return Record(RandomCall::Range(minValue, maxValue), mSource->Next(minValue, maxValue));
  }
  double NextDouble() override {
    const double r = mSource->NextDouble();
    mDraws.push_back({RandomCall::Double(), 0, r});
    return r;
  }

  const std::vector<RandomDraw>& Draws() const { return mDraws; }
  // The draws without their results.
  std::vector<RandomCall> Calls() const {
    std::vector<RandomCall> ret;
    for (const RandomDraw& d : mDraws) ret.push_back(d.call);
    return ret;
  }
  size_t Count() const { return mDraws.size(); }
  void Clear() { mDraws.clear(); }

 private:
  int32_t Record(RandomCall call, int32_t value) {
    mDraws.push_back({call, value, 0});
    return value;
  }

  Ref<Random> mSource;
  std::vector<RandomDraw> mDraws;
};

}  // namespace CommonLang::testing
