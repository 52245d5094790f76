// Feeds arbitrary bytes to the battle map decoder and, when they decode,
// walks the decoded map's queries over its cells. The decoder's only
// refusal is MapDataException (null from Create); anything else escaping
// is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/lang/exceptions.h"
#include "battle_rules/maps/battle_map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using HalvoMapBattle::BattleMapData;
  const std::span<const uint8_t> bytes(data, size);
  const auto map = BattleMapData::Create(bytes);
  bool refused = false;
  try {
    (void)BattleMapData::Decode(bytes);
  } catch (const HalvoMapBattle::MapDataException&) {
    refused = true;
  }
  if (refused != (map == nullptr)) std::abort();  // both forms agree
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
  float ox = 0.0f;
  float oy = 0.0f;
  for (int32_t i = -1; i <= limit; ++i) {
    mix(map->GetLayerValue(BattleMapData::BlockLayer, i));
    mix(map->CenterLogicMapGrid(i));
    mix(map->IndexOfInMapGrid(i));
    mix(map->LTLogicInMapGrid(i));
    mix(map->LogicDistance(i, map->CenterLogicMapGrid(i)));
    const auto pos = map->ToLogicPosStruct(i);
    mix(map->ToLogicGridIndex(pos.x, pos.y));
    mix(map->ToMapGridIndex(pos.x, pos.y));
    mix(map->ToLogicPosition(i) == nullptr ? 0 : 1);
    const auto at = map->ToMapPosition(i);
    mix(map->ToMapGridIndex(at->x, at->y));
    mix(map->LineMapGridIntersect(0.0f, 0.0f, at->x, at->y, i, ox, oy) ? 1 : 0);
  }
  return 0;
}
