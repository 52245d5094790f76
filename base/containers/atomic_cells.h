#pragma once

// Atomic cells: small shared variables that several threads read and
// change, each change indivisible. Every cell guards its value with a lock
// of its own, taken for the whole read-modify-write of every operation
// (operators included); two cells share nothing. A value read through
// Value() may be stale the moment it is returned.
//
// Integer cells wrap around in their width and never trap: dividing by 0
// gives 0, and the smallest signed value divided by -1 stays unchanged.
// AtomicFloat follows IEEE float: x/0 gives an infinity (NaN for 0/0), and
// its CompareAndSet uses ordinary float equality, so NaN never matches.
//
// The operators + - * / (cell on the left, plain number on the right) and
// ++/-- change the cell itself and return that same cell, so every holder
// of the cell sees the change. Cells are not copyable; share them by
// reference or through a Ref.

#include <concepts>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

#include "base/lang/equality.h"
#include "base/lang/numeric.h"

namespace CommonLang {

namespace detail {

// The shared body of the numeric cells. No operation calls back into user
// code, so a plain mutex gives the same guarantees as a re-entrant one.
template <class V, class Self>
class AtomicNumber {
  static_assert(std::is_integral_v<V> || std::is_same_v<V, float>);

 public:
  explicit AtomicNumber(V v) noexcept : mValue(v) {}
  AtomicNumber(const AtomicNumber&) = delete;
  AtomicNumber& operator=(const AtomicNumber&) = delete;

  V Value() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mValue;
  }
  void SetValue(V val) {
    std::lock_guard<std::mutex> lock(mLock);
    mValue = val;
  }

  // Stores `val`; returns the old value.
  V GetAndSet(V val) {
    std::lock_guard<std::mutex> lock(mLock);
    return std::exchange(mValue, val);
  }
  V GetAndIncrement() { return GetAndAdd(V{1}); }
  V GetAndDecrement() { return GetAndApply(Sub, V{1}); }
  // Adds `delta`; returns the old value.
  V GetAndAdd(V delta) { return GetAndApply(Add, delta); }

  V IncrementAndGet()
    requires std::integral<V>
  {
    return AddAndGet(V{1});
  }
  V DecrementAndGet()
    requires std::integral<V>
  {
    return ApplyAndGet(Sub, V{1});
  }
  // Adds `delta`; returns the new value.
  V AddAndGet(V delta) { return ApplyAndGet(Add, delta); }

  // Stores `update` when the value equals `expect`; returns whether it did.
  bool CompareAndSet(V expect, V update) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!(mValue == expect)) return false;
    mValue = update;
    return true;
  }

  friend Self& operator+(Self& value1, V value2) { return value1.Apply(Add, value2); }
  friend Self& operator-(Self& value1, V value2) { return value1.Apply(Sub, value2); }
  friend Self& operator*(Self& value1, V value2) { return value1.Apply(Mul, value2); }
  friend Self& operator/(Self& value1, V value2) { return value1.Apply(Div, value2); }
  friend Self& operator++(Self& value1) { return value1.Apply(Add, V{1}); }
  friend Self& operator--(Self& value1) { return value1.Apply(Sub, V{1}); }
  friend Self& operator++(Self& value1, int) { return value1.Apply(Add, V{1}); }
  friend Self& operator--(Self& value1, int) { return value1.Apply(Sub, V{1}); }
  // The compound forms do the same as the plain ones.
  friend Self& operator+=(Self& value1, V value2) { return value1.Apply(Add, value2); }
  friend Self& operator-=(Self& value1, V value2) { return value1.Apply(Sub, value2); }
  friend Self& operator*=(Self& value1, V value2) { return value1.Apply(Mul, value2); }
  friend Self& operator/=(Self& value1, V value2) { return value1.Apply(Div, value2); }

 protected:
  ~AtomicNumber() = default;

 private:
  using Op = V (*)(V, V);

  static V Add(V a, V b) noexcept {
    if constexpr (std::is_integral_v<V>) return WrapAdd(a, b);
    else return a + b;
  }
  static V Sub(V a, V b) noexcept {
    if constexpr (std::is_integral_v<V>) return WrapSub(a, b);
    else return a - b;
  }
  static V Mul(V a, V b) noexcept {
    if constexpr (std::is_integral_v<V>) return WrapMul(a, b);
    else return a * b;
  }
  static V Div(V a, V b) noexcept {
    if constexpr (std::is_integral_v<V>) return DivNoTrap(a, b, V{0});
    else return a / b;  // IEEE: an infinity or NaN for a zero divisor
  }

  V GetAndApply(Op op, V operand) {
    std::lock_guard<std::mutex> lock(mLock);
    const V old = mValue;
    mValue = op(old, operand);
    return old;
  }
  V ApplyAndGet(Op op, V operand) {
    std::lock_guard<std::mutex> lock(mLock);
    mValue = op(mValue, operand);
    return mValue;
  }
  Self& Apply(Op op, V operand) {
    {
      std::lock_guard<std::mutex> lock(mLock);
      mValue = op(mValue, operand);
    }
    return static_cast<Self&>(*this);
  }

  mutable std::mutex mLock;
  V mValue;
};

}  // namespace detail

class AtomicInteger final : public detail::AtomicNumber<int32_t, AtomicInteger> {
 public:
  using AtomicNumber::AtomicNumber;
};

class AtomicLong final : public detail::AtomicNumber<int64_t, AtomicLong> {
 public:
  using AtomicNumber::AtomicNumber;
};

class AtomicUInt final : public detail::AtomicNumber<uint32_t, AtomicUInt> {
 public:
  using AtomicNumber::AtomicNumber;
};

// Increments and decrements add and subtract 1.0; there is no
// IncrementAndGet or DecrementAndGet.
class AtomicFloat final : public detail::AtomicNumber<float, AtomicFloat> {
 public:
  using AtomicNumber::AtomicNumber;
};

// AtomicReference<T>: the same idea for a value of any type. Equality is
// EqualityComparer<T>: numbers and texts by value, objects by their own
// Equals (identity unless the type defines one). A null value equals only
// null: a null current value never matches a non-null expected one, nor
// the other way round, and no Equals is called on a null.
// The lock is re-entrant: a predicate runs under it and may read the cell.
template <class T>
class AtomicReference {
 public:
  explicit AtomicReference(T data) : mData(std::move(data)) {}
  AtomicReference(const AtomicReference&) = delete;
  AtomicReference& operator=(const AtomicReference&) = delete;

  T Value() const {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mData;
  }
  void SetValue(T data) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mData = std::move(data);
  }

  // Stores `data`; returns the old value.
  T GetAndSet(T data) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return std::exchange(mData, std::move(data));
  }

  // Stores `data` unless it equals the current value; returns whether it
  // did.
  bool Update(T data) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (Same(mData, data)) return false;
    mData = std::move(data);
    return true;
  }

  // Stores `update` when `expect` equals the current value; returns whether
  // it did.
  bool CompareAndSet(const T& expect, T update) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!Same(expect, mData)) return false;
    mData = std::move(update);
    return true;
  }

  // Stores `update` when `expect(current value)` is true; returns whether
  // it did. The predicate runs under the cell's lock.
  template <class Pred>
    requires(std::predicate<Pred&, const T&> && !std::convertible_to<const Pred&, const T&>)
  bool CompareAndSet(Pred&& expect, T update) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!expect(std::as_const(mData))) return false;
    mData = std::move(update);
    return true;
  }

  // Stores `update` when `expect` does not equal the current value; returns
  // whether it did.
  bool CompareNotAndSet(const T& expect, T update) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (Same(expect, mData)) return false;
    mData = std::move(update);
    return true;
  }

 private:
  static bool Same(const T& a, const T& b) { return EqualityComparer<T>().Equals(a, b); }

  mutable std::recursive_mutex mLock;
  T mData;
};

}  // namespace CommonLang
