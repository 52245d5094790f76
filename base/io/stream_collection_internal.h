#pragma once

// Helpers shared by the collection operations of IOutputStream and
// IInputStream. Not for callers.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/io/io_stream.h"

namespace CommonLang::detail {

// The element type of an indexable collection (Array<T>, List<T> and the
// classes derived from them).
template <class TList>
using ElementOf = std::remove_cvref_t<decltype(std::declval<TList&>()[0])>;

// The pointee of a Ref element type (Ref<T> -> T).
template <class R>
using PointeeOf = typename R::element_type;

// The room a reader reserves for `count` elements read from a stream: the
// count itself, but never more than the default collection limit, so a
// raised limit cannot make an untrusted count allocate more than that up
// front (the collection still grows to the real count as elements arrive).
inline int32_t ReserveFor(int32_t count) {
  return std::min(count, IOStream::DEFAULT_ARRAY_LIMIT);
}

}  // namespace CommonLang::detail
