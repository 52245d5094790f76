#include "map_data/map_basic_data.h"

using Vector2Int = Platform::Engine::Vector2Int;

const std::array<Vector2Int, 6> MapBasicData::OutSideGrids_6_Even{
    {{0, -1}, {0, 1}, {-1, -1}, {1, -1}, {1, 0}, {-1, 0}}};
const std::array<Vector2Int, 6> MapBasicData::OutSideGrids_6_Odd{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, 1}, {-1, 1}}};
const std::array<Vector2Int, 4> MapBasicData::OutSideGrids_4{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The tables are constants here, so there is nothing left to fill.
void MapBasicData::InitRouteGrids() {}

void MapBasicData::InitOutside() {
  const int32_t w = mapValue.width;
  if (mapValue.useStraggered) {
    OutsideGridIndex_6_Even = {-w, w, -w - 1, 1 - w, 1, -1};
    OutsideGridIndex_6_Odd = {-w, w, -1, 1, w + 1, w - 1};
    OutsideGridIndex_12_Even = {-w, w, -w - 1, 1 - w, 1, -1, 1 - 2 * w, 2, w + 1, w - 1, -2, -2 * w - 1};
    OutsideGridIndex_12_Odd = {-w, w, -1, 1, w + 1, w - 1, 1 - w, 2, 2 * w + 1, 2 * w - 1, -2, -w - 1};
    const Vector2Int pairs[6] = {{0, 3}, {3, 4}, {1, 4}, {1, 5}, {2, 5}, {0, 2}};
    for (int32_t i = 0; i < 12; ++i) Outside12_G.TryAdd(i, i < 6 ? 100 : 150);
    for (int32_t i = 0; i < 6; ++i) Outside12_CheckPoint.TryAdd(6 + i, pairs[i]);
  } else {
    OutsideGridIndex_4 = {-w, 1, w, -1};
    OutsideGridIndex_8 = {-w, 1 - w, 1, w + 1, w, w - 1, -1, -w - 1};
    OutsideGridIndex_16 = {-w, 1 - w, 1, w + 1, w, w - 1, -1, -w - 1,
                           1 - 2 * w, 2 - w, w + 2, 2 * w + 1, 2 * w - 1, w - 2, -w - 2, -2 * w - 1};
    for (int32_t i = 0; i < 16; ++i) {
      Outside16_G.TryAdd(i, i >= 8 ? 224 : (i % 2 == 0 ? 100 : 144));
      Outside16_CheckPoint.TryAdd(i, i < 8 ? Vector2Int{i, i} : Vector2Int{i - 8, (i - 7) % 8});
    }
  }
}
