/*
 * Exercises the IOUtil helpers in three groups: exact reads and bounded copies between streams,
 * records turned into bytes or cloned, and gzip packing. Streams that deliver little per read show
 * that the helpers loop until they have what was asked. The record tests share a fixture whose
 * factory knows Sample and DerivedSample but not Other, which separates the calls that need a type
 * id from those that do not.
 */
#include "base/io/io_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/memory_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

using CommonLang::testing::TrickleStream;

// Copies the array into a vector so that comparisons go by content and not by reference. The
// reference must not be null.
std::vector<uint8_t> VectorOf(const Ref<ByteArray>& bytes) {
  return {bytes->begin(), bytes->end()};
}
using CommonLang::testing::BytesOf;

// Counts flushes, to see whether a copy finished.
class FlushCountingStream : public MemoryStream {
 public:
  void Flush() override { ++flushes; }
  int flushes = 0;
};

TEST(IOUtilTest, ExactReadsCompleteFromOneBytePerRead) {
  TrickleStream one({1, 2, 3, 4, 5});
  ByteArray data(6);
  // Offset 1 leaves slot 0 at its initial zero, and the five bytes take five reads of one byte.
  IOUtil::ReadToEnd(one, data, 1, 5);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.end()),
            (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(one.Reads(), 5);

  TrickleStream shortOne({1, 2, 3, 4});
  ByteArray five(5);
  try {
    IOUtil::ReadToEnd(shortOne, five, 0, 5);
    FAIL() << "no end of stream";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "EOF of stream");
  }
  EXPECT_EQ(five[3], 4);  // what arrived stays in the array
  // Offset 3 plus count 3 gives 6, past the array's length of 5, so the arguments themselves are
  // refused.
  EXPECT_THROW(IOUtil::ReadToEnd(shortOne, five, 3, 3), ArgumentException);

  TrickleStream empty({});
  // Despite the "Try" in its name, the call reports an empty stream by throwing.
  EXPECT_THROW(IOUtil::TryReadByte(empty), EndOfStreamException);
}

TEST(IOUtilTest, ReadExpectOfZeroReadsNothing) {
  TrickleStream stream({9});
  // Zero bytes give an empty array rather than null, and the stream is not even asked, so the 9 is
  // still there for the next call.
  auto none = IOUtil::ReadExpect(stream, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(stream.Reads(), 0);
  EXPECT_EQ(VectorOf(IOUtil::ReadExpect(stream, 1)), (std::vector<uint8_t>{9}));
  EXPECT_THROW(IOUtil::ReadExpect(stream, -1), ArgumentOutOfRangeException);
}

TEST(IOUtilTest, ReadToObeysItsPredicate) {
  struct ReadToCase {
    const char* name;
    int64_t total;
    int stopAtCall;  // the call of progress that answers false; -1 never
    bool result;
    std::string copied;
    int flushes;
  };
  // With portions of 4 bytes, progress is asked before and after each read, and a portion is
  // written only after the second answer. Refusing call 1 therefore drops the "abcd" already read,
  // while refusing call 2 leaves it in the output. Flush happens only when the copy is complete.
  // With a total of 0 the copy succeeds even though call 0 would be refused.
  const std::vector<ReadToCase> cases = {
      {"whole copy", 10, -1, true, "abcdefghij", 1},
      {"part of the input", 4, -1, true, "abcd", 1},
      {"refused before the first read", 10, 0, false, "", 0},
      {"refused after the first read", 10, 1, false, "", 0},
      {"refused before the second read", 10, 2, false, "abcd", 0},
      {"input ends early", 20, -1, false, "abcdefghij", 0},
      {"nothing to copy", 0, 0, true, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "abcdefghij";
    MemoryStream input(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    FlushCountingStream output;
    int calls = 0;
    // Calls are numbered from 0, so a stopAtCall of -1 matches none of them.
    const bool result = IOUtil::ReadTo(
        input, output, c.total, [&](int32_t) { return calls++ != c.stopAtCall; }, 4);
    EXPECT_EQ(result, c.result);
    const auto bytes = output.Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.copied);
    EXPECT_EQ(output.flushes, c.flushes);
  }
}

TEST(IOUtilTest, WholeStreamCopies) {
  std::vector<uint8_t> bytes(3000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  // At 700 bytes per read, 3000 bytes need at least five reads, the last one partial.
  TrickleStream src(bytes, 700);
  EXPECT_EQ(VectorOf(IOUtil::ReadToEnd(src)), bytes);

  MemoryStream out;
  ByteArray data{1, 2, 3, 4};
  IOUtil::WriteToEnd(out, data, 1, 3);
  EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{2, 3, 4}));
  // Offset 2 plus count 3 passes the end of the four-byte array.
  EXPECT_THROW(IOUtil::WriteToEnd(out, data, 2, 3), ArgumentException);
}

TEST(IOUtilTest, ModulesHoldNoEmbeddedResources) {
  CodeModule module("CommonLangStreamTest");
  EXPECT_THROW(IOUtil::LoadFromAssembly(module, "data.bin"), NotSupportedException);
}

class IOUtilRecordTest : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so the registrations start the same every
  // time.
  IOUtilRecordTest() {
    mFactory.Add(Sample::StaticType(), kSampleId).Add(DerivedSample::StaticType(), 0x20);
  }
  TestFactory mFactory;
};

TEST_F(IOUtilRecordTest, ObjectToBinAndBack) {
  // A null object is written as a type id of zero, four bytes, and reads back as null. Empty and
  // null arrays, which hold no id at all, also give null.
  EXPECT_EQ(VectorOf(IOUtil::ObjectToBin(&mFactory, Ref<Sample>())),
            (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(IOUtil::BinToObjectAny(&mFactory, IOUtil::ObjectToBin(&mFactory, Ref<Sample>())),
            nullptr);
  EXPECT_EQ(IOUtil::BinToObjectAny(&mFactory, New<ByteArray>(0)), nullptr);
  EXPECT_EQ(IOUtil::BinToObjectAny(&mFactory, nullptr), nullptr);

  auto bin = IOUtil::ObjectToBin(&mFactory, New<Sample>(4, Str("n"), 2.0f, 1));
  auto back = IOUtil::BinToObject<Sample>(&mFactory, bin);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ID, 4);
  EXPECT_EQ(back->Name, "n");
  EXPECT_EQ(IOUtil::BinToObject<Sample>(&mFactory, nullptr), nullptr);

  // Other has no id in this factory, so there is nothing to write in front of its fields.
  EXPECT_THROW(IOUtil::ObjectToBin(&mFactory, New<Other>()), IOException);
  // A valid id for Sample followed by a single byte: the record is begun but cannot be finished.
  const std::vector<uint8_t> cut = {0x34, 0x12, 0, 0, 1};
  EXPECT_THROW(IOUtil::BinToObjectAny(&mFactory, New<ByteArray>(std::span<const uint8_t>(cut))),
               IOException);
}

TEST_F(IOUtilRecordTest, CloneMakesANewObjectOfTheRegisteredClass) {
  EXPECT_EQ(IOUtil::Clone(&mFactory, Ref<Sample>()), nullptr);
  auto src = New<DerivedSample>();
  src->ID = 3;
  src->Extra = 5;
  src->Child = New<Sample>(9, Str("c"), 0, 0);
  // The cast succeeds only if the copy was made as the registered class of the source. The child
  // must be a new object too, or changing the copy would change the source.
  auto copy = std::dynamic_pointer_cast<DerivedSample>(IOUtil::Clone(&mFactory, src));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, src);
  EXPECT_EQ(copy->Extra, 5);
  ASSERT_NE(copy->Child, nullptr);
  EXPECT_NE(copy->Child, src->Child);
  EXPECT_EQ(copy->Child->Name, "c");
}

TEST_F(IOUtilRecordTest, CloneIExternalizableNeedsNoTypeId) {
  // A null literal gives nothing to deduce the type from, so it is named explicitly; no factory is
  // needed for it either.
  EXPECT_EQ(IOUtil::CloneIExternalizable<Other>(nullptr, nullptr), nullptr);
  auto src = New<Other>();  // the factory does not know Other
  src->Value = 77;
  auto copy = IOUtil::CloneIExternalizable(&mFactory, src);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, src);
  EXPECT_EQ(copy->Value, 77);
}

TEST(IOUtilZipTest, UnzipGivesBackWhatZipMade) {
  // Size 0 matters because even empty data must yield a complete gzip member and come back as an
  // empty array, not as null.
  for (size_t n : {size_t{0}, size_t{1}, size_t{5000}, size_t{100000}}) {
    SCOPED_TRACE(n);
    auto data = New<ByteArray>(static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i)
      (*data)[static_cast<int32_t>(i)] = static_cast<uint8_t>((i * 31) % 251);
    auto zipped = IOUtil::Zip(data);
    ASSERT_NE(zipped, nullptr);
    // The smallest gzip member has a 10-byte header and an 8-byte trailer, and it begins with the
    // bytes 1F 8B.
    ASSERT_GE(zipped->Length(), 18);  // gzip header and trailer
    EXPECT_EQ((*zipped)[0], 0x1F);
    EXPECT_EQ((*zipped)[1], 0x8B);
    auto back = IOUtil::Unzip(zipped);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(VectorOf(back), VectorOf(data));
  }
}

TEST(IOUtilZipTest, ConcatenatedMembersUnzipInOrder) {
  auto a = IOUtil::Zip(Ref<ByteArray>(new ByteArray{'a', 'b'}));
  auto b = IOUtil::Zip(Ref<ByteArray>(new ByteArray{'c'}));
  std::vector<uint8_t> both = VectorOf(a);
  const auto second = VectorOf(b);
  both.insert(both.end(), second.begin(), second.end());
  // Portions of three bytes split the headers and trailers across reads, and the end of the first
  // member must not be taken for the end of the data.
  TrickleStream src(both, 3);
  MemoryStream dst;
  IOUtil::Unzip(src, dst);
  EXPECT_EQ(BytesOf(dst), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(IOUtilZipTest, BadDataGivesNullAndOneConsoleLine) {
  ScopedConsoleCapture capture;
  EXPECT_EQ(IOUtil::Unzip(Ref<ByteArray>(new ByteArray{1, 2, 3, 4, 5})), nullptr);
  auto zipped = IOUtil::Zip(Ref<ByteArray>(new ByteArray{1, 2, 3}));
  // Dropping 4 bytes removes the second half of the 8-byte trailer, the part that holds the
  // length.
  auto cut = New<ByteArray>(zipped->Span().first(static_cast<size_t>(zipped->Length() - 4)));
  EXPECT_EQ(IOUtil::Unzip(cut), nullptr);  // ends before the trailer
  const auto lines = capture.TakeLines();
  // One line for each of the two failed calls; a carriage return within a message does not split
  // it into more lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find('\r'), std::string::npos);
  EXPECT_THROW(IOUtil::Zip(Ref<ByteArray>()), ArgumentNullException);
}

}  // namespace
}  // namespace CommonLangStreamTest
