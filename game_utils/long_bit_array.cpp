/*
 * Sizes, copies and resets the words that Item and SetItem index.
 */
#include "game_utils/long_bit_array.h"

#include <algorithm>

#include "base/lang/exceptions.h"

namespace {

// Runs while mTotalCount, the first member, is initialised, so a negative count throws before the
// vector is sized: -128 would give -1 words, a huge size_t.
int32_t LongBitArrayCheckedCount(int32_t totalCount) {
  if (totalCount < 0)
    throw CommonLang::ArgumentOutOfRangeException("totalCount", "Non-negative number required.");
  return totalCount;
}

}  // namespace

LongBitArray::LongBitArray(int32_t totalCount, int32_t maxCol)
    : LongBitArray(totalCount, maxCol, false) {}

LongBitArray::LongBitArray(int32_t totalCount, int32_t maxCol, bool defaultV)
    : mTotalCount(LongBitArrayCheckedCount(totalCount)),
      mMaxCol(maxCol),
      _nodeMasks(static_cast<size_t>(totalCount / BITS + 1), defaultV ? ~uint64_t{0} : uint64_t{0}),
      defaultV(defaultV) {}

LongBitArray LongBitArray::Copy() const {
  // Clear on the copy therefore writes zeros, even where this array clears to ones.
  LongBitArray copy(mTotalCount, mMaxCol);
  copy._nodeMasks = _nodeMasks;
  return copy;
}

void LongBitArray::Clear() {
  std::fill(_nodeMasks.begin(), _nodeMasks.end(), defaultV ? ~uint64_t{0} : uint64_t{0});
}
