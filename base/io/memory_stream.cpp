/*
 * Keeps the stream's bytes in a vector whose size is the capacity, with length and position
 * tracked apart from it. Storage between the length and the capacity can hold stale bytes, so a
 * write or a length change that leaves a gap clears it first. Writes grow the storage through
 * EnsureCapacity; reads and position moves do not. Once closed, the operations here throw, except
 * ToArray, which still copies the content out.
 */
#include "base/io/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {
constexpr size_t kMaxLength = static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

MemoryStream::MemoryStream(int32_t capacity) {
  if (capacity < 0) throw ArgumentOutOfRangeException("capacity", "Non-negative number required.");
  mBuffer.resize(static_cast<size_t>(capacity));
}

MemoryStream::MemoryStream(std::span<const uint8_t> bytes)
    : mBuffer(bytes.begin(), bytes.end()), mLength(bytes.size()) {}

void MemoryStream::CheckOpen() const {
  if (mClosed) throw InvalidOperationException("Cannot access a closed Stream.");
}

// Grows to the largest of the request, 256 and twice the present capacity, capped at kMaxLength,
// so a run of small writes seldom reallocates: at 256, a need of 257 gives 512. Growth may move
// the storage, which invalidates pointers taken from it earlier.
void MemoryStream::EnsureCapacity(size_t size) {
  if (size > kMaxLength) throw IOException("Stream was too long.");
  if (size <= mBuffer.size()) return;
  size_t grown = std::max<size_t>(size, std::max<size_t>(256, mBuffer.size() * 2));
  mBuffer.resize(std::min(grown, kMaxLength));
}

void MemoryStream::SetPosition(int64_t position) {
  CheckOpen();
  // A position past the length is allowed: reads there find the end, and the next write zero-fills
  // the gap.
  if (position < 0 || static_cast<uint64_t>(position) > kMaxLength)
    throw ArgumentOutOfRangeException("value", "Stream length must be non-negative and less than 2^31 - 1 - origin.");
  mPosition = static_cast<size_t>(position);
}

void MemoryStream::SetLength(int64_t length) {
  CheckOpen();
  if (length < 0 || static_cast<uint64_t>(length) > kMaxLength)
    throw ArgumentOutOfRangeException("value", "Stream length must be non-negative and less than 2^31 - 1 - origin.");
  const auto n = static_cast<size_t>(length);
  EnsureCapacity(n);
  // Without this, bytes cut off by an earlier shrink would reappear when the length grows again.
  if (n > mLength) std::memset(mBuffer.data() + mLength, 0, n - mLength);
  mLength = n;
  if (mPosition > mLength) mPosition = mLength;
}

void MemoryStream::SetCapacity(int32_t capacity) {
  CheckOpen();
  // The comparison is signed, so a negative capacity is refused here too.
  if (capacity < static_cast<int64_t>(mLength))
    throw ArgumentOutOfRangeException("value", "capacity was less than the current size.");
  mBuffer.resize(static_cast<size_t>(capacity));
}

int32_t MemoryStream::Read(std::span<uint8_t> buffer) {
  CheckOpen();
  if (mPosition >= mLength) return 0;
  const size_t n = std::min(buffer.size(), mLength - mPosition);
  if (n == 0) return 0;  // an empty span may have no storage at all
  std::memcpy(buffer.data(), mBuffer.data() + mPosition, n);
  mPosition += n;
  return static_cast<int32_t>(n);
}

int32_t MemoryStream::ReadByte() {
  CheckOpen();
  if (mPosition >= mLength) return -1;
  return mBuffer[mPosition++];
}

void MemoryStream::Write(std::span<const uint8_t> buffer) {
  CheckOpen();
  if (buffer.empty()) return;
  const size_t end = mPosition + buffer.size();
  EnsureCapacity(end);
  // With length 4 and position 6, writing 3 bytes zeroes bytes 4 and 5 and ends at length 9.
  if (mPosition > mLength) std::memset(mBuffer.data() + mLength, 0, mPosition - mLength);
  std::memcpy(mBuffer.data() + mPosition, buffer.data(), buffer.size());
  mPosition = end;
  if (end > mLength) mLength = end;
}

void MemoryStream::WriteByte(uint8_t value) {
  CheckOpen();
  if (mPosition >= mBuffer.size()) EnsureCapacity(mPosition + 1);
  if (mPosition > mLength) std::memset(mBuffer.data() + mLength, 0, mPosition - mLength);
  mBuffer[mPosition++] = value;
  if (mPosition > mLength) mLength = mPosition;
}

Ref<ByteArray> MemoryStream::ToArray() const {
  return New<ByteArray>(std::span<const uint8_t>(mBuffer.data(), mLength));
}

}  // namespace CommonLang
