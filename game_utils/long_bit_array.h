#pragma once

// LongBitArray: a fixed number of bits packed into 64-bit words, addressed
// by index or by column and row of a grid `MaxCol` columns wide. Bit i is
// bit (i mod 64) of word i / 64. The map layers keep their per-cell flags
// here and rely on one rule: a read outside the array answers true, so a
// cell off the map counts as blocked, occupied or explored; a write there
// does nothing.
//
// Threading: reads change nothing (no cache, no scratch state), so any
// number of threads may read one array at once without a lock. A write must
// not overlap any other access to the same array.

#include <cstdint>
#include <utility>
#include <vector>

class LongBitArray {
 public:
  static constexpr uint64_t MASK = 1;
  static constexpr uint8_t BITS = 64;

  // All bits 0. Throws CommonLang::ArgumentOutOfRangeException for a
  // negative `totalCount`.
  LongBitArray(int32_t totalCount, int32_t maxCol);
  // All bits 0, or every word all ones (the spare bits past the end too)
  // when `defaultV` is true; `Clear` restores that state.
  LongBitArray(int32_t totalCount, int32_t maxCol, bool defaultV);

  // Copies go through Copy(), which drops `defaultV`.
  LongBitArray(const LongBitArray&) = delete;
  LongBitArray& operator=(const LongBitArray&) = delete;
  LongBitArray(LongBitArray&&) noexcept = default;
  LongBitArray& operator=(LongBitArray&&) noexcept = default;

  int32_t TotalCount() const noexcept { return mTotalCount; }
  int32_t MaxCol() const noexcept { return mMaxCol; }
  // The number of words: TotalCount / 64 + 1 (one spare when TotalCount
  // is a multiple of 64).
  int32_t WordCount() const noexcept { return static_cast<int32_t>(_nodeMasks.size()); }

  // Returns an array with the same size, grid and bits, made with
  // defaultV false whatever this one's is.
  LongBitArray Copy() const;
  // Sets every word to all ones when made with defaultV true, else to 0.
  void Clear();

  // Returns the bit at `index`; true when index < 0 or index >= TotalCount.
  bool Item(int32_t index) const noexcept {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(mTotalCount)) return true;
    const auto i = static_cast<uint32_t>(index);
    return ((_nodeMasks[i / BITS] >> (i % BITS)) & MASK) != 0;
  }
  // Sets or clears the bit at `index`; nothing outside the array.
  void SetItem(int32_t index, bool value) noexcept {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(mTotalCount)) return;
    const auto i = static_cast<uint32_t>(index);
    const uint64_t bit = MASK << (i % BITS);
    uint64_t& word = _nodeMasks[i / BITS];
    word = value ? (word | bit) : (word & ~bit);
  }
  // As by index, at col + row * MaxCol (32-bit, wrapping). Only the
  // combined index is checked: a column outside the grid lands in a
  // neighbouring row.
  bool Item(int32_t col, int32_t row) const noexcept { return Item(CellIndex(col, row)); }
  void SetItem(int32_t col, int32_t row, bool value) noexcept {
    SetItem(CellIndex(col, row), value);
  }

  // Calls `callback(index, bit)` for every index from 0 to TotalCount - 1
  // in rising order.
  template <class Callback>
  void Foreach(Callback&& callback) const {
    for (int32_t i = 0; i < mTotalCount; ++i) callback(i, Item(i));
  }

 private:
  int32_t CellIndex(int32_t col, int32_t row) const noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(col) +
                                static_cast<uint32_t>(row) * static_cast<uint32_t>(mMaxCol));
  }

  int32_t mTotalCount;
  int32_t mMaxCol;
  std::vector<uint64_t> _nodeMasks;
  bool defaultV;
};
