#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "netlib/network.h"
#include "netlib/protobuf_helper.h"
#include "netlib/read_stream.h"
#include "netlib/write_stream.h"

namespace CommonNetWork {
namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<ReadStream> StreamOver(const Bytes& bytes) {
  return std::make_unique<ReadStream>(CommonLang::New<CommonLang::ByteArray>(std::span<const uint8_t>(bytes)), 0,
                                      static_cast<int32_t>(bytes.size()));
}

Bytes Written(const CommonLang::MemoryStream& stream) {
  const auto bytes = stream.Bytes();
  return Bytes(bytes.begin(), bytes.end());
}

TEST(ReadStreamTest, ReadVarint32) {
  struct Case {
    Bytes in;
    std::optional<int32_t> value;
    int32_t consumed;
  } cases[] = {
      {{0x00}, 0, 1},
      {{0x7F}, 127, 1},
      {{0x80, 0x01}, 128, 2},
      {{0xAC, 0x02}, 300, 2},
      {{0xAC, 0x02, 0x05}, 300, 2},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 0x7FFFFFFF, 5},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1, 5},
      {{0x80, 0x80, 0x80, 0x80, 0x00}, 0, 5},
      {{}, std::nullopt, 0},
      {{0xAC}, std::nullopt, 0},
      {{0x80, 0x80, 0x80, 0x80}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    auto stream = StreamOver(c.in);
    EXPECT_EQ(stream->ReadVarint32(), c.value);
    EXPECT_EQ(stream->Pos(), c.consumed);
  }
  for (const Bytes& corrupt : {Bytes{0x80, 0x80, 0x80, 0x80, 0x80}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}}) {
    auto stream = StreamOver(corrupt);
    try {
      stream->ReadVarint32();
      ADD_FAILURE() << "no error for " << testing::PrintToString(corrupt);
    } catch (const CommonLang::IOException& e) {
      EXPECT_STREQ(e.what(), "corrupt frame");
    }
  }
}

TEST(ReadStreamTest, ReadIntLongAndBytes) {
  auto stream = StreamOver({0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                            0x07, 0x08, 0x09, 0x0A, 0x0B});
  EXPECT_EQ(stream->ReadInt(), 0x04030201);
  EXPECT_EQ(stream->ReadInt(), -2);
  EXPECT_EQ(stream->ReadLong(), 0x0807060504030201LL);
  EXPECT_EQ(stream->Avaliable(), 3);
  EXPECT_EQ(stream->ReadInt(), std::nullopt);
  EXPECT_EQ(stream->ReadLong(), std::nullopt);
  EXPECT_EQ(stream->ReadBytes(4), nullptr);
  EXPECT_EQ(stream->ReadBytes(-1), nullptr);
  EXPECT_EQ(stream->Avaliable(), 3);
  auto two = stream->ReadBytes(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Bytes(two->begin(), two->end()), (Bytes{0x09, 0x0A}));
  auto none = stream->ReadBytes(0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(stream->Avaliable(), 1);
  EXPECT_FALSE(stream->GetSingleMessage());
}

TEST(ReadStreamTest, SubStreamSharesTheBufferAndMovesPastIt) {
  auto stream = StreamOver({0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  ASSERT_TRUE(stream->ReadBytes(1));
  auto view = stream->SubStream(4);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(stream->Pos(), 5);
  EXPECT_EQ(view->Avaliable(), 4);
  EXPECT_EQ(view->ReadInt(), 0x05040302);
  EXPECT_EQ(view->ReadInt(), std::nullopt);  // the view ends where it was cut
  EXPECT_EQ(stream->SubStream(2), nullptr);
  EXPECT_EQ(stream->SubStream(-1), nullptr);
  EXPECT_EQ(stream->Pos(), 5);
  EXPECT_NE(stream->SubStream(1), nullptr);
  EXPECT_EQ(stream->Avaliable(), 0);
}

TEST(ReadStreamTest, MarkSkipAndCheck) {
  auto stream = StreamOver({1, 2, 3, 4, 5, 6, 7, 8});
  stream->SkipBytes(1);
  stream->Mark();
  ASSERT_TRUE(stream->ReadInt());
  EXPECT_EQ(stream->LengthToMark(), 4);
  stream->SetToMark();
  EXPECT_EQ(stream->Pos(), 1);
  EXPECT_TRUE(stream->CheckEnough(7));
  EXPECT_FALSE(stream->CheckEnough(8));
  stream->SkipBytes(-3);
  EXPECT_EQ(stream->Pos(), 1);
  stream->SkipBytes(100);
  EXPECT_EQ(stream->Pos(), 8);
  EXPECT_EQ(stream->Avaliable(), 0);
  stream->Reset();
  EXPECT_EQ(stream->Pos(), 0);
  EXPECT_EQ(stream->EndPos(), 0);
}

TEST(ReadStreamTest, ViewOutsideItsBufferIsRefused) {
  auto buff = CommonLang::New<CommonLang::ByteArray>(4);
  EXPECT_THROW(ReadStream(buff, 2, 3), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(ReadStream(buff, -1, 1), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(ReadStream(nullptr, 0, 1), CommonLang::ArgumentOutOfRangeException);
}

TEST(ReadStreamTest, TryRewindOnlyWhenTheTailIsShortAndMuchWasRead) {
  constexpr int32_t kSize = Network::MAX_MASSEAGE_LEN * 4;
  constexpr int32_t kMsg = Network::MAX_MASSEAGE_LEN;
  struct Case {
    int32_t pos;
    int32_t end;
    bool rewinds;
  } cases[] = {
      {kMsg + 1, kSize - 100, true},
      {kMsg, kSize - 100, false},               // not more than one message read
      {kMsg + 1, kSize - kMsg, false},          // the free tail still holds a message
      {kMsg + 1, kSize - kMsg + 1, true},
      {kSize - 100, kSize - 100, true},         // all read: the stream empties
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " " << c.end);
    auto buff = CommonLang::New<CommonLang::ByteArray>(kSize);
    for (int32_t i = 0; i < kSize; ++i) (*buff)[i] = static_cast<uint8_t>(i * 7);
    ReadStream stream(buff, 0, c.end);
    stream.SkipBytes(c.pos);
    stream.TryRewind();
    if (!c.rewinds) {
      EXPECT_EQ(stream.Pos(), c.pos);
      EXPECT_EQ(stream.EndPos(), c.end);
      continue;
    }
    EXPECT_EQ(stream.Pos(), 0);
    EXPECT_EQ(stream.EndPos(), c.end - c.pos);
    if (c.end > c.pos) {
      EXPECT_EQ((*buff)[0], static_cast<uint8_t>(c.pos * 7));
    }
  }
}

TEST(ReadStreamTest, RewindMovesTheUnreadBytesToTheStart) {
  auto stream = StreamOver({1, 2, 3, 4, 5});
  stream->Rewind();  // nothing read: nothing moves
  EXPECT_EQ(stream->EndPos(), 5);
  stream->SkipBytes(2);
  stream->Rewind();
  EXPECT_EQ(stream->Pos(), 0);
  EXPECT_EQ(stream->EndPos(), 3);
  auto rest = stream->ReadBytes(3);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(Bytes(rest->begin(), rest->end()), (Bytes{3, 4, 5}));
  stream->Rewind();  // all read: the stream empties
  EXPECT_EQ(stream->Pos(), 0);
  EXPECT_EQ(stream->EndPos(), 0);
}

TEST(WriteStreamTest, WritesTheSameFormsTheReadStreamReads) {
  struct Case {
    int32_t value;
    Bytes varint;
    Bytes int32;
  } cases[] = {
      {0, {0x00}, {0x00, 0x00, 0x00, 0x00}},
      {127, {0x7F}, {0x7F, 0x00, 0x00, 0x00}},
      {128, {0x80, 0x01}, {0x80, 0x00, 0x00, 0x00}},
      {300, {0xAC, 0x02}, {0x2C, 0x01, 0x00, 0x00}},
      {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CommonLang::MemoryStream memory(64);
    WriteStream out(nullptr, &memory);
    out.writeVarint32(c.value);
    EXPECT_EQ(Written(memory), c.varint);
    out.Reset();
    out.writeInt(c.value);
    EXPECT_EQ(Written(memory), c.int32);
    out.Reset();
    out.writeVarint32(c.value);
    out.writeInt(c.value);
    out.write(0x5A);
    out.writeBytes(c.varint);
    auto in = StreamOver(Written(memory));
    EXPECT_EQ(in->ReadVarint32(), c.value);
    EXPECT_EQ(in->ReadInt(), c.value);
    auto tail = in->ReadBytes(in->Avaliable());
    Bytes expected{0x5A};
    expected.insert(expected.end(), c.varint.begin(), c.varint.end());
    EXPECT_EQ(Bytes(tail->begin(), tail->end()), expected);
  }
}

TEST(WriteStreamTest, NegativeVarintIsRefused) {
  CommonLang::MemoryStream memory(16);
  WriteStream out(nullptr, &memory);
  for (int32_t negative : {-1, INT32_MIN}) {
    try {
      out.writeVarint32(negative);
      ADD_FAILURE() << "no error for " << negative;
    } catch (const CommonLang::ArgumentException& e) {
      EXPECT_STREQ(e.what(), "negetive not support");
    }
  }
  EXPECT_TRUE(Written(memory).empty());
}

TEST(WriteStreamTest, FullStreamRefusesWholeWritesInsteadOfGrowing) {
  CommonLang::MemoryStream memory(8);
  WriteStream out(nullptr, &memory);
  out.writeInt(1);
  out.writeBytes(Bytes{1, 2, 3});
  EXPECT_THROW(out.writeVarint32(300), CommonLang::IOException);  // 2 bytes, 1 left
  EXPECT_THROW(out.writeInt(1), CommonLang::IOException);
  EXPECT_THROW(out.writeBytes(Bytes{1, 2}), CommonLang::IOException);
  EXPECT_EQ(Written(memory).size(), 7u);
  out.write(9);
  EXPECT_THROW(out.write(9), CommonLang::IOException);
  EXPECT_EQ(memory.Capacity(), 8);
  EXPECT_EQ(Written(memory), (Bytes{1, 0, 0, 0, 1, 2, 3, 9}));
}

TEST(ProtobufHelperTest, GetCRC32) {
  struct Case {
    const char* text;
    uint32_t crc;
  } cases[] = {
      {"", 0},
      {"123456789", 0xCBF43926u},
      {"a", 0xE8B7BE43u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"caf\xC3\xA9", 0xC403C7FAu},  // "caf?": one '?' per character outside ASCII
      {"\xF0\x9F\x98\x80", 0x6464C2B0u},  // "?"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProtobufHelper::GetCRC32(c.text), static_cast<int32_t>(c.crc));
  }
  EXPECT_EQ(ProtobufHelper::GetCRC32("123456789"), -873187034);
}

TEST(ProtobufHelperTest, TextSizes) {
  struct Case {
    const char* text;
    int32_t utf8;
    int32_t utf16;
  } cases[] = {{"", 0, 0}, {"abc", 3, 6}, {"h\xC3\xA9llo", 6, 10}, {"\xE4\xB8\xAD", 3, 2}, {"\xF0\x9F\x98\x80", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProtobufHelper::StringSize(c.text), c.utf8);
    EXPECT_EQ(ProtobufHelper::BytesSize(c.text), c.utf16);
  }
}

TEST(ProtobufHelperTest, SixtyFourBitsAsTwoHalves) {
  struct Case {
    double value;
    double h;
    double l;
  } cases[] = {
      {1.0, 1072693248.0, 0.0},           // 0x3FF00000 00000000
      {-0.0, 2147483648.0, 0.0},          // 0x80000000 00000000
      {5e-324, 0.0, 1.0},                 // the smallest subnormal
      {-2.0, 3221225472.0, 0.0},          // 0xC0000000 00000000
      {3.141592653589793, 1074340347.0, 1413754136.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    double h = -1;
    double l = -1;
    ProtobufHelper::UInt64ToHL(c.value, h, l);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(l, c.l);
    EXPECT_EQ(std::bit_cast<uint64_t>(ProtobufHelper::UInt64FromHL(h, l)), std::bit_cast<uint64_t>(c.value));
  }
  // A negative half is taken as a signed 32-bit value.
  EXPECT_EQ(std::bit_cast<uint64_t>(ProtobufHelper::UInt64FromHL(-1.0, -2.0)), 0xFFFFFFFFFFFFFFFEull);
  EXPECT_EQ(std::bit_cast<uint64_t>(ProtobufHelper::UInt64FromHL(-1073741824.0, 7.0)), 0xC000000000000007ull);
}

}  // namespace
}  // namespace CommonNetWork
