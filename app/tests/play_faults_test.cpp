// The road meets a fault of its servers and goes on: it reaches what a
// road without the fault reaches, reads back the same texts and the
// servers see the same requests (one digest), and the fault shows where
// it should.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/play/play_game_server.h"
#include "app/play/play_road.h"

namespace {

const tolvane::PlayMilestone* At(const tolvane::PlayResult& result, const std::string& name) {
  for (const tolvane::PlayMilestone& m : result.milestones)
    if (m.name == name) return &m;
  return nullptr;
}

std::vector<std::string> Names(const tolvane::PlayResult& result) {
  std::vector<std::string> names;
  for (const tolvane::PlayMilestone& m : result.milestones) names.push_back(m.name);
  return names;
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

// The resource server's first answer for the changed bundle is damaged
// (its digest tells): the client refuses it, the player taps retry, the
// second download is whole and the road goes on to its end.
TEST(PlayFaultsTest, ACorruptBundleIsRefusedAndFetchedAgain) {
  tolvane::PlayOptions options;
  options.faults.corruptBundle = true;
  const tolvane::PlayResult result = tolvane::RunPlay(options);
  EXPECT_EQ(result.failed, "");
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(Names(result), tolvane::PlayRoadMilestones());
  const tolvane::PlayMilestone* updated = At(result, "updated");
  ASSERT_NE(updated, nullptr);
  const auto& asked = updated->requests;
  const std::string bundle = "dir-get /cdn/1.0.0/android/AB/bundle/road_update";
  EXPECT_EQ(std::count(asked.begin(), asked.end(), bundle), 2);
  EXPECT_NE(updated->detail.find("bundles 1.0.0 -> 1.0.1"), std::string::npos) << updated->detail;
  // The size prompt, the failed download's retry, and the size prompt of
  // the check the retry starts over.
  EXPECT_NE(updated->detail.find("3 dialog(s) answered"), std::string::npos) << updated->detail;
  ASSERT_EQ(result.faultErrors.size(), 1u);
  EXPECT_NE(result.faultErrors[0].find("'road_update' does not match its size"), std::string::npos);
}

// The game server ends the connection while the player is home: the
// client's reconnect and reload bring the player back into the game and
// the home, with the building where the server has it, and enter the
// stage behind it; the road goes on to its end on the new connection and
// the client quits with both connections closed.
void ExpectCameBackToTheHome(const tolvane::PlayResult& result, const tolvane::PlayResult& plain) {
  EXPECT_EQ(result.failed, "");
  EXPECT_TRUE(result.errors.empty());
  std::vector<std::string> expected = tolvane::PlayRoadMilestones();
  expected.insert(std::find(expected.begin(), expected.end(), "building_moved") + 1, "home_reloaded");
  EXPECT_EQ(Names(result), expected);
  const tolvane::PlayMilestone* reloaded = At(result, "home_reloaded");
  ASSERT_NE(reloaded, nullptr);
  // The second connection enters again and asks for the home anew.
  const auto& asked = reloaded->requests;
  EXPECT_NE(std::find(asked.begin(), asked.end(), "game #2"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "game EnterQXGameReq"), asked.end());
  EXPECT_EQ(result.connections, 2);
  EXPECT_EQ(result.closedConnections, 2);
  EXPECT_EQ(result.threadsAfter, result.threadsBefore);
  // The stage and the battle after the reload read back what they read on
  // a road that kept its connection: the fog as the server has it, the
  // same battle.
  for (const char* name : {"stage_entered", "stage_walked", "battle_result", "mail_collected"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(At(result, name), nullptr);
    ASSERT_NE(At(plain, name), nullptr);
    EXPECT_EQ(At(result, name)->detail, At(plain, name)->detail);
  }
  EXPECT_EQ(result.battleDigest, plain.battleDigest);
}

TEST(PlayFaultsTest, AConnectionLostInTheHomeComesBackToTheHome) {
  const tolvane::PlayResult plain = tolvane::RunPlay({});
  // The player comes to the stage while the reload still enters it behind
  // the home, or long after that entry is over.
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "late" : "at once");
    tolvane::PlayOptions options;
    options.faults.dropInHome = true;
    options.faults.lateAfterDrop = late;
    const tolvane::PlayResult result = tolvane::RunPlay(options);
    ExpectCameBackToTheHome(result, plain);
  }
}

}  // namespace
