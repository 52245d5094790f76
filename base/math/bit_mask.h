#pragma once

// BitMask: tests or changes one bit of a plain integer the caller holds
// (byte, short, int and long words). Indices outside the word are ignored:
// BitGetMask answers false and BitSetMask changes nothing.

#include <cstdint>
#include <type_traits>

namespace CommonLang {

class BitMask {
 public:
  BitMask() = default;

  static constexpr bool BitGetMask(uint8_t mask, int i) { return Get(mask, i); }
  static constexpr bool BitGetMask(int16_t mask, int i) { return Get(mask, i); }
  static constexpr bool BitGetMask(int32_t mask, int i) { return Get(mask, i); }
  static constexpr bool BitGetMask(int64_t mask, int i) { return Get(mask, i); }

  static constexpr void BitSetMask(uint8_t& mask, int i, bool value) { Set(mask, i, value); }
  static constexpr void BitSetMask(int16_t& mask, int i, bool value) { Set(mask, i, value); }
  static constexpr void BitSetMask(int32_t& mask, int i, bool value) { Set(mask, i, value); }
  static constexpr void BitSetMask(int64_t& mask, int i, bool value) { Set(mask, i, value); }

 private:
  template <class W>
  static constexpr bool Get(W mask, int i) {
    using U = std::make_unsigned_t<W>;
    if (i < 0 || i >= static_cast<int>(sizeof(W) * 8)) return false;
    return (static_cast<U>(mask) & (U{1} << i)) != 0;
  }
  template <class W>
  static constexpr void Set(W& mask, int i, bool value) {
    using U = std::make_unsigned_t<W>;
    if (i < 0 || i >= static_cast<int>(sizeof(W) * 8)) return;
    const U bit = U{1} << i;
    const U word = static_cast<U>(mask);
    mask = static_cast<W>(value ? (word | bit) : (word & static_cast<U>(~bit)));
  }
};

}  // namespace CommonLang
