#pragma once

// Buffer: the cursor of a fixed-capacity window. It keeps four indices,
// always ordered -1 <= mark <= position <= limit <= capacity (mark is -1
// when unset), and the rules that move them. The bytes themselves live in
// the derived kinds (see byte_buffer.h).
//
// Not thread-safe and takes no lock: a buffer belongs to one thread at a
// time. Held by Ref<...>; copying is disabled because buffers are views with
// identity. Failures throw Exception whose message is the kind's name
// ("IllegalArgumentException", "BufferUnderflowException", ...); index
// checks throw IndexOutOfRangeException.

#include <cstdint>

#include "base/lang/array.h"
#include "base/lang/object.h"

namespace CommonLang {

class Buffer : public Object {
 public:
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() override = default;

  int32_t Capacity() const noexcept { return capacity; }
  int32_t Position() const noexcept { return position; }
  int32_t Limit() const noexcept { return limit; }
  // Returns the mark, or -1 when it is unset.
  int32_t MarkValue() const noexcept { return mark; }

  // Moves the position to `newPosition`, discarding a mark beyond it.
  // Throws "IllegalArgumentException" (nothing changed) unless
  // 0 <= newPosition <= Limit().
  Buffer& Position(int32_t newPosition);
  // Sets the limit, pulling the position and the mark down to it. Throws
  // "IllegalArgumentException" (nothing changed) unless
  // 0 <= newLimit <= Capacity().
  Buffer& Limit(int32_t newLimit);
  // Saves the position as the mark.
  Buffer& Mark() noexcept;
  // Returns to the mark. Throws "InvalidMarkException" when it is unset.
  Buffer& Reset();
  // Prepares for filling: position 0, limit = capacity, mark unset.
  Buffer& Clear() noexcept;
  // Prepares for draining what was written: limit = position, position 0,
  // mark unset.
  Buffer& Flip() noexcept;
  // Prepares for reading again: position 0, mark unset.
  Buffer& Rewind() noexcept;

  int32_t Remaining() const noexcept { return limit - position; }
  bool HasRemaining() const noexcept { return position < limit; }

  virtual bool IsReadOnly() const = 0;
  // Returns true iff the buffer is backed by an accessible array.
  virtual bool HasArray() const = 0;
  // Returns the backing array (byte arrays are the only backing kind).
  virtual Ref<ByteArray> Array() const = 0;
  // Returns the array index of the window's first byte.
  virtual int32_t ArrayOffset() const = 0;

  // Returns the position and advances it by 1 or by `nb`. Throws
  // "BufferUnderflowException" (nothing changed) when fewer bytes remain,
  // and "IllegalArgumentException" for a negative `nb`.
  int32_t NextGetIndex();
  int32_t NextGetIndex(int32_t nb);
  // The same for writing; throws "BufferOverflowException".
  int32_t NextPutIndex();
  int32_t NextPutIndex(int32_t nb);

  // Returns `i` iff 0 <= i < Limit(); otherwise throws
  // IndexOutOfRangeException.
  int32_t CheckIndex(int32_t i) const;
  // Returns `i` iff [i, i + nb) lies within [0, Limit()); otherwise throws
  // IndexOutOfRangeException.
  int32_t CheckIndex(int32_t i, int32_t nb) const;

  // Empties the window for good: every index 0, mark unset.
  void Truncate() noexcept;
  void DiscardMark() noexcept { mark = -1; }

  // Throws IndexOutOfRangeException unless [off, off + len) lies within
  // [0, size). Never overflows.
  static void CheckBounds(int32_t off, int32_t len, int32_t size);

 protected:
  // Applies the capacity, then Limit(lim), then Position(pos), then the
  // mark (a negative one stays unset). Throws "Negative capacity: <cap>"
  // or "mark > position: (<mark> > <pos>)", or what Limit/Position throw.
  Buffer(int32_t mark, int32_t pos, int32_t lim, int32_t cap);

 private:
  int32_t mark = -1;
  int32_t position = 0;
  int32_t limit = 0;
  int32_t capacity = 0;
  [[maybe_unused]] int64_t address = 0;  // a native address; never used here
};

}  // namespace CommonLang
