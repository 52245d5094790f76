#pragma once

// Map assets made in code, for tests, benchmarks and fuzz seeds: the three
// length-prefixed blocks of a "GameMap/" asset around whatever the block
// builders (basic_block_builder.h, view_block_builder.h,
// expand_block_builder.h) encode.

#include <cstdint>
#include <span>
#include <vector>

namespace MapTesting {

// i32 basic length, basic, i32 expand length, expand, i32 view length, view.
std::vector<uint8_t> MapAssetBytes(std::span<const uint8_t> basic, std::span<const uint8_t> expand,
                                   std::span<const uint8_t> view);

}  // namespace MapTesting
