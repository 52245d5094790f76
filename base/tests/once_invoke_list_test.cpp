#include "base/containers/once_invoke_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CommonLang {
namespace {

struct TestUnit {
  std::string name;
  bool enabled = true;
};

struct TestRegion {
  std::vector<std::string> log;
};

// Shaped like a zone region's one-shot listener: one handler set, done
// once fired or once its unit is gone.
struct TestOnceEvent {
  using Handler = std::function<void(TestRegion&, TestUnit&)>;
  TestUnit* unit = nullptr;
  Handler enter_handler;
  Handler leave_handler;
  bool done = false;

  bool IsDone() const { return done || !unit->enabled; }
  void Invoke(TestRegion& region) {
    if (enter_handler) enter_handler(region, *unit);
    if (leave_handler) leave_handler(region, *unit);
    enter_handler = nullptr;
    leave_handler = nullptr;
    done = true;
  }
};

static_assert(IOnceInvoke<TestOnceEvent>);
static_assert(!IOnceInvoke<int>);

class OnceInvokeListTest : public ::testing::Test {
 protected:
  // Appends a listener for `unit` that logs `tag` when it fires.
  void Listen(TestUnit& unit, const std::string& tag, TestOnceEvent::Handler extra = nullptr) {
    list.Add(TestOnceEvent{&unit,
                           [tag, extra](TestRegion& r, TestUnit& u) {
                             r.log.push_back(tag + ":" + u.name);
                             if (extra) extra(r, u);
                           },
                           nullptr});
  }
  // Fires the listeners of `unit`, as a region does when it enters.
  void Enter(TestUnit& unit) {
    list.Invoke([&](TestOnceEvent& e) {
      if (e.unit == &unit) e.Invoke(region);
    });
  }
  // Returns the tags of the entries, in order, by offering them all.
  std::vector<std::string> Units() {
    std::vector<std::string> out;
    list.Invoke([&](TestOnceEvent& e) { out.push_back(e.unit->name); });
    return out;
  }

  OnceInvokeList<TestOnceEvent> list;
  TestRegion region;
  TestUnit u1{"u1"}, u2{"u2"}, u3{"u3"};
};

TEST_F(OnceInvokeListTest, EmptyListDoesNotCallCallback) {
  int calls = 0;
  list.Invoke([&](TestOnceEvent&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST_F(OnceInvokeListTest, FiredEntriesGoOthersStayInOrder) {
  Listen(u1, "a");
  Listen(u2, "b");
  Listen(u1, "c");
  Listen(u3, "d");
  Enter(u1);
  EXPECT_EQ(region.log, (std::vector<std::string>{"a:u1", "c:u1"}));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Units(), (std::vector<std::string>{"u2", "u3"}));
  Enter(u1);  // nothing left for u1
  EXPECT_EQ(region.log.size(), 2u);
}

TEST_F(OnceInvokeListTest, EntryOfDisabledUnitGoesWithoutFiring) {
  Listen(u1, "a");
  Listen(u2, "b");
  u2.enabled = false;
  Enter(u3);
  EXPECT_TRUE(region.log.empty());
  EXPECT_EQ(Units(), (std::vector<std::string>{"u1"}));
}

TEST_F(OnceInvokeListTest, EntryAddedDuringInvokeIsOfferedNextTime) {
  // Enough additions to make the storage grow while the entry that adds
  // them is still being invoked.
  Listen(u1, "a", [&](TestRegion&, TestUnit& u) {
    for (int i = 0; i < 200; ++i) Listen(u, "late");
  });
  Enter(u1);
  EXPECT_EQ(region.log, (std::vector<std::string>{"a:u1"}));
  EXPECT_EQ(list.Count(), 200);
  Enter(u1);
  EXPECT_EQ(region.log.size(), 201u);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(OnceInvokeListTest, FailingCallbackKeepsEveryEntry) {
  Listen(u1, "a");
  Listen(u2, "b");
  Listen(u3, "c");
  std::vector<std::string> offered;
  EXPECT_THROW(list.Invoke([&](TestOnceEvent& e) {
    offered.push_back(e.unit->name);
    if (e.unit == &u1) e.Invoke(region);
    if (e.unit == &u2) throw std::runtime_error("boom");
  }),
               std::runtime_error);
  EXPECT_EQ(offered, (std::vector<std::string>{"u1", "u2"}));
  EXPECT_EQ(list.Count(), 3);  // u1's entry is done but stays until the next call
  EXPECT_EQ(Units(), (std::vector<std::string>{"u1", "u2", "u3"}));
  EXPECT_EQ(list.Count(), 2);
}

// A handler that clears the list ends the offering; the entry it runs in
// stays alive until the call is over.
TEST_F(OnceInvokeListTest, HandlerClearingListEndsTheCall) {
  Listen(u1, "a", [&](TestRegion&, TestUnit&) { list.Clear(); });
  Listen(u1, "b");
  Enter(u1);
  EXPECT_EQ(region.log, (std::vector<std::string>{"a:u1"}));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(OnceInvokeListTest, EntryAddedAfterClearInCallbackIsKept) {
  Listen(u1, "a", [&](TestRegion&, TestUnit& u) {
    list.Clear();
    Listen(u, "fresh");
  });
  Listen(u2, "b");
  Enter(u1);
  EXPECT_EQ(region.log, (std::vector<std::string>{"a:u1"}));
  ASSERT_EQ(list.Count(), 1);
  Enter(u1);
  EXPECT_EQ(region.log, (std::vector<std::string>{"a:u1", "fresh:u1"}));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(OnceInvokeListTest, NestedInvokeLeavesRemovalToOutermostCall) {
  Listen(u1, "a", [&](TestRegion&, TestUnit&) { Enter(u2); });
  Listen(u2, "b");
  Listen(u3, "c");
  Enter(u1);
  EXPECT_EQ(region.log, (std::vector<std::string>{"a:u1", "b:u2"}));
  EXPECT_EQ(Units(), (std::vector<std::string>{"u3"}));
}

TEST_F(OnceInvokeListTest, ClearEmptiesTheList) {
  Listen(u1, "a");
  Listen(u2, "b");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(Units().empty());
}

}  // namespace
}  // namespace CommonLang
