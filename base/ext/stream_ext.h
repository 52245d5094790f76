#pragma once

// StreamExt: whole-stream byte helpers and gzip (RFC 1952) compression of
// streams and byte arrays.
//
// The gzip operations take a ZipType and ignore it: compression is always
// zlib's gzip at its default level. Streams given by the caller stay open
// unless an operation says it closes them; compressors the operations make
// are released on every path, failures included. Stream failures (closed
// streams, corrupt gzip data) reach the caller.

#include <cstdint>

#include "base/io/memory_stream.h"
#include "base/io/stream.h"
#include "base/lang/array.h"

namespace CommonLang {

class StreamExt {
 public:
  enum class ZipType : int32_t { SYSTEM = 0, ZIPLIB = 1 };

  // Null for null; else every byte of the stream from its start (the
  // position is moved to 0 first). The stream stays open.
  static Ref<ByteArray> ToArray(Stream* fileStream);
  // Moves the stream to `index` and returns the bytes from there on.
  static Ref<ByteArray> GetBytes(Stream& stream, int32_t index);
  // Writes GetBytes(stream, startIndex) to `fileStream` and closes it.
  static void ToFileStream(Stream& stream, Stream& fileStream, int32_t startIndex);
  // A new stream holding, for each memory stream of `streams`, its length
  // as four bytes big-endian and its whole content; other elements are
  // skipped. Positioned at its end.
  static Ref<MemoryStream> ToMemoryStream(const Array<Ref<Stream>>& streams);

  // Writes the bytes to the target and flushes it; nothing for an empty or
  // null buffer.
  static void PutStream(const Ref<ByteArray>& buffer, Stream& targetStream);
  // Gzip-compresses the bytes into the target, which stays open; nothing
  // for an empty or null buffer.
  static void PutStreamCGZip(const Ref<ByteArray>& buffer, Stream& targetStream, ZipType zipType);
  // PutStreamCGZip into a new memory stream, positioned at its end.
  static Ref<MemoryStream> GetMemoryStreamCGZip(const Ref<ByteArray>& buffer, ZipType zipType);
  // The bytes of GetMemoryStreamCGZip.
  static Ref<ByteArray> GetBytesCGZip(const Ref<ByteArray>& buffer, ZipType zipType);

  // Moves the source to 0 and gzip-compresses all of it into the target
  // (which stays open), reading in chunks of min(1024, length). Returns
  // the target.
  static Stream& PutCompressGZip(Stream& selfStream, Stream& targetStream, ZipType zipType);
  // PutCompressGZip into a new memory stream, positioned at its end.
  static Ref<MemoryStream> GetCompressGZip(Stream& self, ZipType zipType);
  // Decompresses gzip data from the source's current position into a new
  // memory stream, positioned at its end. The source stays open. Throws
  // InvalidDataException for data that is not gzip or ends early.
  static Ref<MemoryStream> GetDecompressGZip(Stream& self, ZipType zipType);
  // The same, refusing with InvalidDataException data that expands past
  // `maxBytes`: a few kilobytes of outside gzip can otherwise ask for
  // gigabytes.
  static Ref<MemoryStream> GetDecompressGZip(Stream& self, ZipType zipType, int64_t maxBytes);
};

}  // namespace CommonLang
