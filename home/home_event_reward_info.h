#pragma once

// HomeEventRewardInfo: what a claimed home event gave.

#include <cstdint>

#include "account/reward_data.h"

class HomeEventRewardInfo {
 public:
  int64_t EventId = 0;
  RewardData::RewardList RewardList = RewardData::CreateRewardDataList();
};
