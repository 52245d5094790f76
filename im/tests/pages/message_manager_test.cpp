// The synchronous pager: where it differs from the event-raising loader
// (callbacks, the top flag counted on the whole list, added messages).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/tests/pages/pages_fixture.h"

namespace im_pages_testing {
namespace {

class MessageManagerTest : public PagesTest {
 protected:
  MessageManager& manager = MessageManager::getInstance();
  std::vector<int32_t> calls;
  MessageManager::LoadCallback Record() {
    return [this](int32_t index) { calls.push_back(index); };
  }
};

TEST_F(MessageManagerTest, LoadsAnswerThroughTheCallback) {
  struct Case {
    const char* name;
    int stored;
    int target;  // -1: newest
    int64_t time;
    std::vector<int32_t> calls;
    int listed;
  };
  const Case cases[] = {
      {"newest answers 0", 40, -1, 0, {0}, 30},
      {"newest of an empty session answers 0 too", 0, -1, 0, {0}, 0},
      {"located answers the position", 50, 30, TimeOf(30), {19}, 20},
      {"a location that misses calls nothing", 50, 5, TimeOf(20), {}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    const std::string session = std::string("m") + std::to_string(c.stored) + "-" + std::to_string(c.target);
    Seed(session, 0, c.stored - 1);
    manager.LoadSessionMessage(session, Record(), c.target < 0 ? Str() : Str(IdOf(session, c.target)), c.time);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(manager.Messages()->Count(), c.listed);
    EXPECT_EQ(manager.CurrentSessionID.str(), session);
    EXPECT_FALSE(manager.IsLoading());
  }
  EXPECT_TRUE(world->Events().empty());  // callbacks, never events
}

TEST_F(MessageManagerTest, PreviousPartCountsTheTopOnTheWholeList) {
  Seed("s", 0, 39);
  manager.LoadSessionMessage("s", Record());
  manager.loadPreviousPart(Record());
  EXPECT_EQ(calls, (std::vector<int32_t>{0, 30}));  // the list's count before the page
  EXPECT_EQ(Ids(manager.Messages()), Range("s", 39, 0));
  // A page of 10, but 40 listed: the top stays open (the async loader closes it).
  EXPECT_FALSE(manager.IsTop());
  manager.loadPreviousPart(Record());  // no rows: no call
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_FALSE(manager.IsLoading());
}

TEST_F(MessageManagerTest, NextPartOnlyInLocationModeAndPutsThePageFirst) {
  Seed("s", 0, 54);
  manager.LoadSessionMessage("s", Record());
  manager.loadNextPart();  // newest mode: ignored
  EXPECT_EQ(Ids(manager.Messages()), Range("s", 54, 25));
  manager.LoadSessionMessage("s", Record(), IdOf("s", 0), TimeOf(0));
  manager.loadNextPart();
  EXPECT_EQ(Ids(manager.Messages()), Range("s", 54, 0));
  EXPECT_TRUE(manager.IsEnd());
  auto later = Msg("s", 80);
  db->SaveOrUpdateMessage(later);
  manager.loadNextPart();  // at the end: ignored
  EXPECT_EQ(manager.Messages()->Count(), 55);
  EXPECT_FALSE(manager.IsLoading());
}

TEST_F(MessageManagerTest, AddMessageStoresAndUpdatesOnlyTheCurrentSession) {
  Seed("s", 0, 4);
  manager.LoadSessionMessage("s", Record());
  auto changed = Msg("s", 2);
  changed->content = "edited";
  manager.AddMessage(changed);
  auto fresh = Msg("s", 9);
  manager.AddMessage(fresh);
  auto other = Msg("t", 1);
  manager.AddMessage(other);

  EXPECT_EQ(Ids(manager.Messages()), (std::vector<std::string>{"s-009", "s-004", "s-003", "s-002", "s-001", "s-000"}));
  ASSERT_NE(manager.GetMessage("s", "s-002"), nullptr);
  EXPECT_EQ(manager.GetMessage("s", "s-002")->content, "edited");
  EXPECT_EQ(manager.GetMessage("t", "t-001"), nullptr);  // not the current session
  EXPECT_EQ(db->GetMessage("s-002")->content, "edited");
  EXPECT_NE(db->GetMessage("t-001"), nullptr);
}

}  // namespace
}  // namespace im_pages_testing
