#pragma once

// MemoryStreamObjectPool: the process-wide pool of scratch in-memory byte
// streams. A stream comes back with length and position 0 and its capacity
// kept, so warm use allocates nothing. Closing a pooled stream returns it
// instead of closing it; it stays usable.
//
// Threading: as ObjectPool; a lent stream belongs to its borrower alone.

#include <cstdint>
#include <span>

#include "base/io/memory_stream.h"
#include "base/lang/array.h"
#include "base/pools/object_pool.h"

namespace CommonLang {

class MemoryStreamObjectPool {
 public:
  // A pooled stream: every stream operation; Dispose and Close return it.
  class AutoRelease : public MemoryStream {
   public:
    // Empties the stream (position and length 0, capacity kept) and hands
    // it back to the pool; fails, changing nothing, if it is idle already.
    void Dispose() { MemoryStreamObjectPool::Release(*this); }
    void Close() override { Dispose(); }
  };
  using Handle = AutoReleaseHandle<AutoRelease>;

  MemoryStreamObjectPool() = delete;

  // Returns an empty stream at position 0.
  static Handle AllocAutoRelease();
  // Returns an empty stream whose capacity is then set to `capacity`. A
  // negative capacity fails with the stream's own error; the stream taken
  // goes back to the pool.
  static Handle AllocAutoRelease(int capacity);
  // Returns a stream holding a copy of `buffer`, at position 0. Throws
  // ArgumentNullException for a missing buffer, lending nothing.
  static Handle AllocAutoRelease(const Ref<ByteArray>& buffer);
  // Returns a stream holding `length` bytes of `buffer` from `offset` on,
  // at position 0. Throws ArgumentNullException for a missing buffer,
  // ArgumentOutOfRangeException for a negative offset or length and
  // ArgumentException for a slice past the end, lending nothing.
  static Handle AllocAutoRelease(const Ref<ByteArray>& buffer, int offset, int length);
  // The same over plain bytes.
  static Handle AllocAutoRelease(std::span<const uint8_t> buffer);

  // Empties `stream` and returns it to the pool. Throws
  // InvalidOperationException when it is already idle there.
  static void Release(AutoRelease& stream);

  static const ObjectPool<AutoRelease>& Pool();

 private:
  static ObjectPool<AutoRelease>& s_Pool();
  static Ref<AutoRelease> s_ListPool_OnCreate();
};

}  // namespace CommonLang
