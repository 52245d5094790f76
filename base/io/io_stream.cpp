/*
 * Turns a signed offset and count into a bounded view of a span, with one template serving the
 * writable and the read-only overload.
 */
#include "base/io/io_stream.h"

#include "base/lang/exceptions.h"

namespace CommonLang::detail {
namespace {
template <class B>
std::span<B> Checked(std::span<B> data, int32_t offset, int32_t count) {
  if (offset < 0) throw ArgumentOutOfRangeException("offset", "Non-negative number required.");
  if (count < 0) throw ArgumentOutOfRangeException("count", "Non-negative number required.");
  // The sum is taken in 64 bits, as 2147483647 + 1 would overflow int32_t. The sign checks must
  // come first, since a cast -1 would become a huge unsigned value.
  if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) > data.size())
    throw ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the number of "
        "elements from index to the end of the source collection.");
  return data.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
}
}  // namespace

std::span<uint8_t> CheckedRange(std::span<uint8_t> data, int32_t offset, int32_t count) {
  return Checked(data, offset, count);
}

std::span<const uint8_t> CheckedRange(std::span<const uint8_t> data, int32_t offset,
                                      int32_t count) {
  return Checked(data, offset, count);
}

}  // namespace CommonLang::detail
