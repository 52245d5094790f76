#pragma once

// The step from the server's home records to the data store: the home
// info reply, the building pages and the worker list reply, as the script
// data layer hands them over on entry.
//
// Threading: main thread only.

#include <cstdint>
#include <span>

class PlayerHomeData;
namespace gamepb {
class HomeBuildingInfoS2C;
class HomeInfo;
class HomeWorkerInfoRep;
}  // namespace gamepb

// Keeps a copy of the info with its fishery, and takes level and
// prosperity from it.
void FillPlayerHomeInfo(PlayerHomeData& data, const gamepb::HomeInfo& info);

// Appends one record per building of the page (an id already present
// keeps its first record).
void FillPlayerHomeBuildings(PlayerHomeData& data, const gamepb::HomeBuildingInfoS2C& page);

// Appends `num` worker records per entry, uids counting up from
// `firstUid` in list order; an entry whose count is negative or above
// kMaxWorkersPerEntry is logged and skipped. Each building's workerList
// names the synthesis rows of its staff: the first free record of that
// row is bound to it, at the work point of its place in the list. Returns
// the records made.
inline constexpr int32_t kMaxWorkersPerEntry = 1000;
int32_t FillPlayerHomeWorkers(PlayerHomeData& data, const gamepb::HomeWorkerInfoRep& reply,
                              std::span<const gamepb::HomeBuildingInfoS2C> pages,
                              int64_t firstUid = 1);
