#pragma once

// A 10 x 10 plain logic map with its random seeded, for the unit tests,
// and helpers that make and step units on it.

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "map/base_map_unit.h"
#include "map/tests/test_map.h"
#include "map/unit_location_comp.h"
#include "map/unit_status.h"
#include "map/unit_status_comp.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"

class UnitMapFixture : public ::testing::Test {
 protected:
  UnitMapFixture() {
    mMap.SetMapBasicData(MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(10, 10).Build()));
    mMap.InitMap();
  }

  template <class T = BaseMapUnit>
  std::shared_ptr<T> MakeUnit(int64_t id = 1, int32_t cell = 0) {
    auto unit = BaseMapUnit::Create<T>(id, mMap);
    unit->Location()->SetLocation(cell, 0);
    return unit;
  }

  // One map step at `time` for `unit`.
  void Step(BaseMapUnit& unit, int64_t time) {
    mMap.InitCurrentTimeMS(time);
    unit.Update(time, ++mFrame);
  }

  static UnitStatusEnum StatusOf(const BaseMapUnit& unit) { return unit.Status()->StatusType(); }
  const MapBasicData& Data() const { return *mMap.GetMapBasicData(); }

  MapLogicTesting::TestMap mMap;
  int32_t mFrame = 0;
};
