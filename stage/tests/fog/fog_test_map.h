#pragma once

// The stage map the fog and cloud tests lay onto the texels: 100 x 100
// cells, half tile 2 x 1, so x runs from -198 (cell 0, 99) to 198 (cell
// 99, 0) and y from -198 (cell 99, 99) to 0 (cell 0, 0). Staggered, so a
// shifted position would show on odd columns.

#include <memory>

#include "map_data/map_basic_data.h"

inline std::shared_ptr<MapBasicData> FogTestMap() {
  auto map = std::make_shared<MapBasicData>();
  map->mapValue.width = 100;
  map->mapValue.height = 100;
  map->mapValue.useStraggered = true;
  map->viewTiledHW = 2;
  map->viewTiledHH = 1;
  return map;
}
