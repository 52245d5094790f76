/*
 * Turns layer names into ranks by their position in one fixed list, which all three public
 * functions read.
 */
#include "platform/engine/render/sorting_layers.h"

#include <algorithm>
#include <array>

namespace Platform::Engine {

namespace {

// Position is rank, so inserting a name in the middle shifts the rank of every later layer.
constexpr std::array<std::string_view, 5> kSortingLayerList{"Default", "Map", "MapSorting", "Construction",
                                                            "Guide"};
constexpr int32_t kSortingLayerDefaultRank = 0;

// "MapSorting" gives 2; an unlisted name gives -1, which SortingLayerRank turns into 0.
int32_t SortingLayerFind(std::string_view name) noexcept {
  const auto found = std::find(kSortingLayerList.begin(), kSortingLayerList.end(), name);
  return found == kSortingLayerList.end() ? -1 : static_cast<int32_t>(found - kSortingLayerList.begin());
}

}  // namespace

std::span<const std::string_view> SortingLayerNames() noexcept {
  return kSortingLayerList;
}

int32_t SortingLayerRank(std::string_view name) noexcept {
  const int32_t rank = SortingLayerFind(name);
  return rank >= 0 ? rank : kSortingLayerDefaultRank;
}

bool IsSortingLayer(std::string_view name) noexcept {
  return SortingLayerFind(name) >= 0;
}

}  // namespace Platform::Engine
