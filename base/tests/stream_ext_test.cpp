/*
 * Checks the StreamExt helpers that move bytes between arrays, files, memory streams and gzip
 * data, and how GZipStream behaves when left open or closed twice. The Of overloads turn arrays,
 * streams and strings into Bytes, so expectations compare whole contents. Noise supplies
 * repeatable input, and Decompressed brings a gzip buffer back for comparison. Stream positions
 * matter: some helpers start from 0, while decompression starts where the source stands.
 */
#include "base/ext/stream_ext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/io/file_stream.h"
#include "base/io/gzip_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "base/tests/support/test_streams.h"
#include "tolvane_paths.h"

namespace CommonLang {
namespace {

using Z = StreamExt::ZipType;
using Bytes = std::vector<uint8_t>;

Bytes Of(const Ref<ByteArray>& a) {
  return {a->begin(), a->end()};
}
Bytes Of(const MemoryStream& s) {
  return {s.Bytes().begin(), s.Bytes().end()};
}
Bytes Of(const std::string& s) {
  return {s.begin(), s.end()};
}
Ref<ByteArray> BytesArray(const Bytes& b) {
  return New<ByteArray>(std::span<const uint8_t>(b));
}

// Bytes that compress poorly, so inputs span several chunks.
Bytes Noise(size_t n) {
  Bytes b(n);
  // The fixed seed gives the same bytes on every run. The unsigned product wraps modulo 2^32, and
  // the shift below skips the low bits, which repeat after very few steps in such a generator.
  uint32_t x = 12345;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<uint8_t>(x >> 16);
  }
  return b;
}

Bytes Decompressed(const Bytes& gz) {
  MemoryStream source(gz);
  return Of(*StreamExt::GetDecompressGZip(source, Z::SYSTEM));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing::TrickleStream;  // at most one byte per read

TEST(StreamExtTest, ToArrayReadsFromTheStartAndLeavesTheFileOpen) {
  EXPECT_EQ(StreamExt::ToArray(nullptr), nullptr);
  testing::TempDir dir;
  const std::string path = dir.File("data.bin");
  std::ofstream(path, std::ios::binary) << "hello";
  FileStream file(path, FileMode::Open, FileAccess::Read);
  // Reading on from position 3 would give only "lo", so the full "hello" shows that the helper
  // rewinds first.
  file.SetPosition(3);
  EXPECT_EQ(Of(StreamExt::ToArray(&file)), Of(std::string("hello")));
  EXPECT_TRUE(file.CanRead());
}

TEST(StreamExtTest, GetBytesFromIndexToEnd) {
  MemoryStream stream(Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(Of(StreamExt::GetBytes(stream, 4)), (Bytes{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(StreamExt::GetBytes(stream, 10)->Length(), 0);
}

TEST(StreamExtTest, ToFileStreamWritesTheTailAndClosesTheFile) {
  testing::TempDir dir;
  const std::string path = dir.File("out.bin");
  MemoryStream stream(Of(std::string("abcdef")));
  FileStream file(path, FileMode::Create, FileAccess::Write);
  StreamExt::ToFileStream(stream, file, 2);
  // The file object is still in scope, so the bytes read back below reached the disk through the
  // call's own close, not the destructor.
  EXPECT_FALSE(file.CanWrite());
  EXPECT_EQ(ReadFile(path), "cdef");
}

TEST(StreamExtTest, ToMemoryStreamPrefixesEachMemoryStreamWithItsLength) {
  testing::TempDir dir;
  auto a = New<MemoryStream>(Bytes{7, 8, 9});
  a->SetPosition(3);  // the whole content counts, wherever the position is
  auto file = New<FileStream>(dir.File("skip"), FileMode::Create);
  // The null entry and the FileStream add nothing, not even a prefix, while the empty MemoryStream
  // still adds four zero bytes. The prefix is a 32-bit length, high byte first, so the output is 4
  // + 3 + 4 = 11 bytes.
  CommonLang::Array<Ref<Stream>> streams{a, nullptr, file, New<MemoryStream>()};
  auto out = StreamExt::ToMemoryStream(streams);
  EXPECT_EQ(Of(*out), (Bytes{0, 0, 0, 3, 7, 8, 9, 0, 0, 0, 0}));
  EXPECT_EQ(out->Position(), out->Length());
}

TEST(StreamExtTest, PutStreamWritesNothingForEmptyBuffers) {
  MemoryStream target;
  StreamExt::PutStream(nullptr, target);
  StreamExt::PutStream(New<ByteArray>(0), target);
  EXPECT_EQ(target.Length(), 0);
  StreamExt::PutStream(BytesArray({1, 2}), target);
  EXPECT_EQ(Of(target), (Bytes{1, 2}));
}

TEST(StreamExtTest, CompressedBuffersRoundTrip) {
  for (const size_t n : {1u, 1023u, 1024u, 5000u, 70000u}) {
    const Bytes data = Noise(n);
    auto stream = StreamExt::GetMemoryStreamCGZip(BytesArray(data), Z::ZIPLIB);
    EXPECT_EQ(stream->Position(), stream->Length());
    const Bytes gz = Of(StreamExt::GetBytesCGZip(BytesArray(data), Z::SYSTEM));
    EXPECT_EQ(Of(*stream), gz);
    // A gzip header takes at least 10 bytes and the trailer 8. ASSERT stops the test before the
    // magic bytes are indexed in a buffer that is too small.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(Decompressed(gz), data) << n;
  }
  // Empty and null arrays give no output at all, unlike an empty source stream, which yields a
  // complete member.
  EXPECT_EQ(StreamExt::GetBytesCGZip(New<ByteArray>(0), Z::SYSTEM)->Length(), 0);
  EXPECT_EQ(StreamExt::GetBytesCGZip(nullptr, Z::SYSTEM)->Length(), 0);
}

TEST(StreamExtTest, CompressedStreamsRoundTripAndTargetsStayOpen) {
  for (const size_t n : {0u, 1u, 1024u, 5000u}) {
    const Bytes data = Noise(n);
    MemoryStream source(data);
    source.SetPosition(static_cast<int64_t>(n));  // compression starts from 0 anyway
    MemoryStream target;
    EXPECT_EQ(&StreamExt::PutCompressGZip(source, target, Z::SYSTEM), &target);
    EXPECT_TRUE(target.CanWrite());
    EXPECT_GT(target.Length(), 0);  // an empty source still makes a whole gzip member
    auto gz = StreamExt::GetCompressGZip(source, Z::SYSTEM);
    EXPECT_EQ(gz->Position(), gz->Length());
    // Compression leaves the result at its end, and decompression reads from the current position,
    // so without this rewind it would find no input.
    gz->SetPosition(0);
    auto back = StreamExt::GetDecompressGZip(*gz, Z::SYSTEM);
    EXPECT_EQ(Of(*back), data) << n;
    EXPECT_EQ(back->Position(), back->Length());
    EXPECT_TRUE(gz->CanRead());
  }
}

TEST(StreamExtTest, DecompressesTheGzipToolsOutput) {
  FileStream file(std::string(TOLVANE_TESTDATA) + "/base/gzip/hello.txt.gz", FileMode::Open,
                  FileAccess::Read);
  auto text = StreamExt::GetDecompressGZip(file, Z::SYSTEM);
  EXPECT_EQ(Of(*text), Of(std::string("first line of the fixture\nsecond line, the last\n")));
}

TEST(StreamExtTest, DecompressionStartsAtTheSourcePosition) {
  Bytes framed{0xAA, 0xBB};
  const Bytes gz = Of(StreamExt::GetBytesCGZip(BytesArray({5, 6, 7}), Z::SYSTEM));
  framed.insert(framed.end(), gz.begin(), gz.end());
  MemoryStream source(framed);
  source.SetPosition(2);
  EXPECT_EQ(Of(*StreamExt::GetDecompressGZip(source, Z::SYSTEM)), (Bytes{5, 6, 7}));
}

TEST(StreamExtTest, DecompressionRefusesDataThatExpandsPastTheCap) {
  const Bytes gz = Of(StreamExt::GetBytesCGZip(New<ByteArray>(5000), Z::SYSTEM));
  MemoryStream exact(gz);
  // The cap counts decompressed bytes and is inclusive: 5000 bytes pass a cap of 5000 and fail at
  // 4999.
  EXPECT_EQ(StreamExt::GetDecompressGZip(exact, Z::SYSTEM, 5000)->Length(), 5000);
  MemoryStream over(gz);
  EXPECT_THROW(StreamExt::GetDecompressGZip(over, Z::SYSTEM, 4999), InvalidDataException);
}

TEST(StreamExtTest, DecompressionReadsEveryMemberAndTrickledInput) {
  Bytes two = Of(StreamExt::GetBytesCGZip(BytesArray({1, 2}), Z::SYSTEM));
  const Bytes second = Of(StreamExt::GetBytesCGZip(BytesArray({3}), Z::SYSTEM));
  two.insert(two.end(), second.begin(), second.end());
  // Members laid end to end decode to their joined contents, so decoding must go on after the
  // first trailer.
  EXPECT_EQ(Decompressed(two), (Bytes{1, 2, 3}));
  // One-byte reads split headers and trailers, so a short read must not be taken for the end of
  // input.
  TrickleStream slow(two);
  EXPECT_EQ(Of(*StreamExt::GetDecompressGZip(slow, Z::SYSTEM)), (Bytes{1, 2, 3}));
  // No input at all counts as empty output, not as a truncated member.
  EXPECT_EQ(Decompressed({}), Bytes{});
}

TEST(StreamExtTest, CorruptOrTruncatedGzipFails) {
  const Bytes gz = Of(StreamExt::GetBytesCGZip(BytesArray(Noise(3000)), Z::SYSTEM));
  Bytes flipped = gz;
  flipped[flipped.size() / 2] ^= 0xFF;
  Bytes badCrc = gz;
  // The last 8 bytes are the CRC-32 and then the length, 4 bytes each, so size - 6 falls inside
  // the CRC and the compressed data stays intact.
  badCrc[badCrc.size() - 6] ^= 0x01;
  // Cutting 5 bytes leaves the compressed data complete but only 3 of the 8 trailer bytes.
  Bytes truncated(gz.begin(), gz.end() - 5);
  Bytes notGzip = Of(std::string("plain text, no gzip"));
  for (const Bytes* bad : {&flipped, &badCrc, &truncated, &notGzip})
    EXPECT_THROW(Decompressed(*bad), InvalidDataException);
}

TEST(StreamExtTest, ClosedStreamsFail) {
  MemoryStream closed;
  closed.Close();
  EXPECT_THROW(StreamExt::PutStreamCGZip(BytesArray({1}), closed, Z::SYSTEM),
               InvalidOperationException);
  EXPECT_THROW(StreamExt::GetDecompressGZip(closed, Z::SYSTEM), InvalidOperationException);
}

TEST(GZipStreamTest, UnclosedCompressorWritesNoTrailer) {
  MemoryStream target;
  {
    // Leaving the scope destroys the compressor without Close, and the destructor does not end the
    // member, so the collected bytes lack a trailer.
    GZipStream zip(target, CompressionMode::Compress);
    zip.Write(Bytes{1, 2, 3});
    zip.Flush();  // a sync point: the data so far is out, the member is not ended
  }
  const Bytes partial = Of(target);
  EXPECT_THROW(Decompressed(partial), InvalidDataException);
  GZipStream zip(target, CompressionMode::Compress);
  EXPECT_FALSE(zip.CanSeek());
  EXPECT_THROW(zip.Length(), NotSupportedException);
  uint8_t buffer[4];
  // An operation the mode cannot serve gives NotSupportedException, whereas writing after Close
  // gives InvalidOperationException.
  EXPECT_THROW(zip.Read(buffer), NotSupportedException);
  zip.Close();
  zip.Close();
  EXPECT_THROW(zip.Write(Bytes{1}), InvalidOperationException);
}

}  // namespace
}  // namespace CommonLang
