/*
 * Keeps the elements in one heap block that is allocated at construction and never replaced, so
 * pointers and spans into it stay valid while the array lives. Indexing goes through Check, while
 * Span, data and the iterators hand out raw access whose bounds the caller must keep.
 */
#pragma once

// Array<T>: a fixed-length, zero-initialised array with reference
// semantics (held by Ref<Array<T>>; null and empty differ). Every index is
// checked.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

#include "base/binding/generic_types.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"

namespace CommonLang {

template <class T>
class Array : public Object {
 public:
  // Length 0 and no block; Span and begin/end then give an empty range over a null pointer.
  Array() = default;
  // REQUIRES: length >= 0.
  explicit Array(int32_t length) : mLength(length < 0 ? 0 : length), mData(new T[mLength]()) {
    // The member initialisers have already run here; they treat a negative length as 0, so new
    // never sees a negative size.
    if (length < 0) throw ArgumentOutOfRangeException("length", "Non-negative number required.");
  }
  Array(std::initializer_list<T> items) : Array(static_cast<int32_t>(items.size())) {
    std::copy(items.begin(), items.end(), mData.get());
  }
  Array(std::span<const T> items) : Array(static_cast<int32_t>(items.size())) {
    std::copy(items.begin(), items.end(), mData.get());
  }
  // Copies the elements into a new block, so later writes to one array's slots do not show in the
  // other.
  Array(const Array& other) : Array(std::span<const T>(other.Span())) {}
  Array& operator=(const Array&) = delete;

  static const TypeMeta& StaticType() { return detail::ArrayTypeMeta<T>(); }
  const TypeMeta& GetTypeMeta() const override { return StaticType(); }
  // A new array with the length of dimension 0 of `lengths` (0 when none).
  static Ref<Array> Create(std::span<const int32_t> lengths) {
    return New<Array>(lengths.empty() ? 0 : lengths[0]);
  }

  int32_t Length() const noexcept { return mLength; }
  int32_t GetLength(int32_t dimension) const {
    if (dimension != 0) throw IndexOutOfRangeException();
    return mLength;
  }
  T& Flat(int32_t i) { return (*this)[i]; }
  const T& Flat(int32_t i) const { return (*this)[i]; }

  T& operator[](int32_t i) {
    Check(i);
    return mData[i];
  }
  const T& operator[](int32_t i) const {
    Check(i);
    return mData[i];
  }

  std::span<T> Span() noexcept { return {mData.get(), static_cast<size_t>(mLength)}; }
  std::span<const T> Span() const noexcept { return {mData.get(), static_cast<size_t>(mLength)}; }
  T* data() noexcept { return mData.get(); }
  const T* data() const noexcept { return mData.get(); }
  T* begin() noexcept { return mData.get(); }
  T* end() noexcept { return mData.get() + mLength; }
  const T* begin() const noexcept { return mData.get(); }
  const T* end() const noexcept { return mData.get() + mLength; }

 private:
  // Valid indexes run from 0 to mLength - 1: with length 3, index 2 passes and 3 throws. With
  // length 0 every index throws, so a null mData is never read.
  void Check(int32_t i) const {
    if (i < 0 || i >= mLength) throw IndexOutOfRangeException();
  }

  int32_t mLength = 0;
  std::unique_ptr<T[]> mData;
};

using ByteArray = Array<uint8_t>;

}  // namespace CommonLang
