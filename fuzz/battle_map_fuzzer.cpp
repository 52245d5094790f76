// Feeds arbitrary bytes to the battle map decoder and, when they decode,
// walks the decoded map's queries over its cells.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/lang/exceptions.h"
#include "battle_rules/maps/battle_map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using HalvoMapBattle::BattleMapData;
  const auto map = BattleMapData::Create(std::span<const uint8_t>(data, size));
  if (map == nullptr) return 0;
  try {
    map->InitView();
  } catch (const CommonLang::KeyNotFoundException&) {
    return 0;
  }
  const int32_t cells = map->TotalCells();
  const int32_t limit = cells < 0 || cells > 4096 ? 4096 : cells;
  volatile int32_t sink = 0;
  for (int32_t i = -1; i <= limit; ++i) {
    sink = sink + map->GetLayerValue(BattleMapData::BlockLayer, i) + map->CenterLogicMapGrid(i) +
           map->IndexOfInMapGrid(i);
    const auto pos = map->ToLogicPosStruct(i);
    sink = sink + map->ToLogicGridIndex(pos.x, pos.y) + map->ToMapGridIndex(pos.x, pos.y);
  }
  return 0;
}
