/*
 * Supplies default seeking and single-byte access on top of the virtual Position, Length,
 * SetPosition, Read and Write.
 */
#include "base/io/stream.h"

#include "base/lang/exceptions.h"

namespace CommonLang {

int64_t Stream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = Position();
  if (origin == SeekOrigin::End) base = Length();
  // Seek(-3, End) on 10 bytes gives 7; a target past the end is left to SetPosition to judge.
  const int64_t target = base + offset;
  if (target < 0) throw IOException("An attempt was made to move the position before the beginning of the stream.");
  SetPosition(target);
  return target;
}

int32_t Stream::ReadByte() {
  uint8_t b = 0;
  return Read(std::span<uint8_t>(&b, 1)) == 1 ? b : -1;
}

void Stream::WriteByte(uint8_t value) { Write(std::span<const uint8_t>(&value, 1)); }

}  // namespace CommonLang
