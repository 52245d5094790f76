#pragma once

// The project's sorting layers, from back to front: a renderer in a later
// layer draws over one in an earlier layer whatever their sorting orders.
// The list is fixed: "Default", "Map", "MapSorting", "Construction",
// "Guide" (the tutorial's finger, over everything).
//
// Threading: any thread (constant data).

#include <cstdint>
#include <span>
#include <string_view>

namespace Platform::Engine {

// The layer names in rank order.
std::span<const std::string_view> SortingLayerNames() noexcept;

// Returns the rank of the layer `name` (0 for the first); for a name not
// in the list, the rank of "Default", where the engine draws such a
// renderer.
int32_t SortingLayerRank(std::string_view name) noexcept;

// True iff `name` is one of the layers.
bool IsSortingLayer(std::string_view name) noexcept;

}  // namespace Platform::Engine
