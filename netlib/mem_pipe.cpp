/*
 * Moves bytes through a ring in one heap array, where `head` is the next byte to read and `tail`
 * the next free slot. The stored count comes from these two indices alone, so writer and reader
 * need no lock. Each side copies its bytes first and stores its new index last, so the other side
 * does not count bytes that are still being copied.
 */
#include "netlib/mem_pipe.h"

#include <algorithm>
#include <cstring>

#include "base/lang/exceptions.h"

namespace CommonNetWork {
namespace {

void MemPipeCheckRange(size_t size, int32_t offset, int32_t nLen) {
  // The length is compared with what remains after the offset instead of being added to it, so the
  // test cannot overflow. With size 10, offset 8 and `nLen` 3, only 2 remain and the call throws.
  if (offset < 0 || nLen < 0 || static_cast<size_t>(offset) > size ||
      size - static_cast<size_t>(offset) < static_cast<size_t>(nLen))
    throw CommonLang::ArgumentOutOfRangeException("nLen", "Offset and length were out of bounds for the array.");
}

}  // namespace

MemPipe::MemPipe(int32_t nSize) : nSize(nSize) {
  if (nSize < 1) throw CommonLang::ArgumentOutOfRangeException("nSize");
  buffer.reset(new uint8_t[static_cast<size_t>(nSize)]());
}

int32_t MemPipe::Length() const {
  if (!buffer) return 0;
  return Stored(head.load(), tail.load(), nSize);
}

int32_t MemPipe::Space() const {
  if (!buffer) return 0;
  return nSize - 1 - Length();
}

bool MemPipe::Write(std::span<const uint8_t> data, int32_t offset, int32_t nLen) {
  MemPipeCheckRange(data.size(), offset, nLen);
  if (!buffer) return false;
  const int32_t t = tail.load();
  const int32_t stored = Stored(head.load(), t, nSize);
  // Summed in 64 bits so a huge `nLen` cannot wrap round and appear to fit.
  if (static_cast<int64_t>(stored) + nLen + 1 > nSize) return false;
  if (nLen == 0) return true;
  const uint8_t* from = data.data() + offset;
  if (t + nLen < nSize) {
    std::memcpy(buffer.get() + t, from, static_cast<size_t>(nLen));
    tail.store(t + nLen);
  } else {
    // With `nSize` 8, `tail` 6 and `nLen` 4, `first` is 2: slots 6 and 7 are filled, then slots 0
    // and 1, and `tail` becomes 2.
    const int32_t first = nSize - t;
    std::memcpy(buffer.get() + t, from, static_cast<size_t>(first));
    std::memcpy(buffer.get(), from + first, static_cast<size_t>(nLen - first));
    tail.store(nLen - first);
  }
  return true;
}

void MemPipe::CopyOut(int32_t from, uint8_t* out, int32_t nLen) const {
  const int32_t first = std::min(nLen, nSize - from);
  std::memcpy(out, buffer.get() + from, static_cast<size_t>(first));
  std::memcpy(out + first, buffer.get(), static_cast<size_t>(nLen - first));
}

bool MemPipe::Read(std::span<uint8_t> data, int32_t offset, int32_t nLen) {
  MemPipeCheckRange(data.size(), offset, nLen);
  if (!buffer) return nLen == 0;
  const int32_t h = head.load();
  if (Stored(h, tail.load(), nSize) < nLen) return false;
  if (nLen == 0) return true;
  CopyOut(h, data.data() + offset, nLen);
  head.store(h + nLen < nSize ? h + nLen : h + nLen - nSize);
  return true;
}

int32_t MemPipe::ReadAll(std::span<uint8_t> data, int32_t offset, int32_t nLen) {
  MemPipeCheckRange(data.size(), offset, nLen);
  const int32_t n = std::min(Length(), nLen);
  if (n <= 0) return 0;
  // Cannot fall short: only the reader takes bytes out, so at least `n` are still stored.
  Read(data, offset, n);
  return n;
}

bool MemPipe::Discard(int32_t nLen) {
  if (nLen < 0) throw CommonLang::ArgumentOutOfRangeException("nLen");
  if (!buffer) return nLen == 0;
  const int32_t h = head.load();
  if (Stored(h, tail.load(), nSize) < nLen) return false;
  head.store(h + nLen < nSize ? h + nLen : h + nLen - nSize);
  return true;
}

void MemPipe::Reset() {
  head.store(0);
  tail.store(0);
}

void MemPipe::UnInit() {
  buffer.reset();
  Reset();
}

}  // namespace CommonNetWork
