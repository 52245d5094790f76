// Two loaders page on workers while the main thread keeps storing
// messages: nothing crashes, and every event's list is whole and of its
// own session. Meant for the thread sanitizer as much as for the plain
// build.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "im/tests/pages/pages_fixture.h"

namespace im_pages_testing {
namespace {

constexpr int kSeeded = 300;
constexpr int kStores = 1000;

// The message number of an id "a-123"; -1 for an id of another session.
int NumberIn(const std::string& session, const std::string& id) {
  if (id.rfind(session + "-", 0) != 0) return -1;
  return std::stoi(id.substr(session.size() + 1));
}

class SessionPagesConcurrencyTest : public PagesTest {
 protected:
  void Check(const std::vector<PageEvent>& events) {
    for (const PageEvent& e : events) {
      ASSERT_TRUE(e.type == 101 || e.type == 500 || e.type == 501) << e.type;
      ASSERT_TRUE(e.sessionId == "a" || e.sessionId == "b") << e.sessionId;
      ++seen[e.sessionId + std::to_string(e.type)];
      int last = 1 << 30;
      std::set<std::string> unique(e.ids.begin(), e.ids.end());
      EXPECT_EQ(unique.size(), e.ids.size()) << "a message twice in one event";
      for (const std::string& id : e.ids) {
        const int number = NumberIn(e.sessionId, id);
        ASSERT_GE(number, 0) << id << " in an event of " << e.sessionId;
        EXPECT_LT(number, last) << "not newest first";  // numbers rise with time
        last = number;
      }
    }
  }
  std::map<std::string, int> seen;
};

TEST_F(SessionPagesConcurrencyTest, TwoLoadersPageWhileTheMainThreadStores) {
  Seed("a", 0, kSeeded - 1);
  Seed("b", 0, kSeeded - 1);
  auto left = SessionMessages::Create("left");
  auto right = SessionMessages::Create("right");
  left->loadSessionMessages("a", Str(), 0);
  right->loadSessionMessages("b", IdOf("b", 150), TimeOf(150));

  for (int i = 0; i < kStores; ++i) {
    const std::string session = i % 2 == 0 ? "a" : "b";
    db->SaveOrUpdateMessage(Msg(session, kSeeded + i / 2));
    if (i % 5 == 0) {
      left->prviousPage("a");
      right->nextPage("b");
      right->prviousPage("b");
    }
    if (i % 250 == 249) {
      left->loadSessionMessages("a", IdOf("a", 100 + i / 10), TimeOf(100 + i / 10));
      right->loadSessionMessages("b", Str(), 0);
    }
    if (i % 50 == 0) Check(Delivered());
  }
  Check(Settle());

  for (const char* key : {"a101", "b101", "a500", "b500"}) EXPECT_GT(seen[key], 0) << key;
  for (const auto& [loader, session] : {std::pair{left, "a"}, std::pair{right, "b"}}) {
    for (const std::string& id : Ids(loader->Messages())) EXPECT_GE(NumberIn(session, id), 0) << id;
    EXPECT_FALSE(loader->IsLoading());
  }
}

}  // namespace
}  // namespace im_pages_testing
