/*
 * The stream has a single position, which belongs to the reader. Put borrows it to write at w_pos
 * and then gives it back, while Over compacts the unread bytes and resets both positions together.
 */
#include "netlib/receive_buffer.h"

#include <vector>

#include "base/lang/exceptions.h"

namespace CommonNetWork {

ReceiveBuffer::ReceiveBuffer(int32_t capacity) : stream(capacity) {}

void ReceiveBuffer::Put(std::span<const uint8_t> data, int32_t offset, int32_t count) {
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) > data.size() ||
      static_cast<size_t>(count) > data.size() - static_cast<size_t>(offset))
    throw CommonLang::ArgumentOutOfRangeException("count");
  const int64_t read = stream.Position();
  try {
    stream.SetPosition(w_pos);
    stream.Write(data.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
    // Advanced only once Write has returned, so a failed write does not count as data.
    w_pos += count;
  } catch (...) {
    stream.SetPosition(read);
    throw;
  }
  stream.SetPosition(read);
}

void ReceiveBuffer::Over() {
  const int64_t read = stream.Position();
  if (read == 0 || read > w_pos) return;
  if (read == w_pos) {
    w_pos = 0;
    stream.SetPosition(0);
    return;
  }
  const auto unread = stream.Bytes().subspan(static_cast<size_t>(read), static_cast<size_t>(w_pos - read));
  // Copied out first, since the span views the storage that Write is about to overwrite.
  const std::vector<uint8_t> keep(unread.begin(), unread.end());
  stream.SetPosition(0);
  stream.Write(keep);
  w_pos -= read;
  stream.SetPosition(0);
}

}  // namespace CommonNetWork
