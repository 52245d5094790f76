#pragma once

// HomeMapRewardBoxComp: the home's reward boxes: unopened boxes by id and
// by cell (the first box on a cell keeps the cell), the boxes being opened
// and their timers on the map tick. A box blocks its cell from placement
// until it has opened. Boxes that come without a cell are placed by a
// fixed cycle of placement kinds: next to a building of area kind 1 or 2,
// or by a fishing point (3).
//
// The three handlers are unset unless someone listens; the view learns of
// boxes its own way.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/containers/hash_map.h"
#include "home/home_reward_box.h"
#include "map/map_component.h"

class PlayerHome;
class RewardData;

// One handler slot of HomeMapRewardBoxComp; the tag tells the slots apart.
template <int Slot>
struct HomeRewardBoxHandler {
  std::function<void(const std::shared_ptr<HomeRewardBox>&)> fn;
};

class HomeMapRewardBoxComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeMapRewardBoxComp";
  static constexpr std::array<int32_t, 8> kConstConfigAreaList = {1, 2, 3, 1, 2, 1, 2, 3};
  static constexpr int32_t kAreaFishing = 3;
  using BoxRef = std::shared_ptr<HomeRewardBox>;
  using OnAppendRewardBox = HomeRewardBoxHandler<0>;
  using OnStartOpenRewardBox = HomeRewardBoxHandler<1>;
  using OnFinishedOpenRewardBox = HomeRewardBoxHandler<2>;

  explicit HomeMapRewardBoxComp(BaseMap& map);

  MapCompType GetMapCompType() const override { return MapCompType::HomeRewardBoxComp; }
  void Init() override {}
  // The opening timers.
  void Update(int64_t currentTime, int32_t frame) override;
  // Frees the cells of every box and forgets the unopened ones; boxes
  // being opened stay and still finish on later ticks.
  void Reset() override;

  // A handler with no function clears its slot.
  void AddListener(OnAppendRewardBox handler) { onAppendRewardBox = std::move(handler.fn); }
  void AddListener(OnStartOpenRewardBox handler) { onStartOpenRewardBox = std::move(handler.fn); }
  void AddListener(OnFinishedOpenRewardBox handler) { onFinishedOpenRewardBox = std::move(handler.fn); }
  void ClearAllListeners();

  // A known id is ignored; else files the box and blocks its cell.
  void AppendRewardBox(const BoxRef& boxData);
  // Finds a cell, then appends the box. After one full cycle of placement
  // kinds without a cell the box is dropped with a log line.
  void AppendRandomPosRewardBox(const BoxRef& rewardBox);
  // Starts opening an unopened box at the home's time; nothing for any
  // other id.
  void OpenRewardBox(int64_t boxId, std::vector<std::shared_ptr<RewardData>> rewards);

  // Null also while the cell's box is opening.
  BoxRef GetNotOpenBoxByMapGrid(int32_t mapGrid) const;
  BoxRef GetNotOpenBoxById(int64_t boxId) const;
  // The id filed under the cell (also while it opens), or 0.
  int64_t GetNotOpenBoxIdInMapGrid(int32_t mapGrid) const;
  bool NotOpenBoxInMapGrid(int32_t mapGrid) const { return posAllBoxs.ContainsKey(mapGrid); }

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  // In filing order (the maps' slot order).
  const CommonLang::HashMap<int64_t, BoxRef>& AllRewardBoxs() const noexcept { return allRewardBoxs; }
  const CommonLang::HashMap<int64_t, BoxRef>& AllOpeningBoxs() const noexcept { return allOpeningBoxs; }
  int32_t OfflineConfigIndex() const noexcept { return offlineConfigIndex; }

 private:
  void BlockCell(int32_t mapGrid, bool block);
  int32_t FindCellOfKind(int32_t kind);

  PlayerHome* playerHome = nullptr;
  CommonLang::HashMap<int64_t, BoxRef> allRewardBoxs;
  CommonLang::HashMap<int32_t, int64_t> posAllBoxs;
  CommonLang::HashMap<int64_t, BoxRef> allOpeningBoxs;
  std::function<void(const BoxRef&)> onAppendRewardBox;
  std::function<void(const BoxRef&)> onStartOpenRewardBox;
  std::function<void(const BoxRef&)> onFinishedOpenRewardBox;
  int32_t offlineConfigIndex = 0;
};
