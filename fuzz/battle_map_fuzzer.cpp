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
  const int32_t limit = cells < 0 || cells > 256 ? 256 : cells;
  volatile uint32_t sink = 0;
  auto mix = [&](int32_t v) { sink = sink ^ static_cast<uint32_t>(v); };
  for (int32_t i = -1; i <= limit; ++i) {
    mix(map->GetLayerValue(BattleMapData::BlockLayer, i));
    mix(map->CenterLogicMapGrid(i));
    mix(map->IndexOfInMapGrid(i));
    const auto pos = map->ToLogicPosStruct(i);
    mix(map->ToLogicGridIndex(pos.x, pos.y));
    mix(map->ToMapGridIndex(pos.x, pos.y));
    mix(map->ToLogicPosition(i) == nullptr ? 0 : 1);
  }
  return 0;
}
