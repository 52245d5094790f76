// The data points: the controller's log lines, the numbered game points
// and the keyed points that become the SDK's role reports.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/game_data_point_ctrl.h"
#include "frame/game_sdk_pavo.h"
#include "frame/tests/sdk_test_kit.h"

namespace {

using Platform::Device::PublisherSdk;

// Adds two helpers to the shared SDK world: a bridge that is already logged in, and a flat text
// form of the role reports, so that a whole report can be compared as one string.
class GameDataPointTest : public SdkBridgeWorld {
 protected:
  // A bridge with the account "u1" logged in.
  std::shared_ptr<BaseGameSdk> LoggedIn() {
    std::shared_ptr<BaseGameSdk> sdk = SdkFactory::Create();
    sdk->OnSdkLogin(nullptr);
    Sdk().AnswerLogin(0, SdkTestUser("u1", "t1"));
    // The login writes log lines of its own. Dropping them here lets a test compare the captured
    // lines with exactly what its own call wrote.
    capture->Clear();
    return sdk;
  }
  // Turns each role report into "kind:fields", where the kind is the number of the enum value and
  // the eleven fields keep a fixed order. An EnterGame report for the logged-in account reads
  // "1:u1,7001,12,Aster,88,Nia,31,4,500,20,0", the last 0 being totalPaid.
  static std::vector<std::string> Reports() {
    std::vector<std::string> reports;
    for (const auto& [report, role] : Sdk().RoleReports()) {
      reports.push_back(std::to_string(static_cast<int>(report)) + ":" + role.channelUserId + "," +
                        role.gameUserId + "," + role.serverId + "," + role.serverName + "," +
                        role.roleId + "," + role.roleName + "," + role.level + "," +
                        role.vipLevel + "," + role.gold1 + "," + role.gold2 + "," +
                        role.totalPaid);
    }
    return reports;
  }
};

// Shared end of the log lines of points 1, 2 and 3. The same role values come back in their
// reports, so a change here needs the same change in the expected report text.
constexpr const char* kDataPointRoleTail =
    " channelUserId u1 gameUserId 7001 serverId 12 serverName Aster roleId 88 roleName Nia level "
    "31 vipLevel 4 gold1 500 gold2 20";
// The pay line takes serverOrderId and goodsCfgId from the first two values of the call, here
// 900001 and 301. The rest comes from the account and the installed role data, and unlike the role
// tail it has no vipLevel.
constexpr const char* kDataPointPayLine =
    "GamePoint  PlayerReadyPay   channelUserId u1 gameUserId 7001 serverId 12 serverName Aster "
    "roleId 88 roleName Nia level 31 time 2024/03/05 09:00:00 serverOrderId 900001 goodsCfgId 301 "
    "item_1994 500 item_1993 20";

TEST_F(GameDataPointTest, ControllerWritesOneLinePerPoint) {
  struct Row {
    const char* name;
    std::function<void(IGameDataPoint&)> raise;
    const char* line;
  };
  const Row rows[] = {
      {"load", [](IGameDataPoint& c) { c.OnLoad("Pavo"); }, "GameDataPoint: sdkChannel : Pavo"},
      {"run",
       [](IGameDataPoint& c) { c.OnRunApp("dev-1", "Linux 6", "Android", "M7", "Box", 8, 2400, 16384); },
       "GameDataPoint: [RunApp]( deviceId : dev-1 systemos : Linux 6 platform : Android "
       "devicemodel : M7 deviceName : Box processorCount : 8 processorFrequency : 2400 "
       "memorySize : 16384)"},
      {"version",
       [](IGameDataPoint& c) { c.OnUpdateGameVersion("dev-1", "1.2.0", "77", "Android"); },
       "GameDataPoint: [GameVersionUpdate]( deviceId : dev-1 gameVersion : 1.2.0 resVersion : 77 "
       "platform : Android)"},
      {"hot update",
       [](IGameDataPoint& c) { c.OnHotUpdateSuccess("dev-1", "1.2.0", "78", "Ios"); },
       "GameDataPoint: [HotUpdateSuccess]( deviceId : dev-1 gameVersion : 1.2.0 resVersion : 78 "
       "platform : Ios)"},
      {"first start",
       [](IGameDataPoint& c) {
         // None of the nine arguments reaches the log: the line is the method's name and two
         // spaces. The keyed point in the next row is similar, since it writes its key but leaves
         // out the map.
         c.OnFirstStartRunApp("dev-1", "Linux 6", "Android", "M7", "Box", 8, 2400, 16384, "1.0");
       },
       "OnFirstStartRunApp  "},
      {"keyed", [](IGameDataPoint& c) { c.OnClientGamePoint("EnterGame", {{"level", "3"}}); },
       "OnClientGamePoint  key = EnterGame"},
  };
  const std::shared_ptr<IGameDataPoint> ctrl = DataPointFactory::Create();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One controller serves all rows, so the lines of the row before must go before a single line
    // can be expected.
    capture->Clear();
    row.raise(*ctrl);
    EXPECT_EQ(capture->Lines(), (std::vector<std::string>{SdkLevel1(row.line)}));
  }
}

TEST_F(GameDataPointTest, NumberedPointsLogAndReportRoles) {
  struct Row {
    int32_t type;
    SdkValues values;
    std::vector<std::string> lines;  // after "Pavo  OnGamePoint<type>"
    const char* report;              // nullptr: none
  };
  // Types 1, 2 and 3 send reports 0, 1 and 2, while the others send none. Type 4 first writes its
  // values with no separator, so 900001, 301 and x become "0 = 9000011 = 3012 = x", where the
  // digit after a value is the next index. It then writes the same pay line as type 5, which needs
  // just the first two values.
  const Row rows[] = {
      {1, {}, {std::string("GamePoint  CreateActor  ") + kDataPointRoleTail}, "0"},
      {2, {}, {std::string("GamePoint   EnterGame  ") + kDataPointRoleTail}, "1"},
      {3, {}, {std::string("GamePoint  PlayerLvUp  ") + kDataPointRoleTail}, "2"},
      {4, {"900001", "301", "x"},
       {"GamePoint  PlayerReadyPay param 0 = 9000011 = 3012 = x", kDataPointPayLine}, nullptr},
      {5, {"900001", "301"}, {kDataPointPayLine}, nullptr},
      {6, {"3", "4"}, {}, nullptr},
      {10, {"3", "4"}, {}, nullptr},
      {11, {}, {}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    Sdk().Reset();
    std::shared_ptr<BaseGameSdk> sdk = LoggedIn();
    sdk->OnGamePoint(row.type, row.values);
    // The line with the point's number comes first for each type, even for 6, 10 and 11, which
    // write nothing after it.
    std::vector<std::string> expected = {SdkNotice("Pavo  OnGamePoint" + std::to_string(row.type))};
    for (const std::string& line : row.lines) expected.push_back(SdkNotice(line));
    EXPECT_EQ(capture->Lines(), expected);
    EXPECT_EQ(Reports(), row.report ? std::vector<std::string>{std::string(row.report) +
                                                               ":u1,7001,12,Aster,88,Nia,31,4,500,20,0"}
                                    : std::vector<std::string>{});
  }
}

TEST_F(GameDataPointTest, NumberedPointsAreRefusedWithoutTheirData) {
  struct Row {
    const char* name;
    int32_t type;
    SdkValues values;
    bool login;
    bool hooks;
  };
  // Each row takes away one thing the point needs: the account, the hooks, or the second of two
  // values. Types 5 and 6 are accepted with two values in the test above.
  const Row rows[] = {
      {"no account", 1, {}, false, true},
      {"no hooks", 2, {}, true, false},
      {"pay point, one value", 5, {"900001"}, true, true},
      {"area point, one value", 6, {"3"}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sdk().Reset();
    // The "no hooks" row removes the hooks, so they are put back for each row. Otherwise the rows
    // after it would be refused for the wrong reason.
    InstallDataHooks();
    std::shared_ptr<BaseGameSdk> sdk = row.login ? LoggedIn() : SdkFactory::Create();
    // The hooks go after the login, so that they are the one thing missing when the point is
    // raised.
    if (!row.hooks) ClearDataHooks();
    capture->Clear();
    sdk->OnGamePoint(row.type, row.values);
    const std::vector<std::string> lines = capture->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], SdkNotice("Pavo  OnGamePoint" + std::to_string(row.type)));
    // rfind with position 0 matches at the start of the line only, so this checks the prefix and
    // leaves the wording of the reason open.
    EXPECT_EQ(lines[1].rfind("Error: Pavo OnGamePoint refused: ", 0), 0u) << lines[1];
    EXPECT_TRUE(Reports().empty());
  }
}

TEST_F(GameDataPointTest, KeyedPointsReportTheMapsValues) {
  // The values differ from those of the account "u1", so a report built from anything but the map
  // would show.
  const SdkPointData full = {
      {"channelUserId", "c9"}, {"gameUserId", "g9"}, {"serverId", "s9"}, {"serverName", "n9"},
      {"roleId", "r9"},        {"roleName", "m9"},   {"level", "l9"},    {"vipLevel", "v9"},
      {"item_1994", "a9"},     {"item_1993", "b9"},
  };
  SdkPointData partial = full;
  // One missing key is enough to stop a report: the last row raises EnterGame with this map and
  // expects none.
  partial.erase("vipLevel");
  struct Row {
    const char* key;
    const SdkPointData* data;
    const char* report;
  };
  // The key picks the kind of report. OpenShop has a full map but belongs to no role report, so
  // nothing is sent.
  const Row rows[] = {
      {"CreateRole", &full, "0"},     {"EnterGame", &full, "1"},
      {"UpgradeRoleLv", &full, "2"},  {"OpenShop", &full, nullptr},
      {"EnterGame", &partial, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    Sdk().Reset();
    // No account and no hooks: a keyed point reads only its map.
    ClearDataHooks();
    std::shared_ptr<BaseGameSdk> sdk = SdkFactory::Create();
    capture->Clear();
    sdk->OnGameDataPoint(row.key, *row.data);
    EXPECT_EQ(Reports(), row.report ? std::vector<std::string>{std::string(row.report) +
                                                               ":c9,g9,s9,n9,r9,m9,l9,v9,a9,b9,0"}
                                    : std::vector<std::string>{});
    EXPECT_EQ(LinesWith("Notice").size(), 0u) << "nothing is logged";
  }
}

TEST_F(GameDataPointTest, PointsByNumberAndByKeyReachTheSameReport) {
  std::shared_ptr<BaseGameSdk> sdk = LoggedIn();
  // No values are needed here, as this point takes its role from the account and the hooks. The
  // keyed call below has to spell out the same ten values.
  sdk->OnGamePoint(BaseGameSdk::PointType_EnterGame, {});
  sdk->OnGameDataPoint("EnterGame", {{"channelUserId", "u1"}, {"gameUserId", "7001"},
                                     {"serverId", "12"}, {"serverName", "Aster"},
                                     {"roleId", "88"}, {"roleName", "Nia"}, {"level", "31"},
                                     {"vipLevel", "4"}, {"item_1994", "500"},
                                     {"item_1993", "20"}});
  ASSERT_EQ(Sdk().RoleReports().size(), 2u);
  // Compares the whole pairs, the kind of report and each role field, so the two routes may not
  // drift apart in any of them.
  EXPECT_EQ(Sdk().RoleReports()[0], Sdk().RoleReports()[1]);
  EXPECT_EQ(Sdk().RoleReports()[0].first, PublisherSdk::RoleReport::EnterGame);
}

}  // namespace
