// The road meets a fault of its servers and goes on: it reaches what a
// road without the fault reaches, reads back the same texts and the
// servers see the same requests (one digest), and the fault shows where
// it should.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/play/play_game_server.h"
#include "app/play/play_road.h"

namespace {

const tolvane::PlayMilestone* At(const tolvane::PlayResult& result, const std::string& name) {
  for (const tolvane::PlayMilestone& m : result.milestones)
    if (m.name == name) return &m;
  return nullptr;
}

struct PlayFaultCase {
  const char* name;
  tolvane::PlayFaults faults;
  // What the fault leaves to see on the road.
  std::function<void(const tolvane::PlayResult&)> shows;
};

TEST(PlayFaultsTest, TheRoadGoesOnThroughItsServersFaults) {
  const tolvane::PlayResult plain = tolvane::RunPlay({});
  ASSERT_EQ(plain.failed, "");
  const PlayFaultCase cases[] = {
      {"slow chat", {.slowChat = true},
       [](const tolvane::PlayResult& r) {
         // The send waits for the late answer before it counts as sent.
         const tolvane::PlayMilestone* back = At(r, "home_again");
         const tolvane::PlayMilestone* sent = At(r, "chat_sent");
         ASSERT_NE(back, nullptr);
         ASSERT_NE(sent, nullptr);
         EXPECT_GE(sent->wallMs - back->wallMs, static_cast<double>(tolvane::kPlaySlowChatMs));
       }},
  };
  for (const PlayFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    tolvane::PlayOptions options;
    options.faults = c.faults;
    const tolvane::PlayResult result = tolvane::RunPlay(options);
    EXPECT_EQ(result.failed, "");
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.milestones.size(), plain.milestones.size());
    EXPECT_EQ(result.digest, plain.digest);
    c.shows(result);
  }
}

}  // namespace
