#pragma once

// GZipStream: gzip (RFC 1952) compression onto, or decompression from, an
// inner stream, through zlib at its default level.
//
// The inner stream stays the caller's: it is never closed here and must
// outlive this stream. Compressed output is complete only after Close(),
// which writes the member's trailer; destroying an unclosed stream only
// releases the compressor (nothing more is written). Decompression reads
// every member of the input in turn; an input that ends inside a member,
// or bytes that are not gzip data, throw InvalidDataException. Input with
// no byte at all reads as empty.
//
// Not thread-safe; the stream cannot seek.

#include <memory>
#include <vector>

#include "base/io/stream.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

CL_DECLARE_EXCEPTION(InvalidDataException, IOException, "Found invalid data while decoding.");

enum class CompressionMode { Decompress = 0, Compress = 1 };

class GZipStream : public Stream {
 public:
  GZipStream(Stream& inner, CompressionMode mode);
  ~GZipStream() override;
  GZipStream(const GZipStream&) = delete;
  GZipStream& operator=(const GZipStream&) = delete;

  bool CanRead() const override {
    return mState != nullptr && mMode == CompressionMode::Decompress;
  }
  bool CanWrite() const override { return mState != nullptr && mMode == CompressionMode::Compress; }
  bool CanSeek() const override { return false; }

  // Throw NotSupportedException.
  int64_t Length() const override;
  int64_t Position() const override;
  void SetPosition(int64_t position) override;
  void SetLength(int64_t length) override;

  // Returns up to buffer.size() decompressed bytes; 0 at the end.
  int32_t Read(std::span<uint8_t> buffer) override;
  // Compresses `buffer` onto the inner stream.
  void Write(std::span<const uint8_t> buffer) override;
  // Compressing: writes out everything compressed so far (a sync point),
  // then flushes the inner stream.
  void Flush() override;
  // Compressing: ends the gzip member. Later reads and writes fail.
  void Close() override;

 private:
  struct State;

  void CheckOpen() const;
  void Deflate(int flush);
  bool FillInput();

  Stream& mInner;
  CompressionMode mMode;
  std::unique_ptr<State> mState;
};

}  // namespace CommonLang
