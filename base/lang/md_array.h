/*
 * Holds a rectangular grid as one flat, value-initialised block. Constructors set the shape, and
 * element access never changes it. Access turns the indexes into one offset, or takes the offset
 * directly, and throws IndexOutOfRangeException before touching the storage.
 */
#pragma once

// MdArray<T, Rank>: a rectangular array of two or more dimensions, with
// reference semantics, stored in row-major order. Every index is checked.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "base/binding/generic_types.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"

namespace CommonLang {

template <class T, int Rank>
class MdArray : public Object {
  static_assert(Rank >= 2, "use Array<T> for one dimension");

 public:
  // Without the fill the lengths would be indeterminate; with zeros and no storage, every element
  // access throws.
  MdArray() { mLengths.fill(0); }
  // REQUIRES: every length >= 0.
  explicit MdArray(const std::array<int32_t, Rank>& lengths) : mLengths(lengths) {
    int64_t total = 1;
    for (const int32_t n : lengths) {
      if (n < 0) throw ArgumentOutOfRangeException("lengths", "Non-negative number required.");
      // Cannot overflow int64_t, since total is at most INT32_MAX before each step. Lengths
      // {70000, 70000} give 4900000000 and throw.
      total *= n;
      if (total > INT32_MAX) throw OverflowException("Array dimensions exceeded supported range.");
    }
    mCount = static_cast<int32_t>(total);
    // The trailing () value-initialises the elements: numbers start at 0, pointers at null.
    mData.reset(new T[static_cast<size_t>(mCount)]());
  }

  static const TypeMeta& StaticType() { return detail::MdArrayTypeMeta<T, Rank>(); }
  const TypeMeta& GetTypeMeta() const override { return StaticType(); }
  // A new array; missing lengths are 0 and extra ones are ignored.
  static Ref<MdArray> Create(std::span<const int32_t> lengths) {
    std::array<int32_t, Rank> l{};
    for (size_t i = 0; i < l.size() && i < lengths.size(); ++i) l[i] = lengths[i];
    return New<MdArray>(l);
  }

  int32_t Length() const noexcept { return mCount; }
  int32_t GetLength(int32_t dimension) const {
    if (dimension < 0 || dimension >= Rank) throw IndexOutOfRangeException();
    return mLengths[static_cast<size_t>(dimension)];
  }

  template <class... I>
  T& At(I... index) {
    return mData[static_cast<size_t>(FlatIndex({static_cast<int32_t>(index)...}))];
  }
  template <class... I>
  const T& At(I... index) const {
    return mData[static_cast<size_t>(FlatIndex({static_cast<int32_t>(index)...}))];
  }
  T& Flat(int32_t i) {
    if (i < 0 || i >= mCount) throw IndexOutOfRangeException();
    return mData[static_cast<size_t>(i)];
  }
  const T& Flat(int32_t i) const {
    if (i < 0 || i >= mCount) throw IndexOutOfRangeException();
    return mData[static_cast<size_t>(i)];
  }

 private:
  int32_t FlatIndex(const std::array<int32_t, Rank>& index) const {
    int32_t flat = 0;
    for (size_t d = 0; d < static_cast<size_t>(Rank); ++d) {
      if (index[d] < 0 || index[d] >= mLengths[d]) throw IndexOutOfRangeException();
      // For lengths {3, 4}, index (2, 1) gives 2, then 2 * 4 + 1 = 9. Each index is below its
      // length, so the result stays below mCount and cannot overflow.
      flat = flat * mLengths[d] + index[d];
    }
    return flat;
  }

  std::array<int32_t, Rank> mLengths;
  int32_t mCount = 0;
  std::unique_ptr<T[]> mData;
};

}  // namespace CommonLang
