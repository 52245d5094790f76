/*
 * Builds the block shapes as sets of offsets from a base cell and uses them to find which blocks
 * hold a map cell. Three shapes serve all blocks, so a block stores only its base point, and a
 * membership test subtracts that point and looks up the offset. AllInSearchBlocks goes from the
 * cell to its own block, then tests that block and its neighbours on the block grid. The table it
 * searches is filled by DecodeAll.
 */
#include "map_data/big_search_block.h"

#include <cstdlib>
#include <unordered_set>

#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"

namespace {

using Vector2Int = Platform::Engine::Vector2Int;

// Add fills both members together: the list keeps repeated offsets, the set drops them and answers
// Contains.
struct SearchBlockShape {
  BigSearchBlock::GridList list;
  std::unordered_set<int64_t> members;

  void Add(int32_t dCol, int32_t dRow) {
    list.push_back({dCol, dRow});
    members.insert(Key(dCol, dRow));
  }
  void AddAll(const BigSearchBlock::GridList* offsets) {
    if (offsets == nullptr) return;
    for (const Vector2Int& d : *offsets) Add(d.x, d.y);
  }
  bool Contains(int32_t dCol, int32_t dRow) const { return members.count(Key(dCol, dRow)) != 0; }
  static int64_t Key(int32_t dCol, int32_t dRow) {
    // The row goes through uint32_t so that a negative one does not spread its sign over the
    // column half: (1, -1) gives 0x00000001FFFFFFFF.
    return (static_cast<int64_t>(dCol) << 32) | static_cast<uint32_t>(dRow);
  }
};

struct SearchBlockShapes {
  SearchBlockShape even, odd, plain;

  SearchBlockShapes() {
    constexpr int32_t o = BigSearchBlock::OuterSize;
    constexpr int32_t h = o / 2;
    constexpr int32_t hOdd = (o - 1) / 2;
    even.Add(0, 0);
    for (int32_t s = 1; s <= o; ++s) {
      even.AddAll(MapBasicData::GetGridsOutside(s, true, true));
      odd.AddAll(MapBasicData::GetGridsOutside(s, true, false));
    }
    // The side wedges.
    for (int32_t i = 0; i < o; ++i) {
      // Each step outward loses one row. With OuterSize 7, columns 8 and -8 take rows -3 to 3, and
      // columns 14 and -14 take row 3 only.
      const int32_t c = o + 1 + i;
      for (int32_t j = i; j < o; ++j) {
        even.Add(c, j - h);
        even.Add(-c, j - h);
        odd.Add(c, j - hOdd);
        odd.Add(-c, j - hOdd);
      }
    }
    // The top and bottom wedges.
    for (int32_t j = 0; j < o; ++j) {
      // The halves place j + 1 cells in columns j + 1 and -(j + 1). The odd wedges are the even
      // ones flipped in the row: for j = 0 the even shape gets rows -8 and 7, the odd one -7 and
      // 8.
      const int32_t b = (j + 2) / 2, c = (j + 1) / 2, d = j / 2;
      for (int32_t k = 0; k <= j; ++k) {
        for (const int32_t col : {j + 1, -(j + 1)}) {
          even.Add(col, k - b - o);
          even.Add(col, c - k + o);
          odd.Add(col, d - k - o);
          odd.Add(col, b - k + o);
        }
      }
    }
    if (o >= 2) {
      // OuterSize 7 gives radius 3, so the plain shape takes only the offsets for sizes 1 to 3.
      const int32_t radius = o < 4 ? 1 : o / 2;
      for (int32_t s = 1; s <= radius; ++s) plain.AddAll(MapBasicData::GetGridsOutside(s, false, true));
    }
  }
};

const SearchBlockShapes& SearchBlockShapesInstance() {
  // Concurrent first callers wait here until one of them has built the shapes; SetBlockArea only
  // moves that cost to an earlier moment.
  static const SearchBlockShapes shapes;
  return shapes;
}

}  // namespace

void BigSearchBlock::SetBlockArea() { SearchBlockShapesInstance(); }
const BigSearchBlock::GridList& BigSearchBlock::BlockArea_6_Even() { return SearchBlockShapesInstance().even.list; }
const BigSearchBlock::GridList& BigSearchBlock::BlockArea_6_Odd() { return SearchBlockShapesInstance().odd.list; }
const BigSearchBlock::GridList& BigSearchBlock::BlockArea_4() { return SearchBlockShapesInstance().plain.list; }

bool BigSearchBlock::IsInSearchBlock(const BigSearchBlock& block, int32_t col, int32_t row, bool mapUseStraggered) {
  const SearchBlockShapes& shapes = SearchBlockShapesInstance();
  const SearchBlockShape& shape =
      !mapUseStraggered ? shapes.plain : (block.basePointCol % 2 == 1 ? shapes.odd : shapes.even);
  // For base (22, 7) the even shape is used, and cell (36, 10) has offset (14, 3), the tip of the
  // side wedge, so it is inside.
  return shape.Contains(col - block.basePointCol, row - block.basePointRow);
}

int32_t BigSearchBlock::GetManhattonLength(int32_t col, int32_t row) const noexcept {
  return std::abs(col - basePointCol) + std::abs(row - basePointRow);
}

int32_t BigSearchBlock::ToMapIndex(const MapBasicData& basicData) const noexcept {
  return basicData.ToIndex(basePointCol, basePointRow);
}

void BigSearchBlock::Decode(MapByteReader& reader) {
  basePointCol = reader.ReadI32();
  basePointRow = reader.ReadI32();
}

void BigSearchBlock::DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, BigSearchBlock>& blocks) {
  // An entry is three i32: key, base column, base row.
  const int32_t count = reader.ReadCount(12);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t key = reader.ReadI32();
    BigSearchBlock block;
    block.Decode(reader);
    blocks.AddUnique(key, block, "search block");
  }
}

std::optional<std::vector<int32_t>> BigSearchBlock::AllInSearchBlocks(
    const MapOrderedMap<int32_t, BigSearchBlock>& blocks, int32_t blockCols, int32_t mapCol, int32_t mapRow,
    bool mapUseStraggered) {
  const int32_t k = BlockIndexAt(mapCol, mapRow, blockCols);
  const BigSearchBlock* own = blocks.Find(k);
  // No own block gives null, while an empty list means that the block exists but neither it nor a
  // neighbour holds the cell.
  if (own == nullptr) return std::nullopt;
  std::vector<int32_t> found;
  if (IsInSearchBlock(*own, mapCol, mapRow, mapUseStraggered)) found.push_back(k);
  // A block grid with no full block per row is one row of blocks.
  const int32_t blockCol = blockCols > 0 ? k % blockCols : k;
  const int32_t blockRow = blockCols > 0 ? k / blockCols : 0;
  const GridList* around = MapBasicData::GetGridsOutside(1, mapUseStraggered, (blockCol & 1) == 0);
  if (around == nullptr) return found;
  for (const Vector2Int& d : *around) {
    // With 4 blocks per row, cell (50, 20) has k = 3 + 4 x 1 = 7, so block column 3 and row 1. A
    // step right gives index 8, the first block of the next row; the test against that block's own
    // base point decides whether it counts.
    const int32_t index = (blockCol + d.x) + blockCols * (blockRow + d.y);
    const BigSearchBlock* block = blocks.Find(index);
    if (block != nullptr && IsInSearchBlock(*block, mapCol, mapRow, mapUseStraggered)) found.push_back(index);
  }
  return found;
}
