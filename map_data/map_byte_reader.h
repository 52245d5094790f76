#pragma once

// Bounded little-endian reading and writing of the map asset blocks. Map
// assets can arrive through hot update, so every count and length is
// checked against the bytes left before anything is allocated; a read past
// the end, a negative count or a count the rest cannot hold throws
// MapDataError, which the loaders turn into a failed load.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class MapDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MapByteReader {
 public:
  explicit MapByteReader(std::span<const uint8_t> bytes) noexcept : mBytes(bytes) {}

  size_t Position() const noexcept { return mPos; }
  size_t Remaining() const noexcept { return mBytes.size() - mPos; }

  uint8_t ReadU8() { return *Take(1); }
  bool ReadBool() { return ReadU8() != 0; }
  int16_t ReadI16() { return Load<int16_t>(); }
  int32_t ReadI32() { return Load<int32_t>(); }
  uint32_t ReadU32() { return Load<uint32_t>(); }

  // A count of records that take at least `minRecordBytes` each; throws
  // when negative or when the bytes left cannot hold that many.
  int32_t ReadCount(size_t minRecordBytes) {
    const int32_t n = ReadI32();
    CheckCount(n, minRecordBytes);
    return n;
  }
  void CheckCount(int64_t n, size_t minRecordBytes) const {
    if (n < 0) throw MapDataError("negative count " + std::to_string(n) + " at byte " + std::to_string(mPos));
    if (minRecordBytes > 0 && static_cast<uint64_t>(n) > Remaining() / minRecordBytes)
      throw MapDataError("count " + std::to_string(n) + " at byte " + std::to_string(mPos) +
                         " runs past the end of the block");
  }

  // n raw bytes, viewed in place.
  std::span<const uint8_t> ReadBytes(size_t n) { return {Take(n), n}; }

  // An i32 count, then that many i32 values, appended to `out`.
  template <class Out>
  void ReadI32List(Out& out) {
    const int32_t n = ReadCount(4);
    const uint8_t* p = Take(static_cast<size_t>(n) * 4);
    for (int32_t i = 0; i < n; ++i) out.push_back(LoadAt<int32_t>(p + static_cast<size_t>(i) * 4));
  }
  std::vector<int32_t> ReadI32List() {
    std::vector<int32_t> out;
    ReadI32List(out);
    return out;
  }

  // UTF-8 text behind an i16 byte length (the basic block's layer names).
  std::string ReadShortString() {
    const int16_t n = ReadI16();
    if (n < 0) throw MapDataError("negative text length at byte " + std::to_string(mPos));
    return TakeString(static_cast<size_t>(n));
  }
  // UTF-8 text behind a ULEB128 byte length (the atlas table's names).
  std::string ReadString() {
    uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) throw MapDataError("text length too long at byte " + std::to_string(mPos));
      const uint8_t b = ReadU8();
      n |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (n > Remaining()) throw MapDataError("text runs past the end of the block at byte " + std::to_string(mPos));
    return TakeString(static_cast<size_t>(n));
  }

  // A little-endian value at `p` (for callers that take a run of records
  // with ReadBytes and parse it in place).
  template <class T>
  static T ValueAt(const uint8_t* p) noexcept {
    return LoadAt<T>(p);
  }

  // Reads the whole i32 word array of `count` values into `out` (resized).
  void ReadI32Array(int32_t count, std::vector<int32_t>& out) {
    CheckCount(count, 4);
    const uint8_t* p = Take(static_cast<size_t>(count) * 4);
    out.resize(static_cast<size_t>(count));
    if constexpr (std::endian::native == std::endian::little) {
      if (count > 0) std::memcpy(out.data(), p, static_cast<size_t>(count) * 4);
    } else {
      for (int32_t i = 0; i < count; ++i) out[static_cast<size_t>(i)] = LoadAt<int32_t>(p + static_cast<size_t>(i) * 4);
    }
  }

 private:
  const uint8_t* Take(size_t n) {
    if (n > Remaining()) [[unlikely]]
      Truncated(n);
    const uint8_t* p = mBytes.data() + mPos;
    mPos += n;
    return p;
  }
  [[noreturn, gnu::noinline, gnu::cold]] void Truncated(size_t n) const {
    throw MapDataError("block truncated: " + std::to_string(n) + " bytes wanted at byte " + std::to_string(mPos) +
                       ", " + std::to_string(Remaining()) + " left");
  }
  std::string TakeString(size_t n) {
    const uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
  }
  template <class T>
  static T LoadAt(const uint8_t* p) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
      T v;
      std::memcpy(&v, p, sizeof(T));
      return v;
    }
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i);
    return static_cast<T>(u);
  }
  template <class T>
  T Load() {
    return LoadAt<T>(Take(sizeof(T)));
  }

  std::span<const uint8_t> mBytes;
  size_t mPos = 0;
};

// The writing side, for the encoders and the test builders.
class MapByteWriter {
 public:
  std::vector<uint8_t>& Bytes() noexcept { return mBytes; }
  std::vector<uint8_t> Take() noexcept { return std::move(mBytes); }

  void WriteU8(uint8_t v) { mBytes.push_back(v); }
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
  void WriteI16(int16_t v) { Store(static_cast<uint16_t>(v)); }
  void WriteI32(int32_t v) { Store(static_cast<uint32_t>(v)); }
  void WriteU32(uint32_t v) { Store(v); }
  void WriteBytes(std::span<const uint8_t> bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }
  template <class List>
  void WriteI32List(const List& values) {
    WriteI32(static_cast<int32_t>(values.size()));
    for (int32_t v : values) WriteI32(v);
  }
  void WriteShortString(std::string_view text) {
    WriteI16(static_cast<int16_t>(text.size()));
    mBytes.insert(mBytes.end(), text.begin(), text.end());
  }
  void WriteString(std::string_view text) {
    uint64_t n = text.size();
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      WriteU8(b);
    } while (n != 0);
    mBytes.insert(mBytes.end(), text.begin(), text.end());
  }

 private:
  template <class U>
  void Store(U u) {
    for (size_t i = 0; i < sizeof(U); ++i) mBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  std::vector<uint8_t> mBytes;
};
