#pragma once

// The path finders over one ASCII terrain, one for each neighbour rule and
// coarse block size asked for, made on first use with the cell size set
// then and disposed with the set.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::testing {

class AsciiFinders {
 public:
  AsciiFinders() = default;
  explicit AsciiFinders(std::vector<std::string> rows) : rows(std::move(rows)) {}
  ~AsciiFinders() {
    for (auto& [key, finder] : mFinders) finder->Dispose();
  }
  AsciiFinders(const AsciiFinders&) = delete;
  AsciiFinders& operator=(const AsciiFinders&) = delete;

  Helper::AstarManhattan& Get(bool inclined, int32_t space) {
    auto& slot = mFinders[{inclined, space}];
    if (!slot) {
      auto info = TerrainOf(rows, cellW, cellH);  // '#' holds its code: blocked without brushes
      slot = Helper::AstarManhattan::Create(CommonLang::New<Helper::ZoneManhattanMap>(info, nullptr), inclined, space);
    }
    return *slot;
  }

  std::vector<std::string> rows;
  int32_t cellW = 10, cellH = 10;

 private:
  std::map<std::pair<bool, int32_t>, CommonLang::Ref<Helper::AstarManhattan>> mFinders;
};

// A lone finder over `rows`, cells of `cell` world units; '#' blocks (no
// brush for it).
inline CommonLang::Ref<Helper::AstarManhattan> FinderOf(const std::vector<std::string>& rows, bool inclined = true,
                                                        int32_t cell = 10) {
  return Helper::AstarManhattan::Create(CommonLang::New<Helper::ZoneManhattanMap>(TerrainOf(rows, cell, cell), nullptr),
                                        inclined, 0);
}

// The name a path result goes by in fixtures and corpora.
inline const char* Name(Helper::AstarManhattan::FindPathResult r) {
  using Result = Helper::AstarManhattan::FindPathResult;
  switch (r) {
    case Result::Cross: return "Cross";
    case Result::NoWay: return "NoWay";
    case Result::Destination: return "Destination";
    case Result::OutOfMap: return "OutOfMap";
  }
  return "?";
}

}  // namespace CommonAI::Zone::testing
