#pragma once

// State<T> and AtomicState<T>: hold one value (usually an enum used as a
// state) and change it only when the new value differs, telling the caller
// whether it did, so on-change work runs once. Neither sends notifications;
// the boolean result is the only signal. Equality is EqualityComparer<T>.
//
// Threading: State has no lock and belongs to one thread. AtomicState does
// each operation as one step under its own lock, so of several threads
// that change it to the same new value at once exactly one gets true.

#include <mutex>
#include <utility>

#include "base/lang/equality.h"

namespace CommonLang {

template <class T>
class State {
 public:
  explicit State(T value) : mValue(std::move(value)) {}

  const T& Value() const noexcept { return mValue; }

  // Stores `value` unless it equals the current one; returns whether it did.
  bool ChangeState(T value) {
    if (EqualityComparer<T>().Equals(value, mValue)) return false;
    mValue = std::move(value);
    return true;
  }

  // Stores `new_value` when `expect` equals the current value (also when
  // `new_value` is the current value); returns whether it did.
  bool CompareChangeState(const T& expect, T new_value) {
    if (!EqualityComparer<T>().Equals(expect, mValue)) return false;
    mValue = std::move(new_value);
    return true;
  }

 private:
  T mValue;
};

template <class T>
class AtomicState {
 public:
  explicit AtomicState(T value) : mValue(std::move(value)) {}
  AtomicState(const AtomicState&) = delete;
  AtomicState& operator=(const AtomicState&) = delete;

  T Value() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mValue;
  }

  // Stores `value` unless it equals the current one; returns whether it did.
  bool ChangeState(T value) {
    std::lock_guard<std::mutex> lock(mLock);
    if (EqualityComparer<T>().Equals(value, mValue)) return false;
    mValue = std::move(value);
    return true;
  }

  // Stores `new_value` when `expect` equals the current value (also when
  // `new_value` is the current value); returns whether it did.
  bool CompareChangeState(const T& expect, T new_value) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!EqualityComparer<T>().Equals(expect, mValue)) return false;
    mValue = std::move(new_value);
    return true;
  }

 private:
  mutable std::mutex mLock;
  T mValue;
};

}  // namespace CommonLang
