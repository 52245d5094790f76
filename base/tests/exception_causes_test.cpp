// An error's text with its causes: a wrapped script error keeps the
// script's own words.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

std::exception_ptr Caught(const std::function<void()>& raise) {
  try {
    raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(ExceptionCausesTest, TheTextNamesEveryCauseOnceInOrder) {
  const auto script = Caught([] { throw std::runtime_error("x.lua:3: step limit"); });
  const auto middle = Caught([&] { throw InvalidOperationException("hit failed", script); });
  const auto outer = Caught([&] { throw NullReferenceException("skill 7 failed", middle); });
  EXPECT_EQ(ErrorTextWithCauses(outer), "skill 7 failed: hit failed: x.lua:3: step limit");

  // A cause already quoted by its wrapper is not repeated.
  const auto quoted = Caught([&] { throw IOException("load: x.lua:3: step limit", script); });
  EXPECT_EQ(ErrorTextWithCauses(quoted), "load: x.lua:3: step limit");

  EXPECT_EQ(ErrorTextWithCauses(Caught([] { throw 7; })), "an error of unknown kind");
  EXPECT_EQ(ErrorTextWithCauses(std::logic_error("plain")), "plain");
}

}  // namespace
}  // namespace CommonLang
