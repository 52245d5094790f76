#pragma once

// InputStream: the binary reader of the record format, the counterpart of
// OutputStream. Every read is exact: the bytes still missing are asked for
// until all are there, and a stream that ends first throws
// EndOfStreamException "EOF of stream" (an IOException).
//
// Ownership: the byte stream is not owned; SetStream may point the reader
// elsewhere between operations. Fixed-width values are read through the
// reader's own 8-byte scratch array, so they allocate nothing; from a
// MemoryStream they are taken from its bytes directly.
// Threading: one thread at a time.

#include "base/io/i_input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/stream.h"

namespace CommonLang {

class InputStream : public IInputStream {
 public:
  InputStream(Stream* stream, IExternalizableFactory* factory)
      : IInputStream(factory), _stream(stream) {
    SetMemory(dynamic_cast<MemoryStream*>(stream));
  }

  Stream* GetStream() const { return _stream; }
  // Points the reader at another byte stream; the limits, the factory and
  // the scratch array stay.
  void SetStream(Stream* stream) {
    _stream = stream;
    SetMemory(dynamic_cast<MemoryStream*>(stream));
  }

  using IInputStream::GetRawData;

  // Reads the s32 count: above BYTES_LIMIT throws IOException "Bytes
  // overflow : n" and reads nothing more; negative gives null, 0 a new
  // empty array. The block is read in bounded steps, so a false count
  // fails with "EOF of stream" without allocating it.
  Ref<ByteArray> GetBytes() override;
  void GetRawData(std::span<uint8_t> data) override;
  // The u16 count 0 gives the empty text, 0xFFFF null. Malformed UTF-8
  // reads as U+FFFD.
  Str GetUTF() override;

  // Length minus position of a byte stream that can seek, else -1.
  int64_t RemainingHint() const override;

 protected:
  // Any non-zero byte reads as true.
  bool DoGetBool() override { return DoGetU8() != 0; }
  uint8_t DoGetU8() override;
  int8_t DoGetS8() override { return static_cast<int8_t>(DoGetU8()); }
  uint16_t DoGetU16() override { return GetLittle<uint16_t>(); }
  int16_t DoGetS16() override { return static_cast<int16_t>(GetLittle<uint16_t>()); }
  uint32_t DoGetU32() override { return GetLittle<uint32_t>(); }
  int32_t DoGetS32() override { return static_cast<int32_t>(GetLittle<uint32_t>()); }
  uint64_t DoGetU64() override { return GetLittle<uint64_t>(); }
  int64_t DoGetS64() override { return static_cast<int64_t>(GetLittle<uint64_t>()); }
  float DoGetF32() override;
  double DoGetF64() override;
  char16_t DoGetUnicode() override { return static_cast<char16_t>(GetLittle<uint16_t>()); }

 private:
  void Fill(size_t count);
  template <class U>
  U GetLittle() {
    Fill(sizeof(U));
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
      value |= static_cast<U>(static_cast<U>(_buff[i]) << (8 * i));
    return value;
  }

  Stream* _stream;
  uint8_t _buff[8] = {};
};

}  // namespace CommonLang
