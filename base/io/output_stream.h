#pragma once

// OutputStream: the binary writer of the record format. Every multi-byte
// value is little-endian; there is no padding or framing beyond what each
// operation writes.
//
// Ownership: the byte stream is not owned; the writer never flushes or
// closes it, and SetStream may point it elsewhere between operations.
// Threading: one thread at a time.

#include "base/io/i_output_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/stream.h"

namespace CommonLang {

class OutputStream : public IOutputStream {
 public:
  OutputStream(Stream* stream, IExternalizableFactory* factory)
      : IOutputStream(factory), _stream(stream) {
    SetMemory(dynamic_cast<MemoryStream*>(stream));
  }

  Stream* GetStream() const { return _stream; }
  // Points the writer at another byte stream; the limits and the factory
  // stay.
  void SetStream(Stream* stream) {
    _stream = stream;
    SetMemory(dynamic_cast<MemoryStream*>(stream));
  }

  using IOutputStream::PutRawData;

  // Writes the s32 count (-1 for null), then the bytes. Throws IOException
  // "Bytes overflow : n" before writing when n is above BYTES_LIMIT.
  void PutBytes(const Ref<ByteArray>& bytes) override;
  void PutRawData(std::span<const uint8_t> data) override;
  // Writes the u16 count of UTF-8 bytes, then the bytes: FF FF for null,
  // 00 00 for empty. Malformed UTF-8 is written with U+FFFD in its place.
  // Throws IOException "PutUTF overflow : ..." before writing when the
  // text takes 65535 bytes or more.
  void PutUTF(const Str& value) override;

 protected:
  void DoPutBool(bool value) override { _stream->WriteByte(value ? 1 : 0); }
  void DoPutU8(uint8_t value) override { _stream->WriteByte(value); }
  void DoPutS8(int8_t value) override { _stream->WriteByte(static_cast<uint8_t>(value)); }
  void DoPutU16(uint16_t value) override { PutLittle(value); }
  void DoPutS16(int16_t value) override { PutLittle(static_cast<uint16_t>(value)); }
  void DoPutU32(uint32_t value) override { PutLittle(value); }
  void DoPutS32(int32_t value) override { PutLittle(static_cast<uint32_t>(value)); }
  void DoPutU64(uint64_t value) override { PutLittle(value); }
  void DoPutS64(int64_t value) override { PutLittle(static_cast<uint64_t>(value)); }
  void DoPutF32(float value) override;
  void DoPutF64(double value) override;
  void DoPutUnicode(char16_t value) override { PutLittle(static_cast<uint16_t>(value)); }

 private:
  // One write of the value's little-endian bytes.
  template <class U>
  void PutLittle(U value) {
    uint8_t bytes[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    _stream->Write(bytes);
  }

  Stream* _stream;
};

}  // namespace CommonLang
