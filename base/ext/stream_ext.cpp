/*
 * Turns streams and byte arrays into one another, with or without gzip, by moving everything
 * through small fixed chunks. The simpler calls are built on the fuller ones: those returning a
 * new memory stream or byte array make the target themselves and hand it to the matching Put
 * method. Calls that read a whole source rewind it first, while decompression starts wherever the
 * source stands. No state is kept between calls, but the position of each stream read moves and is
 * not restored.
 */
#include "base/ext/stream_ext.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "base/ext/convert_ext.h"
#include "base/io/gzip_stream.h"

namespace CommonLang {
namespace {

// Reads the stream from its position to its end.
Ref<ByteArray> ReadToEnd(Stream& stream) {
  std::vector<uint8_t> bytes;
  std::array<uint8_t, 4096> chunk;
  // A read may fill only part of the chunk, so just its first n bytes are appended; a count of 0
  // marks the end.
  for (int32_t n; (n = stream.Read(chunk)) > 0;)
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  return New<ByteArray>(std::span<const uint8_t>(bytes));
}

bool IsEmpty(const Ref<ByteArray>& buffer) {
  return buffer == nullptr || buffer->Length() == 0;
}

}  // namespace

Ref<ByteArray> StreamExt::ToArray(Stream* fileStream) {
  if (fileStream == nullptr) return nullptr;
  fileStream->SetPosition(0);
  return ReadToEnd(*fileStream);
}

Ref<ByteArray> StreamExt::GetBytes(Stream& stream, int32_t index) {
  stream.SetPosition(index);
  return ReadToEnd(stream);
}

void StreamExt::ToFileStream(Stream& stream, Stream& fileStream, int32_t startIndex) {
  try {
    // The source is read completely before the first write, so a failing read leaves nothing
    // written, though the target is still closed.
    const Ref<ByteArray> bytes = GetBytes(stream, startIndex);
    fileStream.Write(bytes->Span());
  } catch (...) {
    fileStream.Close();
    throw;
  }
  fileStream.Close();
}

Ref<MemoryStream> StreamExt::ToMemoryStream(const Array<Ref<Stream>>& streams) {
  auto out = New<MemoryStream>();
  for (const Ref<Stream>& s : streams) {
    // The cast gives null for a null element as well as for another stream type. Neither leaves a
    // length record, so the output can hold fewer records than the array has elements.
    const auto* memory = dynamic_cast<const MemoryStream*>(s.get());
    if (memory == nullptr) continue;
    const std::span<const uint8_t> content = memory->Bytes();
    // The length goes first so that a reader knows where each content ends: 300 bytes are preceded
    // by 00 00 01 2C.
    out->Write(ConvertExt::ToBytesBigEndian(static_cast<int32_t>(content.size()))->Span());
    out->Write(content);
  }
  return out;
}

void StreamExt::PutStream(const Ref<ByteArray>& buffer, Stream& targetStream) {
  if (IsEmpty(buffer)) return;
  targetStream.Write(buffer->Span());
  targetStream.Flush();
}

void StreamExt::PutStreamCGZip(const Ref<ByteArray>& buffer, Stream& targetStream,
                               ZipType /*zipType*/) {
  if (IsEmpty(buffer)) return;
  GZipStream zip(targetStream, CompressionMode::Compress);
  zip.Write(buffer->Span());
  zip.Flush();
  targetStream.Flush();
  zip.Close();
}

Ref<MemoryStream> StreamExt::GetMemoryStreamCGZip(const Ref<ByteArray>& buffer, ZipType zipType) {
  auto out = New<MemoryStream>();
  PutStreamCGZip(buffer, *out, zipType);
  return out;
}

Ref<ByteArray> StreamExt::GetBytesCGZip(const Ref<ByteArray>& buffer, ZipType zipType) {
  return GetMemoryStreamCGZip(buffer, zipType)->ToArray();
}

Stream& StreamExt::PutCompressGZip(Stream& selfStream, Stream& targetStream, ZipType /*zipType*/) {
  selfStream.SetPosition(0);
  // A length of 300 gives a 300-byte buffer and 5000 gives 1024. A length of 0 skips the read
  // loop, since a buffer without room could receive nothing.
  const auto chunk = static_cast<size_t>(std::clamp<int64_t>(selfStream.Length(), 0, 1024));
  GZipStream zip(targetStream, CompressionMode::Compress);
  if (chunk > 0) {
    std::vector<uint8_t> buffer(chunk);
    for (int32_t n; (n = selfStream.Read(buffer)) > 0;)
      zip.Write(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
  }
  zip.Flush();
  // Closing finishes the gzip data, so it comes before the target's flush, which then covers the
  // last bytes too.
  zip.Close();
  targetStream.Flush();
  return targetStream;
}

Ref<MemoryStream> StreamExt::GetCompressGZip(Stream& self, ZipType zipType) {
  auto out = New<MemoryStream>();
  PutCompressGZip(self, *out, zipType);
  return out;
}

Ref<MemoryStream> StreamExt::GetDecompressGZip(Stream& self, ZipType zipType) {
  return GetDecompressGZip(self, zipType, std::numeric_limits<int64_t>::max());
}

Ref<MemoryStream> StreamExt::GetDecompressGZip(Stream& self, ZipType /*zipType*/,
                                               int64_t maxBytes) {
  auto out = New<MemoryStream>();
  GZipStream zip(self, CompressionMode::Decompress);
  std::array<uint8_t, 1024> chunk;
  for (int32_t n; (n = zip.Read(chunk)) > 0;) {
    // Tested before the write, so the output never exceeds the limit; reaching it exactly is
    // accepted. Subtracting n instead of adding it to the length avoids overflow when maxBytes is
    // the largest int64. With a limit of 1500, a first chunk of 1024 passes (0 > 476 is false) and
    // a second one throws (1024 > 476).
    if (out->Length() > maxBytes - n)
      throw InvalidDataException("gzip data expands past " + std::to_string(maxBytes) + " bytes");
    out->Write(std::span<const uint8_t>(chunk.data(), static_cast<size_t>(n)));
  }
  out->Flush();
  zip.Close();
  return out;
}

}  // namespace CommonLang
