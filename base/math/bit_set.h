#pragma once

// BitSet8, BitSet16, BitSet32, BitSet64: flag words held by value, bit i
// worth 2^i. Each writes itself on a record stream as the word alone (u8,
// s16, s32, s64), with no type id or length. Indices outside the word are
// ignored: Get answers false and Set changes nothing.

#include <cstdint>
#include <type_traits>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonLang {

namespace detail {

template <class W>
class BasicBitSet {
  using U = std::make_unsigned_t<W>;
  static constexpr int kBits = static_cast<int>(sizeof(W) * 8);

 public:
  constexpr BasicBitSet() = default;
  constexpr explicit BasicBitSet(W mask) : mMask(mask) {}

  constexpr W Mask() const { return mMask; }
  constexpr void SetMask(W mask) { mMask = mask; }

  // Returns true iff bit i is set.
  constexpr bool Get(int i) const {
    if (i < 0 || i >= kBits) return false;
    return (static_cast<U>(mMask) & (U{1} << i)) != 0;
  }
  // Sets bit i when `value`, clears it otherwise; other bits stay.
  constexpr void Set(int i, bool value) {
    if (i < 0 || i >= kBits) return;
    const U bit = U{1} << i;
    const U word = static_cast<U>(mMask);
    mMask = static_cast<W>(value ? (word | bit) : (word & static_cast<U>(~bit)));
  }

  void WriteExternal(IOutputStream& output) const {
    if constexpr (std::is_same_v<W, uint8_t>)
      output.PutU8(mMask);
    else if constexpr (std::is_same_v<W, int16_t>)
      output.PutS16(mMask);
    else if constexpr (std::is_same_v<W, int32_t>)
      output.PutS32(mMask);
    else
      output.PutS64(mMask);
  }
  void ReadExternal(IInputStream& input) {
    if constexpr (std::is_same_v<W, uint8_t>)
      mMask = input.GetU8();
    else if constexpr (std::is_same_v<W, int16_t>)
      mMask = input.GetS16();
    else if constexpr (std::is_same_v<W, int32_t>)
      mMask = input.GetS32();
    else
      mMask = input.GetS64();
  }

  friend constexpr bool operator==(const BasicBitSet&, const BasicBitSet&) = default;

 private:
  W mMask = 0;
};

}  // namespace detail

using BitSet8 = detail::BasicBitSet<uint8_t>;
using BitSet16 = detail::BasicBitSet<int16_t>;
using BitSet32 = detail::BasicBitSet<int32_t>;
using BitSet64 = detail::BasicBitSet<int64_t>;

}  // namespace CommonLang
