/*
 * Pins down how MemoryStream and FileStream treat position, length and end of data by writing,
 * moving and reading back. The file test writes through a StreamWriter into a temporary directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/io/file_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/text_writer.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"

namespace CommonLang {
namespace {

std::span<const uint8_t> SpanOf(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(MemoryStreamTest, WritesReadsAndKeepsCapacity) {
  MemoryStream ms;
  ms.Write(SpanOf("hello"));
  EXPECT_EQ(ms.Length(), 5);
  EXPECT_EQ(ms.Position(), 5);
  ms.SetPosition(1);
  uint8_t buf[8] = {};
  // Only 4 bytes remain after position 1, so the 8-byte buffer is partly filled. At the end Read
  // gives 0 and ReadByte gives -1.
  EXPECT_EQ(ms.Read(buf), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "ello");
  EXPECT_EQ(ms.Read(buf), 0);
  EXPECT_EQ(ms.ReadByte(), -1);

  const int32_t capacity = ms.Capacity();
  // Truncating pulls the position back from 5 to 0 but keeps the buffer for reuse.
  ms.SetLength(0);
  EXPECT_EQ(ms.Position(), 0);
  EXPECT_EQ(ms.Capacity(), capacity);
}

TEST(MemoryStreamTest, AnEmptyReadTouchesNothing) {
  MemoryStream ms;
  ms.Write(SpanOf("ab"));
  ms.SetPosition(0);
  // An empty span with no storage behind it, as a zero-length block gives.
  EXPECT_EQ(ms.Read(std::span<uint8_t>()), 0);
  EXPECT_EQ(ms.Position(), 0);
  EXPECT_EQ(ms.ReadByte(), 'a');
}

TEST(MemoryStreamTest, WritingPastTheEndZeroFillsTheGap) {
  MemoryStream ms;
  // The position may lie beyond the end. The write then lands at index 3, making the length 4 with
  // zeros at 0 to 2.
  ms.SetPosition(3);
  ms.WriteByte(7);
  auto bytes = ms.ToArray();
  ASSERT_EQ(bytes->Length(), 4);
  EXPECT_EQ((*bytes)[0], 0);
  EXPECT_EQ((*bytes)[3], 7);
}

TEST(FileStreamTest, RoundTripAndMissingFile) {
  testing::TempDir dir;
  const std::string path = dir.File("a.bin");
  {
    // The inner scope releases writer and stream before the file is opened again for reading.
    auto fs = New<FileStream>(path, FileMode::Create, FileAccess::Write);
    StreamWriter writer(fs);
    writer.WriteLine("line one");
    writer.Flush();
  }
  FileStream in(path, FileMode::Open, FileAccess::Read);
  EXPECT_EQ(in.Length(), 9);
  uint8_t buf[16] = {};
  EXPECT_EQ(in.Read(buf), 9);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 9), "line one\n");
  EXPECT_THROW(FileStream(dir.File("missing"), FileMode::Open, FileAccess::Read), IOException);
}

}  // namespace
}  // namespace CommonLang
