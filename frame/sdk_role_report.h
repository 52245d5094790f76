#pragma once

// SdkRoleReport: the role record that the bridge hands to the publisher's
// SDK with a payment or a role report, and the log lines made from it.
//
// Threading: main thread only (the data hooks are the script layer's).

#include <optional>
#include <string>
#include <string_view>

#include "frame/base_game_sdk.h"
#include "platform/device/publisher_sdk.h"

using SdkRoleRecord = Platform::Device::PublisherSdk::RoleRecord;

class SdkRoleReport {
 public:
  // The record from live data: the account, the account port, and the
  // hooks DataTools::PlayerInfo, PlayerLv, GetItemCount (1994, 1993) and
  // ConfigToolsHooks::GetVipLv (0 while unset); total paid "0". Throws
  // CommonLang::InvalidOperationException without an account or one of
  // the DataTools hooks.
  static SdkRoleRecord FromLiveData(const SdkAccountInfo* account);
  // The record from a keyed point's values; none when one of the ten keys
  // is missing.
  static std::optional<SdkRoleRecord> FromPointData(const SdkPointData& data);
  // `prefix` followed by " channelUserId " and its value, and so on up to
  // " gold2 ".
  static std::string RoleLine(std::string_view prefix, const SdkRoleRecord& role);
  // "GamePoint  PlayerReadyPay  " with the role's first seven values, the
  // server time, the order and goods ids and the two item counts.
  static std::string PayLine(const SdkRoleRecord& role, std::string_view serverOrderId,
                             std::string_view goodsCfgId);
};
