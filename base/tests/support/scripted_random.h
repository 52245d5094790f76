#pragma once

// ScriptedRandom: a random source for tests. It returns queued values in
// order and records every draw (which form, which arguments), so a test
// pins both the values a helper receives and the draws it makes. A draw on
// an empty queue, or an integer draw that meets a queued double (and the
// other way round), fails the running test and throws.
//
//   ScriptedRandom random;
//   random.QueueInts({2, 0}).QueueDoubles({0.25});
//   ... code under test ...
//   EXPECT_EQ(random.Calls(), (std::vector<RandomCall>{RandomCall::Range(0, 3), ...}));
//   EXPECT_EQ(random.Remaining(), 0u);

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/math/random.h"

namespace CommonLang::testing {

// One recorded draw.
struct RandomCall {
  enum class Form { Next, NextMax, NextRange, NextDouble };
  Form form = Form::Next;
  int32_t a = 0;  // maxValue, or minValue of a range
  int32_t b = 0;  // maxValue of a range

  static RandomCall Raw() { return {Form::Next, 0, 0}; }
  static RandomCall Max(int32_t maxValue) { return {Form::NextMax, maxValue, 0}; }
  static RandomCall Range(int32_t minValue, int32_t maxValue) {
    return {Form::NextRange, minValue, maxValue};
  }
  static RandomCall Double() { return {Form::NextDouble, 0, 0}; }

  friend bool operator==(const RandomCall&, const RandomCall&) = default;
  friend std::ostream& operator<<(std::ostream& os, const RandomCall& c) {
    switch (c.form) {
      case Form::Next:
        return os << "Next()";
      case Form::NextMax:
        return os << "Next(" << c.a << ")";
      case Form::NextRange:
        return os << "Next(" << c.a << ", " << c.b << ")";
      case Form::NextDouble:
        return os << "NextDouble()";
    }
    return os;
  }
};

class ScriptedRandom : public Random {
 public:
  ScriptedRandom() = default;

  ScriptedRandom& QueueInts(std::initializer_list<int32_t> values) {
    for (const int32_t v : values) mQueue.push_back({false, v, 0});
    return *this;
  }
  ScriptedRandom& QueueDoubles(std::initializer_list<double> values) {
    for (const double v : values) mQueue.push_back({true, 0, v});
    return *this;
  }

  int32_t Next() override {
    mCalls.push_back(RandomCall::Raw());
    return PopInt();
  }
  int32_t Next(int32_t maxValue) override {
    mCalls.push_back(RandomCall::Max(maxValue));
    return PopInt();
  }
  int32_t Next(int32_t minValue, int32_t maxValue) override {
    mCalls.push_back(RandomCall::Range(minValue, maxValue));
    return PopInt();
  }
  double NextDouble() override {
    mCalls.push_back(RandomCall::Double());
    const Entry e = Pop();
    if (!e.isDouble) Fail("NextDouble() met a queued integer");
    return e.d;
  }

  const std::vector<RandomCall>& Calls() const { return mCalls; }
  size_t Remaining() const { return mQueue.size(); }

 private:
  struct Entry {
    bool isDouble;
    int32_t i;
    double d;
  };

  [[noreturn]] void Fail(const std::string& what) {
    std::string message = "ScriptedRandom: " + what + " at draw " + std::to_string(mCalls.size());
    ADD_FAILURE() << message;
    throw std::logic_error(message);
  }
  Entry Pop() {
    if (mQueue.empty()) Fail("no queued value left");
    const Entry e = mQueue.front();
    mQueue.pop_front();
    return e;
  }
  int32_t PopInt() {
    const Entry e = Pop();
    if (e.isDouble) Fail("an integer draw met a queued double");
    return e.i;
  }

  std::deque<Entry> mQueue;
  std::vector<RandomCall> mCalls;
};

}  // namespace CommonLang::testing
