/*
 * Keeps a buffer's index bookkeeping and touches no bytes: mark <= position <= limit <= capacity,
 * with mark -1 when unset. A filler advances position through NextPutIndex, Flip turns the filled
 * part into the range to drain, and NextGetIndex walks it up to limit.
 */
#include "base/io/buffer.h"

#include <string>

#include "base/lang/exceptions.h"

namespace CommonLang {

Buffer::Buffer(int32_t mark, int32_t pos, int32_t lim, int32_t cap) {
  if (cap < 0) throw Exception("Negative capacity: " + std::to_string(cap));
  capacity = cap;
  // Limit is checked against capacity and Position against limit, so the three are set in this
  // order.
  Limit(lim);
  Position(pos);
  if (mark >= 0) {
    if (mark > pos)
      throw Exception("mark > position: (" + std::to_string(mark) + " > " + std::to_string(pos) +
                      ")");
    this->mark = mark;
  }
}

Buffer& Buffer::Position(int32_t newPosition) {
  if (newPosition > limit || newPosition < 0) throw Exception("IllegalArgumentException");
  position = newPosition;
  if (mark > position) mark = -1;
  return *this;
}

Buffer& Buffer::Limit(int32_t newLimit) {
  if (newLimit > capacity || newLimit < 0) throw Exception("IllegalArgumentException");
  limit = newLimit;
  // Shrinking drags position along: at position 8, Limit(6) leaves position 6 and drops a mark of
  // 7.
  if (position > limit) position = limit;
  if (mark > limit) mark = -1;
  return *this;
}

Buffer& Buffer::Mark() noexcept {
  mark = position;
  return *this;
}

Buffer& Buffer::Reset() {
  if (mark < 0) throw Exception("InvalidMarkException");
  position = mark;
  return *this;
}

Buffer& Buffer::Clear() noexcept {
  position = 0;
  limit = capacity;
  mark = -1;
  return *this;
}

Buffer& Buffer::Flip() noexcept {
  // Limit takes position before it is zeroed: after 10 of 64 are filled, the range is 0 to 10.
  limit = position;
  position = 0;
  mark = -1;
  return *this;
}

Buffer& Buffer::Rewind() noexcept {
  position = 0;
  mark = -1;
  return *this;
}

int32_t Buffer::NextGetIndex() {
  if (position >= limit) throw Exception("BufferUnderflowException");
  return position++;
}

int32_t Buffer::NextGetIndex(int32_t nb) {
  // A negative count would move the position below 0 and break every later
  // index, so it is refused rather than applied.
  if (nb < 0) throw Exception("IllegalArgumentException");
  // Subtracting cannot overflow, as position + nb could. With limit 10 and position 7, nb 3
  // returns 7 and nb 4 throws, leaving position unmoved.
  if (limit - position < nb) throw Exception("BufferUnderflowException");
  const int32_t p = position;
  position += nb;
  return p;
}

int32_t Buffer::NextPutIndex() {
  if (position >= limit) throw Exception("BufferOverflowException");
  return position++;
}

int32_t Buffer::NextPutIndex(int32_t nb) {
  if (nb < 0) throw Exception("IllegalArgumentException");
  if (limit - position < nb) throw Exception("BufferOverflowException");
  const int32_t p = position;
  position += nb;
  return p;
}

int32_t Buffer::CheckIndex(int32_t i) const {
  if (i < 0 || i >= limit) throw IndexOutOfRangeException();
  return i;
}

// With nb 0, i may equal limit, which the one-argument form refuses.
int32_t Buffer::CheckIndex(int32_t i, int32_t nb) const {
  // A negative `nb` would let an `i` past the limit through.
  if (i < 0 || nb < 0 || nb > limit - i) throw IndexOutOfRangeException();
  return i;
}

// With capacity 0, neither Clear nor Limit can open the range again.
void Buffer::Truncate() noexcept {
  mark = -1;
  position = 0;
  limit = 0;
  capacity = 0;
}

void Buffer::CheckBounds(int32_t off, int32_t len, int32_t size) {
  // In 64 bits off + len cannot wrap, so one comparison covers both the sum
  // and the tail.
  const int64_t end = static_cast<int64_t>(off) + len;
  if (off < 0 || len < 0 || end > size) throw IndexOutOfRangeException();
}

}  // namespace CommonLang
