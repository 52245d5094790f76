/*
 * Checks the order, token and re-entrancy rules of HandlerList by letting handlers append to a
 * local vector or counter and comparing that record with the expected one. Handlers go in through
 * Add, run through Invoke or ForEach, and leave by the token that Add returned.
 */
#include "zone/instance/handler_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CommonAI::Zone::Instance {
namespace {

using Notice = std::function<void(int)>;
using Question = std::function<bool(int)>;

TEST(HandlerListTest, CallsInSubscriptionOrderAndRemovesByToken) {
  HandlerList<Notice> list;
  std::vector<std::string> calls;
  const auto a = list.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  const auto b = list.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  list.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  // A null handler gets the no-token value and is not stored, so the count stays at three.
  EXPECT_EQ(list.Add(nullptr), HandlerList<Notice>::kNoToken);
  EXPECT_EQ(list.Count(), 3);

  list.Invoke(1);
  EXPECT_TRUE(list.Remove(b));
  EXPECT_FALSE(list.Remove(b));  // a stale token removes nothing
  list.Invoke(2);
  EXPECT_TRUE(list.Remove(a));
  list.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "c3"}));

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  list.Invoke(4);  // nothing to call
  EXPECT_EQ(calls.size(), 6u);
}

TEST(HandlerListTest, ARaiseSeesTheHandlersOfItsStart) {
  HandlerList<Notice> list;
  std::vector<std::string> calls;
  // Declared before the first handler, which captures it by reference; the real token is assigned
  // before the first raise reads it.
  HandlerList<Notice>::Token second = HandlerList<Notice>::kNoToken;
  list.Add([&](int v) {
    calls.push_back("first" + std::to_string(v));
    if (v == 1) {
      list.Remove(second);  // still called in this raise
      list.Add([&](int w) { calls.push_back("added" + std::to_string(w)); });
    }
  });
  second = list.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });

  list.Invoke(1);
  list.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "first2", "added2"}));
}

TEST(HandlerListTest, ForEachAsksEveryHandler) {
  HandlerList<Question> list;
  int asked = 0;
  list.Add([&](int) {
    ++asked;
    return false;
  });
  list.Add([&](int) {
    ++asked;
    return true;
  });
  bool all = true;
  // q(0) stands left of && so that it runs even when the running result is already false. Swapped,
  // the first false would short-circuit the second call and asked would stop at 1.
  list.ForEach([&](const Question& q) { all = q(0) && all; });
  EXPECT_FALSE(all);
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
