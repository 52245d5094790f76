// A verdict naming a battle the client never fought, ahead of the verdict
// on the stage's battle, leaves the road as it was: the client says it
// has no such battle and answers only the battle it fought, with the
// shown battle's digest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/play/play_game_server.h"
#include "app/play/play_road.h"

namespace {

int32_t CountRequests(const tolvane::PlayResult& result, const std::string& request) {
  int32_t n = 0;
  for (const tolvane::PlayMilestone& m : result.milestones)
    n += static_cast<int32_t>(std::count(m.requests.begin(), m.requests.end(), request));
  return n;
}

TEST(PlayBattleTest, AVerdictOnAnUnknownBattleIsNotAnsweredAndTheRoadGoesOn) {
  tolvane::PlayOptions options;
  options.faults.unknownBattle = true;
  const tolvane::PlayResult faulted = tolvane::RunPlay(options);
  ASSERT_EQ(faulted.failed, "");
  EXPECT_TRUE(faulted.errors.empty());
  ASSERT_FALSE(faulted.milestones.empty());
  const auto verified = std::find_if(faulted.milestones.begin(), faulted.milestones.end(),
                                     [](const tolvane::PlayMilestone& m) { return m.name == "battle_verified"; });
  ASSERT_NE(verified, faulted.milestones.end());
  EXPECT_EQ(CountRequests(faulted, "game CliBattleSimulateReq"), 1);
  const std::string unknown = "battle: no battle fought under verify id " + std::to_string(tolvane::kPlayUnknownVerifyUid);
  EXPECT_TRUE(std::any_of(faulted.script.begin(), faulted.script.end(),
                          [&unknown](const std::string& line) { return line.find(unknown) != std::string::npos; }));

  const tolvane::PlayResult plain = tolvane::RunPlay({});
  ASSERT_EQ(plain.failed, "");
  EXPECT_FALSE(faulted.battleDigest.empty());
  EXPECT_EQ(faulted.battleDigest, plain.battleDigest);
}

}  // namespace
