// The bundled battle on a loopback battle server, mirrored over a real
// connection by the network battle client, directly and through the proxy
// frame: the server's outcome is the report run's, and every mirrored unit
// ends with its server unit's HP.

#include <gtest/gtest.h>

#include "app/cli/battle_run.h"
#include "app/cli/battle_server_run.h"
#include "app/tests/support/bundled_battle_suite.h"

namespace tolvane {
namespace {

class BattleServerRunTest : public testing::BundledBattleSuite<::testing::Test> {};

TEST_F(BattleServerRunTest, TheMirroredBattleHasTheReportRunsOutcome) {
  BattleRunOptions options;
  options.seed = 7;
  const BattleOutcome report = RunBattle(*data, options);
  ASSERT_NE(report.result, "failed") << report.error;
  for (const bool proxy : {false, true}) {
    SCOPED_TRACE(proxy ? "proxy" : "direct");
    const BattleServerOutcome r = RunBattleOnServer(*data, options, proxy);
    EXPECT_EQ(r.clientError, "");
    EXPECT_EQ(r.battle.result, report.result) << r.battle.error;
    EXPECT_EQ(r.battle.frames, report.frames);
    EXPECT_EQ(r.battle.homeHP, report.homeHP);
    EXPECT_EQ(r.battle.visitHP, report.visitHP);
    EXPECT_EQ(r.battle.digest, report.digest);
    EXPECT_GT(r.mirroredUnits, 0);
    EXPECT_EQ(r.mirrorMismatches, 0);
    EXPECT_GE(r.pings, 1);
    EXPECT_GE(r.sentPackages, 2);  // the room entry and a ping
    EXPECT_GT(r.receivedPackages, r.events);  // the events, the entry answer and the pongs

    CommandOutput out(true);
    EXPECT_EQ(ReportBattleOnServer(r, options, out), 0) << out.FailReason();
    EXPECT_EQ(out.Json()["proxy"], proxy);
    EXPECT_EQ(out.Json()["frames"], report.frames);
    EXPECT_TRUE(out.Json()["packages"].contains("sent"));
  }
}

}  // namespace
}  // namespace tolvane
