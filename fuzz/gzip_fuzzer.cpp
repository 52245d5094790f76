// Decompresses arbitrary bytes as gzip data, and compresses them and
// decompresses the result, which must give them back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ext/stream_ext.h"
#include "base/io/gzip_stream.h"
#include "base/io/memory_stream.h"
#include "fuzz/fuzz_support.h"

using CommonLang::MemoryStream;
using CommonLang::StreamExt;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  {
    // Made before the stream and the output, and checked while `out` is still alive, so both
    // count. For 10 input bytes the limit is 64 MiB plus 40,960 bytes.
    const tolvane_fuzz::HeapGrowth growth;
    MemoryStream in(bytes);
    try {
      const auto out = StreamExt::GetDecompressGZip(in, StreamExt::ZipType::SYSTEM);
      growth.Check("decompress", size);
    } catch (const CommonLang::InvalidDataException&) {
    }
  }
  {
    // Small reads walk the member and buffer boundaries.
    MemoryStream in(bytes);
    CommonLang::GZipStream zip(in, CommonLang::CompressionMode::Decompress);
    uint8_t chunk[7];
    try {
      // Output is overwritten seven bytes at a time, so nothing piles up here; a read of 0 ends
      // the loop.
      while (zip.Read(chunk) > 0) {
      }
    } catch (const CommonLang::InvalidDataException&) {
    }
  }
  // No catch from here on: a refusal of our own compressed data escapes and ends the run as a
  // crash.
  MemoryStream plain(bytes);
  const auto packed = StreamExt::GetCompressGZip(plain, StreamExt::ZipType::SYSTEM);
  // Decompression must start at the first packed byte, wherever compressing left the position.
  packed->SetPosition(0);
  const auto back = StreamExt::GetDecompressGZip(*packed, StreamExt::ZipType::SYSTEM)->ToArray();
  const auto got = back->Span();
  // Sizes go first, since std::equal would read past `bytes` if `got` were longer.
  if (got.size() != size || !std::equal(got.begin(), got.end(), bytes.begin()))
    tolvane_fuzz::Fail("gzip", "compressed bytes do not decompress to themselves");
  return 0;
}
