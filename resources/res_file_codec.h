#pragma once

// The byte layer of the version, bundle-list and asset-map files: little-
// endian integers, one-byte flags and texts as an unsigned LEB128 byte
// count followed by UTF-8, inside a file that starts with an i32 payload
// length (all but the CDN version file).
//
// The files come from the package, the persistent folder and the resource
// server alike, so the reader trusts nothing: every length and count is
// checked against the bytes that remain before anything is allocated, and
// damage throws CommonLang::FormatException whose message starts with the
// file's kind ("ABVersion.dat: ...").
//
// Not thread-safe; a reader or writer belongs to one caller.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ResFileReader {
 public:
  // Largest file the client reads in these layouts.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  // Deepest nesting of records inside records.
  static constexpr int32_t kMaxDepth = 64;

  // Reads `bytes`, which must outlive the reader; `kind` names the file in
  // errors.
  ResFileReader(std::span<const uint8_t> bytes, std::string_view kind);

  uint8_t ReadByte();
  // Any non-zero byte is true.
  bool ReadFlag() { return ReadByte() != 0; }
  int16_t ReadInt16();
  int32_t ReadInt32();
  uint64_t ReadUInt64();
  std::string ReadText();
  // Reads an i32 count of records that take `minRecordBytes` each at
  // least; throws unless 0 <= count and all of them can fit in what
  // remains. `what` names the count in the error.
  int32_t ReadCount(std::string_view what, size_t minRecordBytes);

  // Marks one more level of nesting; throws past kMaxDepth. Pair with
  // Leave.
  void Enter();
  void Leave() noexcept { --mDepth; }

  size_t Remaining() const noexcept { return mBytes.size() - mPos; }
  const std::string& Kind() const noexcept { return mKind; }
  // Throws FormatException "<kind>: <what>".
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  void Need(size_t n, std::string_view what) const;

  std::span<const uint8_t> mBytes;
  size_t mPos = 0;
  int32_t mDepth = 0;
  std::string mKind;
};

class ResFileWriter {
 public:
  void WriteByte(uint8_t v) { mBytes.push_back(v); }
  void WriteFlag(bool v) { mBytes.push_back(v ? 1 : 0); }
  void WriteInt16(int16_t v);
  void WriteInt32(int32_t v);
  void WriteUInt64(uint64_t v);
  void WriteText(std::string_view text);

  const std::vector<uint8_t>& Bytes() const noexcept { return mBytes; }
  std::vector<uint8_t> Take() noexcept { return std::move(mBytes); }

 private:
  std::vector<uint8_t> mBytes;
};

// Returns the whole file at `path`; throws FormatException naming `kind`
// when it is larger than ResFileReader::kMaxFileBytes and IOException when
// it cannot be read.
std::vector<uint8_t> ReadResFileBytes(const std::filesystem::path& path, std::string_view kind);

// Returns the payload of a wrapped file: the N bytes after its i32 length
// N. Bytes after them are ignored.
std::span<const uint8_t> UnwrapResPayload(std::span<const uint8_t> file, std::string_view kind);

// Returns `payload` with its i32 length in front.
std::vector<uint8_t> WrapResPayload(std::span<const uint8_t> payload);

// Throws FormatException naming `kind` unless `name` may name a file
// inside its folder: relative, '/' between segments, no empty, "." or ".."
// segment, no backslash, NUL, drive or scheme prefix.
void CheckResFileName(std::string_view name, std::string_view kind, std::string_view label);

// Decodes the wrapped file `file` into `record` (a record type with a
// static FileName and Decode(ResFileReader&)).
template <class Record>
void DecodeWrappedResFile(Record& record, std::span<const uint8_t> file) {
  ResFileReader reader(UnwrapResPayload(file, Record::FileName), Record::FileName);
  record.Decode(reader);
}

// Returns a new record read from the wrapped file at `path`.
template <class Record>
std::shared_ptr<Record> ReadWrappedResFile(const std::filesystem::path& path) {
  const std::vector<uint8_t> file = ReadResFileBytes(path, Record::FileName);
  auto record = std::make_shared<Record>();
  DecodeWrappedResFile(*record, file);
  return record;
}
