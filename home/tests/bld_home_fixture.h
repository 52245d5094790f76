#pragma once

// A home over an ASCII grid for the building tests. Cells: '.' land (area
// and building layer 1), '#' blocked land, ',' beach (both layers 3), '~'
// sea (area 2, no building layer), 'x' land outside the building layer.
// Events of the home are kept in `events` once Deliver() runs.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "home/tests/bld_fake_home_config.h"
#include "map/base_map_event.h"
#include "map/map_event_dispatch.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace BldTesting {

using Rows = std::vector<std::string>;

// Upgrade rows of home_config.json.
constexpr int32_t kGoldLv1 = 101, kGoldLv2 = 102, kGoldTop = 103, kFarm = 201, kKitchen = 301, kFishGround = 401,
                  kPond = 501, kSmithy = 601, kDecor = 701, kConsoleOrder = 801, kSkin = 901, kNoBaseRow = 999;

inline int32_t BldWord(char c) {
  int32_t block = 0, area = 1, building = 1;
  switch (c) {
    case '#': block = 1; break;
    case ',': area = 3; building = 3; break;
    case '~': area = 2; building = 0; break;
    case 'x': building = 0; break;
    default: break;
  }
  return block | (area << 2) | (building << 4);
}

inline std::shared_ptr<MapBasicData> BldGrid(const Rows& rows) {
  const auto height = static_cast<int32_t>(rows.size());
  const auto width = static_cast<int32_t>(rows.front().size());
  MapTesting::BasicBlockBuilder builder(width, height);
  builder.Layer("BlockLayer", 0, 3).Layer("AreaLayer", 2, 3).Layer("BuildingLayer", 4, 3);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c)
      builder.Word(c + r * width, BldWord(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
  return MapBasicData::LoadSync(builder.Build(), "PlayerStage");
}

// `width` x `height` of land.
inline Rows BldLand(int32_t width, int32_t height) { return Rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')); }

class BldHome {
 public:
  explicit BldHome(const Rows& rows, int64_t nowMs = 1'000'000) {
    FakeHomeConfig::Install();
    HomeMapBlockComp::ResetStaticsForTests();
    home.SetMapBasicData(BldGrid(rows));
    home.InitMap();
    home.InitMapComp();
    home.InitCurrentTimeMS(nowMs);
    home.SetMapEventDispatch([this](const std::shared_ptr<BaseMapEvent>& e) { events.push_back(e); });
    home.ReStartDispatchMapEvent();
  }
  ~BldHome() { HomeMapBlockComp::ResetStaticsForTests(); }

  void Deliver() { home.GetMapEventDispatch()->DispatchEvents(std::numeric_limits<int64_t>::max()); }

  template <class E>
  std::vector<std::shared_ptr<E>> EventsOf() {
    Deliver();
    std::vector<std::shared_ptr<E>> found;
    for (const auto& e : events)
      if (auto typed = std::dynamic_pointer_cast<E>(e)) found.push_back(typed);
    return found;
  }

  PlayerHome home;
  std::vector<std::shared_ptr<BaseMapEvent>> events;
};

}  // namespace BldTesting
