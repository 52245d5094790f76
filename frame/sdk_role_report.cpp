/*
 * Turns one player's role into an SdkRoleRecord and a record into a log line. A record is filled
 * from live game data or from a keyed point's values; both ways leave every field as text and
 * totalPaid as "0". The two line builders write into a borrowed pool builder: a prefix, the shared
 * head fields, then the fields of their own kind.
 */
#include "frame/sdk_role_report.h"

#include <array>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/ports/account_port.h"
#include "frame/sdk_text_internal.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

// The same ids are spelled out in the keys "item_1994" and "item_1993" below, so the constants and
// those texts have to change together.
constexpr int32_t kRoleGold1Item = 1994;
constexpr int32_t kRoleGold2Item = 1993;

// Each part brings its own leading space, so "level" with "12" adds " level 12" and no separator
// is left at the end.
void RoleReportAppendField(std::string& line, std::string_view name, const std::string& value) {
  line += ' ';
  line += name;
  line += ' ';
  line += value;
}

// The fields that the role line and the pay line share, in their order.
void RoleReportAppendHead(std::string& line, const SdkRoleRecord& role) {
  RoleReportAppendField(line, "channelUserId", role.channelUserId);
  RoleReportAppendField(line, "gameUserId", role.gameUserId);
  RoleReportAppendField(line, "serverId", role.serverId);
  RoleReportAppendField(line, "serverName", role.serverName);
  RoleReportAppendField(line, "roleId", role.roleId);
  RoleReportAppendField(line, "roleName", role.roleName);
  RoleReportAppendField(line, "level", role.level);
}

}  // namespace

SdkRoleRecord SdkRoleReport::FromLiveData(const SdkAccountInfo* account) {
  if (account == nullptr) throw CommonLang::InvalidOperationException("no current SDK account");
  const std::shared_ptr<IAccountPort> accounts = AccountPort::Get();
  const std::shared_ptr<const gamepb::UserInfo> player = DataTools::PlayerInfo();
  SdkRoleRecord role;
  role.channelUserId = account->sdkAccountId;
  role.gameUserId = std::to_string(accounts->AccountID());
  // Read once, so that the id and the name in the record belong to the same server.
  const int32_t serverId = accounts->ServerID();
  role.serverId = std::to_string(serverId);
  role.serverName = accounts->GetServerName(serverId);
  role.roleId = std::to_string(player->playerid());
  role.roleName = player->nick();
  role.level = std::to_string(DataTools::PlayerLv());
  role.vipLevel = std::to_string(ConfigToolsHooks::GetVipLv());
  role.gold1 = std::to_string(DataTools::GetItemCount(kRoleGold1Item));
  role.gold2 = std::to_string(DataTools::GetItemCount(kRoleGold2Item));
  role.totalPaid = "0";
  return role;
}

std::optional<SdkRoleRecord> SdkRoleReport::FromPointData(const SdkPointData& data) {
  SdkRoleRecord role;
  // The pointers lead into the local record, so the loop fills it in place.
  const std::array<std::pair<const char*, std::string*>, 10> fields = {{
      {"channelUserId", &role.channelUserId},
      {"gameUserId", &role.gameUserId},
      {"serverId", &role.serverId},
      {"serverName", &role.serverName},
      {"roleId", &role.roleId},
      {"roleName", &role.roleName},
      {"level", &role.level},
      {"vipLevel", &role.vipLevel},
      {"item_1994", &role.gold1},
      {"item_1993", &role.gold2},
  }};
  for (const auto& [key, field] : fields) {
    const auto found = data.find(key);
    // The first missing key ends the search and drops the partly filled record; keys outside the
    // table are ignored.
    if (found == data.end()) return std::nullopt;
    *field = found->second;
  }
  role.totalPaid = "0";
  return role;
}

std::string SdkRoleReport::RoleLine(std::string_view prefix, const SdkRoleRecord& role) {
  const SdkPooledText line;
  *line += prefix;
  RoleReportAppendHead(*line, role);
  RoleReportAppendField(*line, "vipLevel", role.vipLevel);
  RoleReportAppendField(*line, "gold1", role.gold1);
  RoleReportAppendField(*line, "gold2", role.gold2);
  // Returns a copy, made before the destructor of `line` gives the builder back to the pool.
  return *line;
}

std::string SdkRoleReport::PayLine(const SdkRoleRecord& role, std::string_view serverOrderId,
                                   std::string_view goodsCfgId) {
  const SdkPooledText line;
  *line += "GamePoint  PlayerReadyPay  ";
  RoleReportAppendHead(*line, role);
  RoleReportAppendField(*line, "time", TimeHelper::GetDateTime(TimeHelper::ServerTime() / 1000));
  RoleReportAppendField(*line, "serverOrderId", std::string(serverOrderId));
  RoleReportAppendField(*line, "goodsCfgId", std::string(goodsCfgId));
  // These are the values that RoleLine labels gold1 and gold2.
  RoleReportAppendField(*line, "item_1994", role.gold1);
  RoleReportAppendField(*line, "item_1993", role.gold2);
  return *line;
}
