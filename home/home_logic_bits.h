#pragma once

// HomeLogicBits: one blocking bit per cell, packed 64 to a word, each word
// a std::atomic so the route thread reads while the main thread writes.
// A read sees a whole old or whole new word; a set bit means blocked.
// Indexes outside 0 .. TotalCount - 1 read as blocked and are never written.
// Reads keep no scratch state, so any number of threads may read at once.

#include <atomic>
#include <cstdint>
#include <memory>

class HomeLogicBits {
 public:
  HomeLogicBits() = default;
  HomeLogicBits(int32_t totalCount, int32_t maxCol)
      : mTotalCount(totalCount < 0 ? 0 : totalCount),
        mMaxCol(maxCol),
        mWords(std::make_unique<std::atomic<uint64_t>[]>(static_cast<size_t>(mTotalCount / 64 + 1))) {}
  HomeLogicBits(const HomeLogicBits&) = delete;
  HomeLogicBits& operator=(const HomeLogicBits&) = delete;
  HomeLogicBits(HomeLogicBits&&) noexcept = default;
  HomeLogicBits& operator=(HomeLogicBits&&) noexcept = default;

  int32_t TotalCount() const noexcept { return mTotalCount; }
  int32_t MaxCol() const noexcept { return mMaxCol; }

  bool Item(int32_t index) const noexcept {
    if (index < 0 || index >= mTotalCount) return true;
    return ItemInRange(index);
  }
  // REQUIRES: 0 <= index < TotalCount().
  bool ItemInRange(int32_t index) const noexcept {
    const uint64_t word = mWords[static_cast<size_t>(index >> 6)].load(std::memory_order_relaxed);
    return ((word >> (index & 63)) & 1u) != 0;
  }
  bool Item(int32_t col, int32_t row) const noexcept {
    if (col < 0 || col >= mMaxCol || row < 0) return true;
    return Item(col + row * mMaxCol);
  }
  void SetItem(int32_t index, bool value) noexcept {
    if (index < 0 || index >= mTotalCount) return;
    const uint64_t bit = uint64_t{1} << (index & 63);
    auto& word = mWords[static_cast<size_t>(index >> 6)];
    if (value)
      word.fetch_or(bit, std::memory_order_relaxed);
    else
      word.fetch_and(~bit, std::memory_order_relaxed);
  }

 private:
  int32_t mTotalCount = 0;
  int32_t mMaxCol = 0;
  std::unique_ptr<std::atomic<uint64_t>[]> mWords;
};
