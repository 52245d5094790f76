#include "base/io/byte_buffer.h"

#include <limits>
#include <string>
#include <utility>

#include "base/io/heap_byte_buffer.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

ByteBuffer::ByteBuffer(int32_t mark, int32_t pos, int32_t lim, int32_t cap, Ref<ByteArray> hb,
                       int32_t offset)
    : Buffer(mark, pos, lim, cap), hb(std::move(hb)), offset(offset) {
  // Every index below is i + offset with i < capacity, so this one check
  // keeps all of them inside the array.
  if (this->hb != nullptr &&
      (offset < 0 || static_cast<int64_t>(offset) + cap > this->hb->Length()))
    throw IndexOutOfRangeException();
}

int32_t ByteBuffer::LengthOf(size_t size) noexcept {
  constexpr auto kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(size < kMax ? size : kMax);
}

Ref<ByteBuffer> ByteBuffer::Allocate(int32_t capacity) {
  if (capacity < 0) throw Exception("IllegalArgumentException");
  return New<HeapByteBuffer>(capacity, capacity);
}

Ref<ByteBuffer> ByteBuffer::Wrap(Ref<ByteArray> array, int32_t offset, int32_t length) {
  if (array == nullptr) throw ArgumentNullException("array");
  try {
    return New<HeapByteBuffer>(std::move(array), offset, length);
  } catch (const Exception&) {
    throw IndexOutOfRangeException("Index was outside the bounds of the array.",
                                   std::current_exception());
  }
}

Ref<ByteBuffer> ByteBuffer::Wrap(Ref<ByteArray> array) {
  if (array == nullptr) throw ArgumentNullException("array");
  const int32_t length = array->Length();
  return Wrap(std::move(array), 0, length);
}

ByteBuffer& ByteBuffer::Get(std::span<uint8_t> dst, int32_t off, int32_t len) {
  CheckBounds(off, len, LengthOf(dst.size()));
  if (len > Remaining()) throw Exception("BufferUnderflowException");
  const int32_t end = off + len;
  for (int32_t i = off; i < end; i++) dst[static_cast<size_t>(i)] = Get();
  return *this;
}

ByteBuffer& ByteBuffer::Get(std::span<uint8_t> dst) {
  return Get(dst, 0, LengthOf(dst.size()));
}

ByteBuffer& ByteBuffer::Put(ByteBuffer& src) {
  if (&src == this) throw Exception("IllegalArgumentException");
  const int32_t n = src.Remaining();
  if (n > Remaining()) throw Exception("BufferOverflowException");
  for (int32_t i = 0; i < n; i++) Put(src.Get());
  return *this;
}

ByteBuffer& ByteBuffer::Put(std::span<const uint8_t> src, int32_t off, int32_t len) {
  CheckBounds(off, len, LengthOf(src.size()));
  if (len > Remaining()) throw Exception("BufferOverflowException");
  const int32_t end = off + len;
  for (int32_t i = off; i < end; i++) Put(src[static_cast<size_t>(i)]);
  return *this;
}

ByteBuffer& ByteBuffer::Put(std::span<const uint8_t> src) {
  return Put(src, 0, LengthOf(src.size()));
}

Ref<ByteArray> ByteBuffer::Array() const {
  if (hb == nullptr) throw Exception("UnsupportedOperationException");
  return hb;
}

int32_t ByteBuffer::ArrayOffset() const {
  if (hb == nullptr) throw Exception("UnsupportedOperationException");
  return offset;
}

Str ByteBuffer::ToString() const {
  std::string text(KindName());
  text += "[pos=" + std::to_string(Position()) + " lim=" + std::to_string(Limit()) +
          " cap=" + std::to_string(Capacity()) + "]";
  return Str(std::move(text));
}

bool ByteBuffer::Equals(const Object& other) const {
  if (this == &other) return true;
  const auto* that = dynamic_cast<const ByteBuffer*>(&other);
  if (that == nullptr || Remaining() != that->Remaining()) return false;
  const int32_t p = Position();
  for (int32_t i = Limit() - 1, j = that->Limit() - 1; i >= p; i--, j--)
    if (Get(i) != that->Get(j)) return false;
  return true;
}

int32_t ByteBuffer::GetHashCode() const {
  uint32_t h = 1;  // wraps in 32 bits by design
  const int32_t p = Position();
  for (int32_t i = Limit() - 1; i >= p; i--) h = 31u * h + Get(i);
  return static_cast<int32_t>(h);
}

}  // namespace CommonLang
