#pragma once

// ReadStream: the frame-driven transport's receive stream. Once a frame the
// transport appends what its peer received (Fill) and readers take ints,
// longs (little-endian), base-128 varints and byte runs from the position.
// A read that does not have its bytes yet answers none and moves nothing,
// so a reader can retry in a later frame.
//
// A sub-stream is a view over part of its parent's buffer; both see the
// same bytes.
//
// Threading: owned by the main thread; `pos` and `endPos` are atomics so a
// diagnostic reader on another thread sees consistent values.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/lang/array.h"

namespace CommonNetWork {

class Peer;

class ReadStream {
 public:
  // A stream over a buffer of Network::MAX_BUFFER_LEN bytes.
  ReadStream();
  // A view over `buff` from `pos`, `limit` bytes long. Throws
  // ArgumentOutOfRangeException when that lies outside `buff`.
  ReadStream(CommonLang::Ref<CommonLang::ByteArray> buff, int32_t pos, int32_t limit);
  ReadStream(const ReadStream&) = delete;
  ReadStream& operator=(const ReadStream&) = delete;

  // Empties the stream: pos = endPos = 0.
  void Reset();

  std::optional<int32_t> ReadInt();
  std::optional<int64_t> ReadLong();
  // A new array of the next `len` bytes; null when fewer are available or
  // `len` is negative.
  CommonLang::Ref<CommonLang::ByteArray> ReadBytes(int32_t len);
  // Throws IOException "corrupt frame" when a fifth byte still carries the
  // continuation bit.
  std::optional<int32_t> ReadVarint32();
  // A view over the next `len` bytes, which the position moves past; null
  // when fewer are available or `len` is negative.
  std::unique_ptr<ReadStream> SubStream(int32_t len);

  void Mark() { markPos = pos.load(); }
  void SetToMark();
  // Moves the position by `n` (negative counts as 0), at most to the end.
  void SkipBytes(int32_t n);
  bool CheckEnough(int32_t n) const;
  int32_t Avaliable() const { return endPos.load() - pos.load(); }
  int32_t LengthToMark() const { return pos.load() - markPos; }
  // No message format is defined on this stream.
  bool GetSingleMessage() { return false; }

  // Appends what `peer` has received, as much as the buffer's free tail holds.
  void Fill(Peer& peer);
  // Rewinds only when the free tail is below Network::MAX_MASSEAGE_LEN and
  // more than that has been read.
  void TryRewind();
  // Moves the unread bytes to the start of the buffer.
  void Rewind();

  int32_t Pos() const { return pos.load(); }
  int32_t EndPos() const { return endPos.load(); }

 private:
  // The available bytes from the position, or null when fewer than `n`.
  const uint8_t* Peek(int32_t n) const;

  CommonLang::Ref<CommonLang::ByteArray> buff;
  std::atomic<int32_t> pos{0};
  std::atomic<int32_t> endPos{0};
  int32_t markPos = 0;
};

}  // namespace CommonNetWork
