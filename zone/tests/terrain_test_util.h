#pragma once

// Small terrains written as ASCII rows for the space tests: row `by` is the
// string at index by, column `bx` its character; '.' is value 0 and any
// other character stands for its own code.

#include <cstdint>
#include <string>
#include <vector>

#include "zone/data/zone_info.h"

namespace CommonAI::Zone::testing {

inline Ref<ZoneInfo> TerrainOf(const std::vector<std::string>& rows, int32_t cellW = 10, int32_t cellH = 10) {
  const int32_t ycount = static_cast<int32_t>(rows.size());
  const int32_t xcount = ycount == 0 ? 0 : static_cast<int32_t>(rows[0].size());
  auto info = CommonLang::New<ZoneInfo>(xcount, ycount, cellW, cellH);
  for (int32_t by = 0; by < ycount; ++by)
    for (int32_t bx = 0; bx < xcount; ++bx) {
      const char c = rows[static_cast<size_t>(by)][static_cast<size_t>(bx)];
      info->mTerrainMatrix->At(bx, by) = c == '.' ? 0 : c;
    }
  return info;
}

}  // namespace CommonAI::Zone::testing
