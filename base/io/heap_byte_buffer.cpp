/*
 * Implements the byte buffer over an array that several buffers may share. Each buffer is a window
 * with its own position, limit and mark, and ix adds the window's offset to reach the array.
 * Slices and duplicates pass on the same array, so a write through one is seen by the others. Bulk
 * operations check everything first, then copy, then move the position.
 */
#include "base/io/heap_byte_buffer.h"

#include <cstring>
#include <utility>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

Ref<ByteArray> NonNull(Ref<ByteArray> buf) {
  if (buf == nullptr) throw ArgumentNullException("buf");
  return buf;
}

// Returns off + len, or -1 (a limit every check refuses) when the sum does
// not fit an s32.
int32_t EndOf(int32_t off, int32_t len) noexcept {
  const int64_t end = static_cast<int64_t>(off) + len;
  return end < 0 || end > INT32_MAX ? -1 : static_cast<int32_t>(end);
}

}  // namespace

HeapByteBuffer::HeapByteBuffer(int32_t cap, int32_t lim)
    // A negative capacity is reported by Buffer, so the array must not
    // throw first.
    : ByteBuffer(-1, 0, lim, cap, New<ByteArray>(cap < 0 ? 0 : cap), 0) {}

// The array is copied as a reference, not moved, because it is used twice and the evaluation order
// of the arguments is not fixed. For a 10-byte array, off 2 and len 3 give position 2, limit 5 and
// capacity 10.
HeapByteBuffer::HeapByteBuffer(Ref<ByteArray> buf, int32_t off, int32_t len)
    : ByteBuffer(-1, off, EndOf(off, len), NonNull(buf)->Length(), buf, 0) {}

HeapByteBuffer::HeapByteBuffer(Ref<ByteArray> buf, int32_t mark, int32_t pos, int32_t lim,
                               int32_t cap, int32_t off)
    : ByteBuffer(mark, pos, lim, cap, NonNull(std::move(buf)), off) {}

// Offsets add up across nested slices: with offset 4, position 3 and limit 8, the slice has
// capacity 5 and offset 7, so its index 0 is array index 7.
Ref<ByteBuffer> HeapByteBuffer::Slice() {
  const int32_t rem = Remaining();
  return New<HeapByteBuffer>(hb, -1, 0, rem, rem, Position() + offset);
}

Ref<ByteBuffer> HeapByteBuffer::Duplicate() {
  return New<HeapByteBuffer>(hb, MarkValue(), Position(), Limit(), Capacity(), offset);
}

uint8_t HeapByteBuffer::Get() {
  return (*hb)[ix(NextGetIndex())];
}

uint8_t HeapByteBuffer::Get(int32_t i) const {
  return (*hb)[ix(CheckIndex(i))];
}

// Both checks precede the copy, so a refused call leaves the target and the position untouched.
ByteBuffer& HeapByteBuffer::Get(std::span<uint8_t> dst, int32_t off, int32_t len) {
  CheckBounds(off, len, LengthOf(dst.size()));
  if (len > Remaining()) throw Exception("BufferUnderflowException");
  // memmove: `dst` may be a view of this very array.
  if (len > 0)
    std::memmove(dst.data() + off, hb->data() + ix(Position()), static_cast<size_t>(len));
  Position(Position() + len);
  return *this;
}

ByteBuffer& HeapByteBuffer::Put(uint8_t b) {
  (*hb)[ix(NextPutIndex())] = b;
  return *this;
}

ByteBuffer& HeapByteBuffer::Put(int32_t i, uint8_t b) {
  (*hb)[ix(CheckIndex(i))] = b;
  return *this;
}

ByteBuffer& HeapByteBuffer::Put(std::span<const uint8_t> src, int32_t off, int32_t len) {
  CheckBounds(off, len, LengthOf(src.size()));
  if (len > Remaining()) throw Exception("BufferOverflowException");
  if (len > 0)
    std::memmove(hb->data() + ix(Position()), src.data() + off, static_cast<size_t>(len));
  Position(Position() + len);
  return *this;
}

ByteBuffer& HeapByteBuffer::Put(ByteBuffer& src) {
  auto* sb = dynamic_cast<HeapByteBuffer*>(&src);
  if (sb == nullptr) return ByteBuffer::Put(src);
  // A buffer cannot be its own source, as reading and writing would share one position.
  if (sb == this) throw Exception("IllegalArgumentException");
  const int32_t n = sb->Remaining();
  if (n > Remaining()) throw Exception("BufferOverflowException");
  // Duplicates and slices share arrays, so the ranges may overlap.
  if (n > 0)
    std::memmove(hb->data() + ix(Position()), sb->hb->data() + sb->ix(sb->Position()),
                 static_cast<size_t>(n));
  // Both buffers advance by the same count, and only after the copy, which used the old positions.
  sb->Position(sb->Position() + n);
  Position(Position() + n);
  return *this;
}

// Moves the unread bytes to the start so that more can be put after them. With position 3, limit 8
// and capacity 10, bytes 3 to 7 move to 0 to 4, the position becomes 5 and the limit 10.
ByteBuffer& HeapByteBuffer::Compact() {
  const int32_t rem = Remaining();
  if (rem > 0)
    std::memmove(hb->data() + ix(0), hb->data() + ix(Position()), static_cast<size_t>(rem));
  Position(rem);
  Limit(Capacity());
  DiscardMark();
  return *this;
}

}  // namespace CommonLang
