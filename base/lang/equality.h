#pragma once

// Default equality and ordering of element types, as the containers use
// them: numbers, enums and texts by value; objects by their own Equals
// (identity unless the type defines one); other pointers by identity.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
  using Element = U;
};

template <class T>
concept HasValueEquals = requires(const T& a, const T& b) {
  { a.Equals(b) } -> std::convertible_to<bool>;
  { a.GetHashCode() } -> std::convertible_to<int32_t>;
};

template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
  { a.CompareTo(b) } -> std::convertible_to<int>;
};

inline int32_t HashBits(uint64_t v) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32));
}
}  // namespace detail

// Returns true iff `value` is a null reference (null text, null pointer).
template <class T>
constexpr bool IsNullValue(const T& value) noexcept {
  if constexpr (std::is_same_v<T, Str>) {
    return value.IsNull();
  } else if constexpr (detail::IsSharedPtr<T>::value || std::is_pointer_v<T>) {
    return value == nullptr;
  } else {
    (void)value;
    return false;
  }
}

template <class T>
struct EqualityComparer {
  bool Equals(const T& a, const T& b) const {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));  // NaN equals NaN as a key
    } else if constexpr (detail::IsSharedPtr<T>::value) {
      using U = typename detail::IsSharedPtr<T>::Element;
      if (a == nullptr || b == nullptr) return a == b;
      if constexpr (std::is_base_of_v<Object, U>) {
        return a == b || static_cast<const Object&>(*a).Equals(*b);
      } else {
        return a == b;
      }
    } else if constexpr (std::is_pointer_v<T>) {
      return a == b;
    } else if constexpr (detail::HasValueEquals<T>) {
      return a.Equals(b);
    } else {
      return a == b;
    }
  }

  int32_t GetHashCode(const T& a) const {
    if constexpr (std::is_same_v<T, bool>) {
      return a ? 1 : 0;
    } else if constexpr (std::is_integral_v<T>) {
      return detail::HashBits(static_cast<uint64_t>(a));
    } else if constexpr (std::is_enum_v<T>) {
      return detail::HashBits(static_cast<uint64_t>(a));
    } else if constexpr (std::is_floating_point_v<T>) {
      if (a == 0) return 0;  // +0 and -0 are equal
      if (std::isnan(a)) return 0x7FC00000;
      const double d = a;
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      return detail::HashBits(bits);
    } else if constexpr (std::is_same_v<T, Str>) {
      return HashText(a.view());
    } else if constexpr (std::is_same_v<T, std::string>) {
      return HashText(a);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
      using U = typename detail::IsSharedPtr<T>::Element;
      if (a == nullptr) return 0;
      if constexpr (std::is_base_of_v<Object, U>) {
        return static_cast<const Object&>(*a).GetHashCode();
      } else {
        return detail::HashBits(reinterpret_cast<uintptr_t>(a.get()) >> 4);
      }
    } else if constexpr (std::is_pointer_v<T>) {
      return detail::HashBits(reinterpret_cast<uintptr_t>(a) >> 4);
    } else if constexpr (detail::HasValueEquals<T>) {
      return a.GetHashCode();
    } else {
      return static_cast<int32_t>(std::hash<T>()(a));
    }
  }
};

// Default three-way order: the element's own CompareTo where it has one,
// otherwise the natural order. A null reference is less than any other.
template <class T>
struct Comparer {
  int Compare(const T& a, const T& b) const {
    if constexpr (detail::IsSharedPtr<T>::value) {
      if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
      return Comparer<typename detail::IsSharedPtr<T>::Element>().Compare(*a, *b);
    } else if constexpr (detail::HasCompareTo<T>) {
      return a.CompareTo(b);
    } else {
      return (b < a) - (a < b);
    }
  }
};

}  // namespace CommonLang
