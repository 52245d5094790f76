/*
 * Checks a binary writer by comparing its output with exact bytes in a MemoryStream. Block counts,
 * record ids and integers go out as little-endian fields, and the checks cover size limits, enum
 * ranges, raw ranges and the choice of record id from a factory. A reader with the same limit is
 * run over hand-made bytes to show that both sides refuse the same count. Several tests also look
 * at the stream after a failure, because how much was written before the exception is part of the
 * behaviour.
 */
#include "base/io/output_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

using CommonLang::testing::BytesOf;

TEST(OutputStreamTest, BytesAtTheLimitAreWrittenAndOneMoreIsRefusedOnBothSides) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  output.BYTES_LIMIT = 4;
  output.PutBytes(New<ByteArray>(4));
  // Four bytes of count plus four of data make 8. The limit is inclusive, so a block of exactly 4
  // passes.
  EXPECT_EQ(ms.Length(), 8);
  try {
    output.PutBytes(New<ByteArray>(5));
    FAIL() << "no overflow";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "Bytes overflow : 5");
  }
  EXPECT_EQ(ms.Length(), 8);  // nothing of the refused block

  // A reader with the same limit refuses the count before reading on.
  const std::vector<uint8_t> five = {5, 0, 0, 0, 1, 2, 3, 4, 5};
  MemoryStream in(five);
  InputStream input(&in, nullptr);
  input.BYTES_LIMIT = 4;
  try {
    input.GetBytes();
    FAIL() << "no overflow";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "Bytes overflow : 5");
  }
  // Just the little-endian count 5 has been consumed; the five data bytes are still unread.
  EXPECT_EQ(in.Position(), 4);
}

// Fields put into a memory stream's bytes directly leave it as writing
// through the stream does: from the start, over old bytes, past the end
// (the gap reads as zeros) and where the storage has to grow.
TEST(OutputStreamTest, FieldsPutIntoMemoryWriteAsThroughTheStream) {
  struct Start {
    const char* name;
    std::vector<uint8_t> bytes;
    int64_t length;  // cut to this before writing
    int64_t position;
  };
  const std::vector<Start> starts = {
      {"empty", {}, 0, 0},
      {"over old bytes", {9, 9, 9, 9, 9, 9}, 6, 2},
      {"past the end", {9, 9}, 2, 5},
      // The storage still holds the old bytes past the new end.
      {"past a cut end", std::vector<uint8_t>(64, 9), 2, 5},
      {"at the end", std::vector<uint8_t>(255, 7), 255, 255},
  };
  // The comma operator runs the puts from left to right, so both writers get the fields in the
  // same order. The mixed widths make later fields start at varying offsets.
  const auto putAll = [](IOutputStream& o) {
    o.PutBool(true), o.PutU8(0xFE), o.PutS8(-2), o.PutU16(0xBEEF), o.PutS16(-300);
    o.PutU32(0xDEADBEEF), o.PutS32(-70000), o.PutU64(0x0123456789ABCDEFull), o.PutS64(-5);
    o.PutF32(1.5f), o.PutF64(-0.125), o.PutUnicode(u'x'), o.PutUTF(Str("text")), o.PutVU32(300);
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    MemoryStream direct(s.bytes), forwarded(s.bytes);
    // For "past a cut end" 64 bytes are cut to 2 and the position moves to 5. Offsets 2 to 4 must
    // then read as zeros, although old 9s lay there.
    direct.SetLength(s.length), forwarded.SetLength(s.length);
    direct.SetPosition(s.position), forwarded.SetPosition(s.position);
    OutputStream toMemory(&direct, nullptr);
    // The wrapper makes toAny go through the stream interface, which gives the reference result
    // that the direct writes have to equal.
    CommonLang::testing::ForwardingStream through(forwarded);
    OutputStream toAny(&through, nullptr);
    putAll(toMemory);
    putAll(toAny);
    EXPECT_EQ(BytesOf(direct), BytesOf(forwarded));
    EXPECT_EQ(direct.Position(), forwarded.Position());
  }
  MemoryStream closed;
  OutputStream toClosed(&closed, nullptr);
  // The stream is closed after the writer was built, so the closed state has to be noticed at the
  // put itself.
  closed.Close();
  EXPECT_THROW(toClosed.PutS32(1), InvalidOperationException);
}

TEST(OutputStreamTest, StartsFromTheDefaultLimits) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  EXPECT_EQ(output.ARRAY_LIMIT, 65535);
  EXPECT_EQ(output.BYTES_LIMIT, 104857600);
  InputStream input(&ms, nullptr);
  EXPECT_EQ(input.ARRAY_LIMIT, IOStream::DEFAULT_ARRAY_LIMIT);
  EXPECT_EQ(input.BYTES_LIMIT, IOStream::DEFAULT_BYTES_LIMIT);
}

TEST(OutputStreamTest, RecordOfAnUnknownClassWritesZeroThenFails) {
  TestFactory factory;
  factory.Add(Sample::StaticType(), kSampleId);
  MemoryStream ms;
  OutputStream output(&ms, &factory);
  try {
    output.PutExt(New<Other>());
    FAIL() << "no failure";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "Can Not Resolve IExternalizable Message : CommonLangStreamTest.Other");
  }
  // The zero id is in the stream before the exception leaves PutExt, so a failed record still adds
  // four bytes.
  EXPECT_EQ(BytesOf(ms), (std::vector<uint8_t>{0, 0, 0, 0}));

  // A stream without a factory knows no class.
  MemoryStream bare;
  OutputStream noFactory(&bare, nullptr);
  EXPECT_THROW(noFactory.PutExt(New<Sample>()), IOException);
  EXPECT_EQ(BytesOf(bare), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(OutputStreamTest, RecordIdComesFromItsRunTimeClass) {
  TestFactory factory;
  factory.Add(Sample::StaticType(), kSampleId).Add(DerivedSample::StaticType(), 0x77);
  MemoryStream ms;
  OutputStream output(&ms, &factory);
  Ref<Sample> declaredAsBase = New<DerivedSample>();
  output.PutExt(declaredAsBase);
  // The low byte of the id comes first. Using the declared class would give 0x34 here, the first
  // byte of kSampleId.
  EXPECT_EQ(BytesOf(ms)[0], 0x77);
}

TEST(OutputStreamTest, EnumWritersCheckRangeAndKind) {
  // Huge is 2 to the power 40 and does not fit 32 bits, while Neg does. The 64-bit underlying type
  // alone is no reason for refusal; the value decides.
  enum class Wide : int64_t { Huge = int64_t{1} << 40, Neg = -1 };
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  EXPECT_THROW(output.PutEnum8(Color::Minus), OverflowException);  // below 0
  EXPECT_THROW(output.PutEnum32(Wide::Huge), OverflowException);
  EXPECT_THROW(output.PutEnum8(ToDyn(Color::Red)), InvalidCastException);   // int32 underlying
  EXPECT_THROW(output.PutEnum32(ToDyn(Small::One)), InvalidCastException);  // uint8 underlying
  EXPECT_THROW(output.PutEnum32(Dyn(int32_t{5})), InvalidCastException);    // not an enum
  // The five refused calls left no bytes, so range and kind are checked before anything is
  // written.
  EXPECT_EQ(ms.Length(), 0);
  output.PutEnum32(Wide::Neg);
  EXPECT_EQ(BytesOf(ms), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(OutputStreamTest, SetStreamKeepsLimitsAndFactory) {
  TestFactory factory;
  factory.Add(Sample::StaticType(), kSampleId);
  MemoryStream first, second;
  OutputStream output(&first, &factory);
  output.BYTES_LIMIT = 3;
  output.PutU8(1);
  output.SetStream(&second);
  output.PutExt(New<Sample>());
  EXPECT_EQ(first.Length(), 1);
  // The record id is resolved through the factory given at construction, although the target
  // stream has changed since.
  EXPECT_EQ(BytesOf(second)[0], 0x34);
  EXPECT_EQ(output.Factory(), &factory);
  // The limit of 3 set before SetStream still applies, so a block of 4 is refused.
  EXPECT_THROW(output.PutBytes(New<ByteArray>(4)), IOException);
}

TEST(OutputStreamTest, RawDataRangeIsChecked) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  ByteArray bytes{1, 2, 3, 4};
  output.PutRawData(bytes, 1, 2);
  EXPECT_EQ(BytesOf(ms), (std::vector<uint8_t>{2, 3}));
  // Offset 3 plus count 2 ends at 5, past the 4 bytes present. A negative offset is reported with
  // a different exception type.
  EXPECT_THROW(output.PutRawData(bytes, 3, 2), ArgumentException);
  EXPECT_THROW(output.PutRawData(bytes, -1, 1), ArgumentOutOfRangeException);
  EXPECT_EQ(ms.Length(), 2);
}

}  // namespace
}  // namespace CommonLangStreamTest
