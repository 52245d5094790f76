#pragma once

// ChoiceMapItemType: the kinds of tappable map items, as an item reports
// them through IChoiceMapItem::ItemType. The home map's tap handling tells
// items apart by these values, so every kind has a value of its own.

#include <cstdint>

struct ChoiceMapItemType {
  static constexpr int32_t HomeBuilding = 1;
  static constexpr int32_t HomeWorker = 2;
  static constexpr int32_t HomeFishingSpot = 3;
  static constexpr int32_t HomeRewardBox = 4;
  // Not shared with HomeRewardBox: a bonfire tap is not a reward-box tap.
  static constexpr int32_t HomeGuideBonfire = 5;
  static constexpr int32_t StageTeam = 101;
};
