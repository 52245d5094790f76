#pragma once

// ReceiveBuffer: a small growable buffer for bytes that arrive in pieces.
// Put appends at the write position; the stream's own position is the
// read position; Over moves what is still unread to the front.
//
// Threading: one thread at a time.

#include <cstdint>
#include <span>

#include "base/io/memory_stream.h"

namespace CommonNetWork {

class ReceiveBuffer {
 public:
  explicit ReceiveBuffer(int32_t capacity);

  // The buffer; its position is the read position.
  CommonLang::MemoryStream& Stream() { return stream; }
  // Bytes written and not yet read.
  int64_t Remaining() const { return w_pos - stream.Position(); }

  // Appends data[offset .. offset+count) at the write position. The read
  // position is kept, also when the write fails (the failure goes on).
  // Throws ArgumentOutOfRangeException when the range is outside `data`.
  void Put(std::span<const uint8_t> data, int32_t offset, int32_t count);
  // Reads again from the start.
  void Begin() { stream.SetPosition(0); }
  // Drops what has been read: the unread bytes move to the start and the
  // read position becomes 0. Nothing changes when nothing was read, or
  // when the read position is past the write position.
  void Over();

 private:
  CommonLang::MemoryStream stream;
  int64_t w_pos = 0;
};

}  // namespace CommonNetWork
