/*
 * Decodes and encodes little-endian resource files. The reader moves a cursor over a borrowed byte
 * span: a read checks through Need that enough bytes remain before it advances, and damage ends in
 * Fail, which puts the file's kind in front. The writer appends the same layout to a growing
 * buffer. A wrapped file is loaded by ReadResFileBytes and cut to its payload by UnwrapResPayload,
 * then a second reader decodes that payload.
 */
#include "resources/res_file_codec.h"

#include <fstream>
#include <limits>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"

ResFileReader::ResFileReader(std::span<const uint8_t> bytes, std::string_view kind)
    : mBytes(bytes), mKind(kind) {}

void ResFileReader::Fail(std::string_view what) const {
  throw CommonLang::FormatException(mKind + ": " + std::string(what));
}

void ResFileReader::Need(size_t n, std::string_view what) const {
  // Compares with what is left instead of adding n to mPos, so a huge n cannot wrap around and
  // pass.
  if (n > Remaining()) {
    Fail(std::string(what) + " needs " + std::to_string(n) + " bytes, " + std::to_string(Remaining()) +
         " left");
  }
}

uint8_t ResFileReader::ReadByte() {
  Need(1, "byte");
  return mBytes[mPos++];
}

int16_t ResFileReader::ReadInt16() {
  Need(2, "i16");
  const uint16_t v = static_cast<uint16_t>(mBytes[mPos] | (mBytes[mPos + 1] << 8));
  mPos += 2;
  // The bits are gathered unsigned and cast last, so FF FF reads as -1.
  return static_cast<int16_t>(v);
}

int32_t ResFileReader::ReadInt32() {
  Need(4, "i32");
  uint32_t v = 0;
  // Runs from the highest byte down: 01 02 00 00 becomes 0x201, or 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | mBytes[mPos + static_cast<size_t>(i)];
  mPos += 4;
  return static_cast<int32_t>(v);
}

uint64_t ResFileReader::ReadUInt64() {
  Need(8, "u64");
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | mBytes[mPos + static_cast<size_t>(i)];
  mPos += 8;
  return v;
}

std::string ResFileReader::ReadText() {
  uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    // Shifts go 0, 7, 14, 21, 28; a sixth byte would shift by 35, past the width of the 32-bit
    // length.
    if (shift > 28) Fail("text length runs past five bytes");
    const uint8_t b = ReadByte();
    // At shift 28 only four bits still fit, so bits 4 to 6 of the fifth byte must be clear.
    if (shift == 28 && (b & 0x70) != 0) Fail("text length exceeds 32 bits");
    // The lowest group comes first: AC 02 gives 44 + (2 << 7) = 300.
    length |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  Need(length, "text of " + std::to_string(length) + " bytes");
  std::string text(reinterpret_cast<const char*>(mBytes.data() + mPos), length);
  mPos += length;
  return text;
}

int32_t ResFileReader::ReadCount(std::string_view what, size_t minRecordBytes) {
  const int32_t count = ReadInt32();
  if (count < 0) Fail(std::string(what) + " " + std::to_string(count) + " is negative");
  // Dividing avoids an overflow in count * minRecordBytes. With 100 bytes left and 12-byte
  // records, 8 passes and 9 throws. A minimum of 0 skips this test.
  if (minRecordBytes > 0 && static_cast<size_t>(count) > Remaining() / minRecordBytes) {
    Fail(std::string(what) + " " + std::to_string(count) + " exceeds what " + std::to_string(Remaining()) +
         " bytes can hold");
  }
  return count;
}

void ResFileReader::Enter() {
  if (++mDepth > kMaxDepth) {
    // Undone before the throw, so a failed Enter leaves the depth unchanged and needs no Leave.
    --mDepth;
    Fail("records nest deeper than " + std::to_string(kMaxDepth));
  }
}

void ResFileWriter::WriteInt16(int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  mBytes.push_back(static_cast<uint8_t>(u & 0xFF));
  mBytes.push_back(static_cast<uint8_t>(u >> 8));
}

void ResFileWriter::WriteInt32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) mBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ResFileWriter::WriteUInt64(uint64_t v) {
  for (int i = 0; i < 8; ++i) mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ResFileWriter::WriteText(std::string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    throw CommonLang::ArgumentOutOfRangeException("text", "Text too long for the file layout.");
  }
  auto n = static_cast<uint32_t>(text.size());
  // The body runs once even for 0, so an empty text still writes its length byte 00.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    mBytes.push_back(b);
  } while (n != 0);
  mBytes.insert(mBytes.end(), text.begin(), text.end());
}

std::vector<uint8_t> ReadResFileBytes(const std::filesystem::path& path, std::string_view kind) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CommonLang::IOException(std::string(kind) + ": cannot open " + path.string());
  std::vector<uint8_t> bytes;
  char chunk[16384];
  while (in) {
    in.read(chunk, sizeof chunk);
    // The last chunk is usually short and sets the stream's fail state, but its bytes still belong
    // to the file, so gcount decides how many to keep.
    const auto got = static_cast<size_t>(in.gcount());
    if (bytes.size() + got > ResFileReader::kMaxFileBytes) {
      throw CommonLang::FormatException(std::string(kind) + ": file is larger than " +
                                        std::to_string(ResFileReader::kMaxFileBytes) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal
  // finish.
  if (in.bad()) throw CommonLang::IOException(std::string(kind) + ": cannot read " + path.string());
  return bytes;
}

std::span<const uint8_t> UnwrapResPayload(std::span<const uint8_t> file, std::string_view kind) {
  ResFileReader reader(file, kind);
  const int32_t n = reader.ReadInt32();
  if (n < 0) reader.Fail("payload length " + std::to_string(n) + " is negative");
  if (static_cast<size_t>(n) > reader.Remaining()) {
    reader.Fail("payload length " + std::to_string(n) + " exceeds the " + std::to_string(reader.Remaining()) +
                " bytes of the file");
  }
  // Skips the 4-byte length. The result is a view into `file`, whose buffer must outlive it.
  return file.subspan(4, static_cast<size_t>(n));
}

std::vector<uint8_t> WrapResPayload(std::span<const uint8_t> payload) {
  ResFileWriter w;
  w.WriteInt32(static_cast<int32_t>(payload.size()));
  std::vector<uint8_t> out = w.Take();
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

void CheckResFileName(std::string_view name, std::string_view kind, std::string_view label) {
  try {
    CommonLang::CheckConfinedName(name, CommonLang::NameForm::Path, label, "its folder");
  } catch (const CommonLang::PathRefusedException& e) {
    // Rethrown so that a refused name reaches callers as the same exception type as other file
    // damage.
    throw CommonLang::FormatException(std::string(kind) + ": " + e.Message());
  }
}
