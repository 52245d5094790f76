#pragma once

// MemPipe: a fixed-size circular byte buffer for one writer thread and one
// reader thread. Writes and reads are all or nothing (ReadAll takes what
// there is). One byte always stays free, so a pipe of `nSize` holds at most
// `nSize` - 1 bytes and head == tail means empty.
//
// Threading: `head` and `tail` are sequentially consistent atomics; the
// writer only moves `tail` and the reader only moves `head`, so one Write
// may run beside one Read, ReadAll or Discard. Reset, UnInit and Dispose
// need both sides quiet.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace CommonNetWork {

class MemPipe {
 public:
  // REQUIRES: nSize >= 1.
  explicit MemPipe(int32_t nSize);
  virtual ~MemPipe() = default;
  MemPipe(const MemPipe&) = delete;
  MemPipe& operator=(const MemPipe&) = delete;

  // Copies `nLen` bytes of `data` from `offset` in; false, writing nothing,
  // when they do not fit. Throws ArgumentOutOfRangeException when the range
  // lies outside `data`.
  bool Write(std::span<const uint8_t> data, int32_t offset, int32_t nLen);
  // Moves the next `nLen` bytes into `data` at `offset`; false, taking
  // nothing, when fewer are stored.
  bool Read(std::span<uint8_t> data, int32_t offset, int32_t nLen);
  // Moves min(stored, `nLen`) bytes into `data` at `offset`; returns the count.
  int32_t ReadAll(std::span<uint8_t> data, int32_t offset, int32_t nLen);
  // Drops the next `nLen` bytes; false, dropping nothing, when fewer are stored.
  bool Discard(int32_t nLen);
  // Empties the pipe.
  void Reset();
  // Drops the buffer; the pipe then holds nothing and accepts nothing.
  void UnInit();
  virtual void Dispose() { UnInit(); }

  // Bytes stored, and bytes a Write may still add.
  int32_t Length() const;
  int32_t Space() const;
  int32_t Size() const { return nSize; }
  int32_t Head() const { return head.load(); }
  int32_t Tail() const { return tail.load(); }

 private:
  static int32_t Stored(int32_t h, int32_t t, int32_t size) { return (t - h + size) % size; }
  // Copies `nLen` stored bytes from ring position `from` into `out`.
  void CopyOut(int32_t from, uint8_t* out, int32_t nLen) const;

  std::unique_ptr<uint8_t[]> buffer;
  std::atomic<int32_t> head{0};
  std::atomic<int32_t> tail{0};
  int32_t nSize;
};

}  // namespace CommonNetWork
