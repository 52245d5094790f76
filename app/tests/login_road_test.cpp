// The login road end to end against the in-process directory, login and
// game servers: a new player created on the newest server and an existing
// player entering the other, each to a 100 % load, the server clock set
// and no token in any log line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/game_account.h"
#include "app/start/login_road.h"
#include "game_utils/loom.h"
#include "platform/engine/engine_log.h"

namespace {

TEST(LoginRoadTest, BothRoadsEnterWithTheClockSetAndNoTokenLogged) {
  struct Case {
    int32_t server;
    bool created;
    int64_t playerId;
  };
  for (const Case c : {Case{0, true, 920077}, Case{2, false, 920001}}) {
    SCOPED_TRACE(c.server);
    Loom::ResetForTests();  // each road runs its own engine
    tolvane::LoginRoadOptions options;
    options.server = c.server;
    const tolvane::LoginRoadResult r = tolvane::RunLoginDemo(options);
    EXPECT_TRUE(r.entered);
    EXPECT_EQ(r.created, c.created);
    EXPECT_EQ(r.server, c.server == 0 ? 3 : c.server);
    EXPECT_EQ(r.playerId, c.playerId);
    EXPECT_EQ(r.progress, (std::vector<int32_t>{15, 30, 47, 64, 81, 100}));
    EXPECT_EQ(r.notices, 3);
    EXPECT_EQ(r.unread, 2);
    EXPECT_EQ(r.tokenLines, 0);
    // About an hour ahead: the demo server's time is fixed when the road
    // reaches the game server, so the frames until the entry's reply and
    // the clock's 100 ms come off it (the exact sum is the account's test).
    EXPECT_GE(r.clockOffsetMs, 3'600'000 - 10'000);
    EXPECT_LE(r.clockOffsetMs, 3'600'000);
    // The road puts the login state back.
    EXPECT_TRUE(GameAccount::gameToken.IsNull());
  }
}

// A directory server that refuses the connection is passed over: its
// failed post is logged, the next server of the list answers.
TEST(LoginRoadTest, ARefusedDirectoryServerIsPassedOver) {
  Loom::ResetForTests();
  tolvane::LoginRoadOptions options;
  options.refusedDirectory = true;
  Platform::Engine::LogCapture log;
  const tolvane::LoginRoadResult r = tolvane::RunLoginDemo(options);
  EXPECT_TRUE(r.entered);
  int32_t refused = 0;
  for (const auto& entry : log.Entries())
    refused += entry.type == Platform::Engine::LogType::Error &&
               entry.text.find("Cannot connect to destination host") != std::string::npos;
  EXPECT_EQ(refused, 1);
}

}  // namespace
