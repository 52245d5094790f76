/*
 * Steps a coroutine by hand with MoveNext and Current, and to its end with RunToEnd, while a
 * shared log records which parts of the bodies have run. The log is held by reference, so it must
 * outlive the routines.
 */
#include "base/lang/routine.h"

#include <gtest/gtest.h>

#include <string>

namespace CommonLang {
namespace {

CoRoutine Inner(std::string& log) {
  log += "i1";
  co_yield 1;
  log += "i2";
}

CoRoutine Outer(std::string& log, bool fail) {
  log += "o1";
  co_yield 0;
  co_yield Inner(log);
  if (fail) throw InvalidOperationException("broken");
  log += "o2";
}

TEST(RoutineTest, StepsRunToYieldPointsAndNestedRoutinesRunFirst) {
  std::string log;
  CoRoutine outer = Outer(log, false);
  EXPECT_EQ(log, "");  // starts suspended
  ASSERT_TRUE(outer.MoveNext());
  EXPECT_EQ(log, "o1");
  EXPECT_EQ(outer.Current().nested, nullptr);
  ASSERT_TRUE(outer.MoveNext());
  ASSERT_NE(outer.Current().nested, nullptr);
  EXPECT_EQ(RunToEnd(*outer.Current().nested), 1);
  EXPECT_EQ(log, "o1i1i2");
  EXPECT_FALSE(outer.MoveNext());
  EXPECT_EQ(log, "o1i1i2o2");
  // Asking again after the end is allowed and stays false; the log shows that the body ran once.
  EXPECT_FALSE(outer.MoveNext());
  EXPECT_THROW(outer.Reset(), NotSupportedException);
}

TEST(RoutineTest, FailureReachesTheDriverAndEndsTheRoutine) {
  std::string log;
  CoRoutine outer = Outer(log, true);
  EXPECT_THROW(RunToEnd(outer), InvalidOperationException);
  EXPECT_FALSE(outer.MoveNext());
}

}  // namespace
}  // namespace CommonLang
