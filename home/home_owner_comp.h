#pragma once

// HomeOwnerComp: who owns the home. PlayerHome makes it on first read,
// outside its component list, so a map reset leaves it as it was.

#include <cstdint>
#include <string>
#include <string_view>

#include "map/map_component.h"

class PlayerHome;

class HomeOwnerComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeOwnerComp";

  explicit HomeOwnerComp(BaseMap& map);

  MapCompType GetMapCompType() const override { return MapCompType::HomeOwnerComp; }
  void Init() override {}
  void Reset() override {}

  void Set(int64_t id) noexcept { playerId = id; }
  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }

  int64_t playerId = 0;
  std::string playerName;
  int64_t unionId = 0;
  std::string unionName;

 private:
  PlayerHome* playerHome = nullptr;
};
