// Feeds text to the ASCII path map reader ('.' open, '#' blocked). A map it
// accepts is rectangular and within its limits; a small one is then
// searched corner to corner, as `tolvane path` would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "app/cli/path_command.h"
#include "fuzz/fuzz_support.h"
#include "zone/data/zone_info.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using CommonAI::Zone::ZoneInfo;
  using CommonAI::Zone::Helper::AstarManhattan;
  using CommonAI::Zone::Helper::ZoneManhattanMap;
  std::vector<std::string> rows;
  try {
    rows = tolvane::ParseAsciiMap(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (rows.empty() || rows.size() > static_cast<size_t>(tolvane::kMaxMapCells)) std::abort();
  for (const auto& row : rows)
    if (row.empty() || row.size() != rows[0].size() ||
        row.find_first_not_of(".#") != std::string::npos)
      std::abort();

  const auto ycount = static_cast<int32_t>(rows.size());
  const auto xcount = static_cast<int32_t>(rows[0].size());
  if (int64_t{xcount} * ycount > 4096) return 0;
  auto info = CommonLang::New<ZoneInfo>(xcount, ycount, 10, 10);
  for (int32_t y = 0; y < ycount; ++y)
    for (int32_t x = 0; x < xcount; ++x) info->mTerrainMatrix->At(x, y) = rows[y][x] == '#' ? 1 : 0;
  const bool eight = (size & 1) != 0;
  auto finder = AstarManhattan::Create(CommonLang::New<ZoneManhattanMap>(info, nullptr), eight, 0);
  CommonLang::Ref<AstarManhattan::MWayPoint> path;
  finder->findPath(5.0f, 5.0f, xcount * 10 - 5.0f, ycount * 10 - 5.0f, path, true);
  int32_t points = 0;
  for (auto* p = path.get(); p != nullptr; p = p->Next())
    if (++points > xcount * ycount) std::abort();  // a way point list longer than the map
  finder->Dispose();
  return 0;
}
