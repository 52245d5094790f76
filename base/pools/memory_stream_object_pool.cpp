/*
 * Lends byte streams from one process-wide pool that is built on first use. The overloads funnel
 * into each other: array arguments are checked, turned into a span and copied into a freshly taken
 * stream, while the pool's release hook empties whatever comes back.
 */
#include "base/pools/memory_stream_object_pool.h"

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// The stream empties itself on every way back, also a direct Release, so
// no caller ever gets a stream with someone else's bytes in it.
void EmptyStream(MemoryStreamObjectPool::AutoRelease& stream) {
  stream.SetPosition(0);
  stream.SetLength(0);
}

}  // namespace

ObjectPool<MemoryStreamObjectPool::AutoRelease>& MemoryStreamObjectPool::s_Pool() {
  // The pool is never deleted, so a stream returned during process exit still finds it.
  static auto* pool = new ObjectPool<AutoRelease>(&s_ListPool_OnCreate, nullptr, &EmptyStream);
  return *pool;
}

Ref<MemoryStreamObjectPool::AutoRelease> MemoryStreamObjectPool::s_ListPool_OnCreate() {
  return New<AutoRelease>();
}

const ObjectPool<MemoryStreamObjectPool::AutoRelease>& MemoryStreamObjectPool::Pool() {
  return s_Pool();
}

MemoryStreamObjectPool::Handle MemoryStreamObjectPool::AllocAutoRelease() {
  return s_Pool().AllocAutoRelease();
}

MemoryStreamObjectPool::Handle MemoryStreamObjectPool::AllocAutoRelease(int capacity) {
  Handle stream = AllocAutoRelease();
  stream->SetCapacity(capacity);
  return stream;
}

MemoryStreamObjectPool::Handle MemoryStreamObjectPool::AllocAutoRelease(
    const Ref<ByteArray>& buffer) {
  if (buffer == nullptr) throw ArgumentNullException("buffer");
  return AllocAutoRelease(buffer->Span());
}

MemoryStreamObjectPool::Handle MemoryStreamObjectPool::AllocAutoRelease(
    const Ref<ByteArray>& buffer, int offset, int length) {
  if (buffer == nullptr) throw ArgumentNullException("buffer");
  if (offset < 0) throw ArgumentOutOfRangeException("offset", "Non-negative number required.");
  if (length < 0) throw ArgumentOutOfRangeException("count", "Non-negative number required.");
  // With both values known to be non-negative, subtracting cannot overflow, whereas offset +
  // length could. For 10 bytes, offset 8 and length 3 leave 2, which is below 3, and throw; offset
  // 10 with length 0 passes as an empty slice.
  if (buffer->Length() - offset < length)
    throw ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the number of "
        "elements from "
        "index to the end of the source collection.");
  return AllocAutoRelease(
      buffer->Span().subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
}

MemoryStreamObjectPool::Handle MemoryStreamObjectPool::AllocAutoRelease(
    std::span<const uint8_t> buffer) {
  Handle stream = AllocAutoRelease();
  stream->Write(buffer);
  // Write leaves the position after the last byte written, so without this the borrower would
  // start reading at the end.
  stream->SetPosition(0);
  return stream;
}

void MemoryStreamObjectPool::Release(AutoRelease& stream) {
  s_Pool().Release(RefOf(&stream));
}

}  // namespace CommonLang
