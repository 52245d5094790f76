/*
 * Keeps received bytes in one array between two offsets: Fill appends at endPos, reads take from
 * pos, and Rewind moves the unread rest to the front to regain room at the tail. Reads check what
 * is available first and store pos last, so a short read leaves the stream unchanged.
 */
#include "netlib/read_stream.h"

#include <algorithm>
#include <cstring>

#include "base/io/little_edian.h"
#include "base/lang/exceptions.h"
#include "netlib/network.h"
#include "netlib/peer.h"

namespace CommonNetWork {

ReadStream::ReadStream() : buff(CommonLang::New<CommonLang::ByteArray>(Network::MAX_BUFFER_LEN)) {}

ReadStream::ReadStream(CommonLang::Ref<CommonLang::ByteArray> buff, int32_t pos, int32_t limit)
    : buff(std::move(buff)) {
  const int64_t size = this->buff ? this->buff->Length() : 0;
  // The subtraction is done in 64 bits, whereas pos + limit could overflow int32_t. A null buffer
  // counts as size 0 and passes only with pos and limit both 0.
  if (pos < 0 || limit < 0 || pos > size || size - pos < limit)
    throw CommonLang::ArgumentOutOfRangeException("limit");
  this->pos.store(pos);
  endPos.store(pos + limit);
  markPos = pos;
}

void ReadStream::Reset() {
  endPos.store(0);
  pos.store(0);
}

const uint8_t* ReadStream::Peek(int32_t n) const {
  if (n < 0 || !CheckEnough(n)) return nullptr;
  return buff->data() + pos.load();
}

bool ReadStream::CheckEnough(int32_t n) const {
  // Widened before adding, so a huge `n` compares as too much instead of wrapping.
  return static_cast<int64_t>(endPos.load()) >= static_cast<int64_t>(pos.load()) + n;
}

std::optional<int32_t> ReadStream::ReadInt() {
  if (!CheckEnough(4)) return std::nullopt;
  int32_t at = pos.load();
  const int32_t value = CommonLang::LittleEdian::GetS32(buff->Span(), at);
  pos.store(at);
  return value;
}

std::optional<int64_t> ReadStream::ReadLong() {
  if (!CheckEnough(8)) return std::nullopt;
  int32_t at = pos.load();
  const int64_t value = CommonLang::LittleEdian::GetS64(buff->Span(), at);
  pos.store(at);
  return value;
}

CommonLang::Ref<CommonLang::ByteArray> ReadStream::ReadBytes(int32_t len) {
  const uint8_t* from = Peek(len);
  if (from == nullptr) return nullptr;
  auto out = CommonLang::New<CommonLang::ByteArray>(std::span<const uint8_t>(from, static_cast<size_t>(len)));
  pos.store(pos.load() + len);
  return out;
}

std::optional<int32_t> ReadStream::ReadVarint32() {
  uint32_t value = 0;
  const int32_t at = pos.load();
  for (int32_t i = 0; i < 5; ++i) {
    if (!CheckEnough(i + 1)) return std::nullopt;
    const uint8_t b = (*buff)[at + i];
    // Seven bits per byte, lowest group first: 0xAC 0x02 gives 0x2C | (2 << 7) = 300. Of a fifth
    // byte only the low four bits fit; the rest are shifted out.
    value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      pos.store(at + i + 1);
      return static_cast<int32_t>(value);
    }
  }
  throw CommonLang::IOException("corrupt frame");
}

std::unique_ptr<ReadStream> ReadStream::SubStream(int32_t len) {
  if (Peek(len) == nullptr) return nullptr;
  const int32_t at = pos.load();
  // The view has its own offsets but shares the bytes, so finish with it before this stream is
  // rewound or reset and refilled.
  auto view = std::make_unique<ReadStream>(buff, at, len);
  pos.store(at + len);
  return view;
}

// The end may have dropped below the mark through Reset or Rewind, hence the cap.
void ReadStream::SetToMark() { pos.store(std::min(markPos, endPos.load())); }

void ReadStream::SkipBytes(int32_t n) {
  const int32_t at = pos.load();
  pos.store(static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(at) + std::max(n, 0), endPos.load())));
}

void ReadStream::Fill(Peer& peer) {
  const int32_t end = endPos.load();
  const int32_t n = peer.Recv(buff->Span(), end, buff->Length() - end);
  if (n > 0) endPos.store(end + n);
}

void ReadStream::TryRewind() {
  if (buff->Length() - endPos.load() < Network::MAX_MASSEAGE_LEN && pos.load() > Network::MAX_MASSEAGE_LEN)
    Rewind();
}

void ReadStream::Rewind() {
  const int32_t at = pos.load();
  if (at == 0) return;
  const int32_t unread = std::max(endPos.load() - at, 0);
  // memmove, because the ranges overlap when more is unread than was read, as with 10 bytes moved
  // down by 4.
  if (unread > 0) std::memmove(buff->data(), buff->data() + at, static_cast<size_t>(unread));
  endPos.store(unread);
  pos.store(0);
}

}  // namespace CommonNetWork
