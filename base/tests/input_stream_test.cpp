/*
 * Feeds InputStream hand-written bytes and checks both the decoded value and how far the source
 * stream has moved. MemoryStream stands for a seekable source whose position can be read back,
 * while TrickleStream stands for a socket-like one that delivers its bytes in portions and records
 * how much was asked of it. A factory is passed only where a test reads a whole record, since
 * plain fields do not need one.
 */
#include "base/io/input_stream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

using CommonLang::testing::BytesOf;
using CommonLang::testing::TrickleStream;

// Runs the read and demands the end-of-stream exception with its exact message. A read that
// returns normally is reported as a failure, and an exception of another type escapes and fails
// the calling test.
void ExpectEof(const std::function<void()>& read) {
  try {
    read();
    ADD_FAILURE() << "no end of stream";
  } catch (const EndOfStreamException& e) {
    EXPECT_EQ(e.Message(), "EOF of stream");
  }
}

TEST(InputStreamTest, EveryPrimitiveFailsOnAShortStream) {
  struct Short {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<void(InputStream&)> read;
  };
  // Each entry holds fewer bytes than its reader needs. Prefixed forms carry a complete prefix and
  // a short body: the text announces 3 bytes and has 2, the block does the same with a four-byte
  // count. The varint ends while its last byte still has the continuation bit set.
  const std::vector<Short> cases = {
      {"u8", {}, [](InputStream& i) { i.GetU8(); }},
      {"bool", {}, [](InputStream& i) { i.GetBool(); }},
      {"u16", {1}, [](InputStream& i) { i.GetU16(); }},
      {"unicode", {1}, [](InputStream& i) { i.GetUnicode(); }},
      {"s32", {1, 2, 3}, [](InputStream& i) { i.GetS32(); }},
      {"f32", {1, 2, 3}, [](InputStream& i) { i.GetF32(); }},
      {"u64", {1, 2, 3, 4, 5, 6, 7}, [](InputStream& i) { i.GetU64(); }},
      {"f64", {1, 2, 3, 4, 5, 6, 7}, [](InputStream& i) { i.GetF64(); }},
      {"utf", {3, 0, 'a', 'b'}, [](InputStream& i) { i.GetUTF(); }},
      {"bytes", {3, 0, 0, 0, 1, 2}, [](InputStream& i) { i.GetBytes(); }},
      {"raw",
       {1, 2},
       [](InputStream& i) {
         uint8_t buf[3];
         i.GetRawData(buf);
       }},
      {"varint", {0x80, 0x80}, [](InputStream& i) { i.GetVU32(); }},
      {"ext", {0x34, 0x12, 0, 0, 7}, [](InputStream& i) { i.GetExtAny(); }},
  };
  TestFactory factory;
  // Lets the "ext" case get past its four-byte type id, so that the end of stream is met inside
  // the record's own fields.
  factory.Add(Sample::StaticType(), kSampleId);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream ms(c.bytes);
    InputStream input(&ms, &factory);
    ExpectEof([&] { c.read(input); });
  }
}

// Every fixed-width field and a text, read from memory (taken from its
// bytes) and from a stream that is not memory, over every cut of the
// bytes: the same values, the same end of stream, the same bytes left.
TEST(InputStreamTest, FieldsTakenFromMemoryReadAsFromAnyStream) {
  MemoryStream written;
  OutputStream out(&written, nullptr);
  out.PutBool(true), out.PutU8(0xFE), out.PutS8(-2), out.PutU16(0xBEEF), out.PutS16(-300);
  out.PutU32(0xDEADBEEF), out.PutS32(-70000), out.PutU64(0x0123456789ABCDEFull), out.PutS64(-5);
  out.PutF32(1.5f), out.PutF64(-0.125), out.PutUnicode(u'\u20AC'), out.PutUTF(Str("h\xC3\xA9")),
      out.PutVS32(-1234567);
  const auto all = BytesOf(written);
  // The whole line is built before it is appended, so a read that runs out logs only "| eof", and
  // the field values are compared when all of them could be read.
  const auto readAll = [](IInputStream& in, std::string& log) {
    try {
      log += std::to_string(in.GetBool()) + " " + std::to_string(in.GetU8()) + " " +
             std::to_string(in.GetS8()) + " " + std::to_string(in.GetU16()) + " " +
             std::to_string(in.GetS16()) + " " + std::to_string(in.GetU32()) + " " +
             std::to_string(in.GetS32()) + " " + std::to_string(in.GetU64()) + " " +
             std::to_string(in.GetS64()) + " " + std::to_string(in.GetF32()) + " " +
             std::to_string(in.GetF64()) + " " + std::to_string(in.GetUnicode()) + " " +
             in.GetUTF().str() + " " + std::to_string(in.GetVS32());
    } catch (const EndOfStreamException&) {
      log += "| eof";
    }
  };
  // The upper bound is inclusive: the last round reads the uncut bytes.
  for (size_t cut = 0; cut <= all.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<ptrdiff_t>(cut));
    MemoryStream memory(bytes);
    InputStream fromMemory(&memory, nullptr);
    TrickleStream trickle(bytes, 3);
    InputStream fromAny(&trickle, nullptr);
    std::string a, b;
    readAll(fromMemory, a);
    readAll(fromAny, b);
    EXPECT_EQ(a, b);
    // A cut inside a wide field must leave both sources at the same place, so the direct memory
    // path has to consume a partial field just as the general path does.
    EXPECT_EQ(memory.Length() - memory.Position(), trickle.Remaining());
  }
  MemoryStream closed(all);
  InputStream fromClosed(&closed, nullptr);
  // Closing comes after the InputStream was built, so the open state has to be checked at the read
  // and not just once at construction. The bytes are all still there, hence a different exception
  // from the end of stream.
  closed.Close();
  EXPECT_THROW(fromClosed.GetS32(), InvalidOperationException);
}

TEST(InputStreamTest, AnyNonZeroByteIsTrue) {
  const std::vector<uint8_t> bytes = {2, 0xFF, 0};
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  EXPECT_TRUE(input.GetBool());
  EXPECT_TRUE(input.GetBool());
  EXPECT_FALSE(input.GetBool());
}

TEST(InputStreamTest, AnyNegativeByteCountIsNull) {
  // Counts are little-endian signed 32-bit values. A null block consists of its count alone, so
  // the second count starts at byte 4 and the 9 at byte 8 is read next.
  const std::vector<uint8_t> bytes = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 9};
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  EXPECT_EQ(input.GetBytes(), nullptr);  // -2
  EXPECT_EQ(input.GetBytes(), nullptr);  // INT32_MIN
  EXPECT_EQ(input.GetU8(), 9);
}

TEST(InputStreamTest, ByteCountAboveTheDefaultLimitIsRefusedBeforeReading) {
  const std::vector<uint8_t> bytes = {0x01, 0x00, 0x40, 0x06, 1, 2, 3};  // 104857601
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  try {
    input.GetBytes();
    FAIL() << "no overflow";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "Bytes overflow : 104857601");
  }
  // Only the four count bytes were consumed; the limit is checked before the block itself is
  // touched.
  EXPECT_EQ(ms.Position(), 4);
}

TEST(InputStreamTest, LargeFalseByteCountFailsWithoutAllocatingIt) {
  // 104857600 is allowed, but the stream holds only a few bytes: the
  // reader must ask for bounded chunks, never for the whole count.
  std::vector<uint8_t> bytes = {0x00, 0x00, 0x40, 0x06};
  // 100000 bytes follow the count, more than one chunk, so the reader gets some full chunks before
  // the stream ends.
  bytes.resize(bytes.size() + 100000, 7);
  TrickleStream socket(bytes, 1 << 20);
  InputStream input(&socket, nullptr);
  ExpectEof([&] { input.GetBytes(); });
  // The trickle allows up to 1 MiB per read, so the bound of 64 KiB seen here comes from the
  // reader's own requests.
  EXPECT_LE(socket.LargestAsk(), 64u * 1024u);

  MemoryStream memory(bytes);  // seekable, but shorter than the count
  InputStream fromMemory(&memory, nullptr);
  ExpectEof([&] { fromMemory.GetBytes(); });
}

TEST(InputStreamTest, BlockLongerThanOneChunkArrivesWhole) {
  const int32_t n = 200000;
  std::vector<uint8_t> bytes = {0x40, 0x0D, 0x03, 0x00};  // 200000
  for (int32_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  // Portions of 5000 bytes are smaller than a 64 KiB chunk, so the reader has to continue after
  // partial reads as well as join several chunks.
  TrickleStream socket(bytes, 5000);
  InputStream input(&socket, nullptr);
  auto block = input.GetBytes();
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->Length(), n);
  // The last byte is 199999 * 7 modulo 256, that is 185. A block put together at wrong offsets
  // would hardly end on it.
  EXPECT_EQ((*block)[n - 1], static_cast<uint8_t>((n - 1) * 7));
  EXPECT_EQ(socket.Remaining(), 0);
}

TEST(InputStreamTest, VarIntReadersStopAfterTenBytes) {
  // Every byte has its continuation bit set, so the data never ends a varint. The readers stop by
  // count, without an exception, and the 32-bit one also takes ten bytes rather than the five its
  // width would need.
  std::vector<uint8_t> bytes(12, 0xFF);
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  input.GetVU64();
  EXPECT_EQ(ms.Position(), 10);
  ms.SetPosition(0);
  input.GetVS32();
  EXPECT_EQ(ms.Position(), 10);
}

TEST(InputStreamTest, SignedVarIntCodeOneReadsAsZero) {
  // In the usual zigzag code 1 stands for -1; here both signed readers give 0 for it.
  const std::vector<uint8_t> bytes = {0x01, 0x01};
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  EXPECT_EQ(input.GetVS32(), 0);
  EXPECT_EQ(input.GetVS64(), 0);
}

TEST(InputStreamTest, UndeclaredEnumValuesReadAsZero) {
  // 3 is One | Two, a combination rather than a member.
  const std::vector<uint8_t> bytes = {3, 2, 5, 0, 0, 0, 1, 0, 0, 0};
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  EXPECT_EQ(input.GetEnum8<Small>(), Small::Zero);
  EXPECT_EQ(input.GetEnum8<Small>(), Small::Two);
  EXPECT_EQ(input.GetEnum32<Color>(), Color::None);
  EXPECT_EQ(input.GetEnum32<Color>(), Color::Red);
}

TEST(InputStreamTest, MalformedUtf8ReadsAsReplacementCharacters) {
  // After the length 4, 0xC3 opens a two-byte sequence that 'b' does not continue, so it becomes
  // one replacement character and 'b' is kept. The final 0x80 is a continuation byte with no start
  // and becomes another.
  const std::vector<uint8_t> bytes = {4, 0, 'a', 0xC3, 'b', 0x80};
  MemoryStream ms(bytes);
  InputStream input(&ms, nullptr);
  EXPECT_EQ(input.GetUTF(), "a\uFFFDb\uFFFD");
}

TEST(InputStreamTest, SetStreamKeepsFactoryAndLimits) {
  TestFactory factory;
  factory.Add(Sample::StaticType(), kSampleId);
  const std::vector<uint8_t> one = {9};
  const std::vector<uint8_t> two = {0x34, 0x12, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF,
                                    0,    0,    0, 0, 0, 0, 0, 0, 0};
  MemoryStream first(one), second(two);
  InputStream input(&first, &factory);
  input.BYTES_LIMIT = 1;
  EXPECT_EQ(input.GetU8(), 9);
  input.SetStream(&second);
  // The type id at the head of the second stream can be turned into a Sample only if the factory
  // given at construction outlived the change of stream.
  auto s = input.GetExt<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ID, 1);
  EXPECT_EQ(input.BYTES_LIMIT, 1);
  EXPECT_EQ(second.Position(), second.Length());
}

}  // namespace
}  // namespace CommonLangStreamTest
