// Hostile bytes on the record streams: nesting through every path that
// reads a record inside another ends in one clear error at a fixed depth,
// and a count read from the bytes never makes room the bytes cannot fill.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/io/text_input_stream.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangNestingTest {

using namespace CommonLang;
using CommonLangStreamTest::Sample;
using CommonLangStreamTest::TestFactory;

// Each kind reads one child through a different nested read.
class IntoNode : public Object, public IExternalizable {  // GetExt(ret)
  CL_REFLECT(IntoNode)
  void WriteExternal(IOutputStream& output) override { output.PutExt(Child); }
  void ReadExternal(IInputStream& input) override { Child = input.GetExt(New<IntoNode>()); }
  Ref<IntoNode> Child;
};

class TreeNode : public Object, public IExternalizable {  // records without ids
  CL_REFLECT(TreeNode)
  void WriteExternal(IOutputStream& output) override { output.PutExtList(Kids); }
  void ReadExternal(IInputStream& input) override { Kids = input.GetExtList<TreeNode>(); }
  Ref<List<Ref<TreeNode>>> Kids;
};

struct Link {  // a value record holding a record
  Ref<Object> Next;
  void WriteExternal(IOutputStream& output) const { output.PutExt(Next); }
  void ReadExternal(IInputStream& input) { Next = input.GetExtAny(); }
};

class ChainNode : public Object, public IExternalizable {
  CL_REFLECT(ChainNode)
  void WriteExternal(IOutputStream& output) override { output.PutStructArray(Links); }
  void ReadExternal(IInputStream& input) override { Links = input.GetStructArray<Link>(); }
  Ref<Array<Link>> Links;
};

class BoxNode : public Object, public IExternalizable {  // typed values
  CL_REFLECT(BoxNode)
  void WriteExternal(IOutputStream& output) override { output.PutData(Value); }
  void ReadExternal(IInputStream& input) override { Value = input.GetData(); }
  Dyn Value;
};

CL_TYPE(IntoNode, "CommonLangNestingTest.IntoNode", IExternalizable) {}
CL_TYPE(TreeNode, "CommonLangNestingTest.TreeNode", IExternalizable) {}
CL_TYPE(ChainNode, "CommonLangNestingTest.ChainNode", IExternalizable) {}
CL_TYPE(BoxNode, "CommonLangNestingTest.BoxNode", IExternalizable) {}

namespace {

using CommonLang::testing::TrickleStream;

constexpr int32_t kSampleId = 0x11;
constexpr int32_t kIntoId = 0x12;
constexpr int32_t kTreeId = 0x13;
constexpr int32_t kChainId = 0x14;
constexpr int32_t kBoxId = 0x15;
constexpr int kHostileDepth = 100000;
constexpr const char* kTooDeep = "Records nested deeper than 512 levels";

class RecordNestingTest : public ::testing::Test {
 protected:
  RecordNestingTest() {
    mFactory.Add(Sample::StaticType(), kSampleId)
        .Add(IntoNode::StaticType(), kIntoId)
        .Add(TreeNode::StaticType(), kTreeId)
        .Add(ChainNode::StaticType(), kChainId)
        .Add(BoxNode::StaticType(), kBoxId);
  }

  // `level` written `times` times, as raw bytes, so that no writer recurses.
  static std::vector<uint8_t> Repeated(const std::function<void(IOutputStream&)>& level, int times) {
    MemoryStream ms;
    OutputStream output(&ms, nullptr);
    for (int i = 0; i < times; ++i) level(output);
    return CommonLang::testing::BytesOf(ms);
  }
  // A Sample chain `depth` records deep, complete.
  static std::vector<uint8_t> SampleChain(int depth) {
    auto bytes = Repeated([](IOutputStream& o) { SampleLevel(o); }, depth);
    for (int i = 0; i < 4; ++i) bytes.push_back(0);  // the innermost has no child
    return bytes;
  }
  static void SampleLevel(IOutputStream& o) {
    o.PutS32(kSampleId);
    o.PutS32(1);
    o.PutUTF(Str::Empty());
    o.PutF32(0);
    o.PutVS32(0);
  }

  TestFactory mFactory;
};

// One hostile stream per nested read, each 100,000 levels deep and cut off
// there: the depth error comes long before the end of the bytes.
TEST_F(RecordNestingTest, EveryNestedReadStopsAtTheDepthLimit) {
  struct Case {
    const char* name;
    std::function<void(IOutputStream&)> level;
    std::function<void(IInputStream&)> read;
  };
  const std::vector<Case> cases = {
      {"GetExtAny", SampleLevel, [](IInputStream& in) { in.GetExtAny(); }},
      {"GetExt into", [](IOutputStream& o) { o.PutS32(kIntoId); },
       [](IInputStream& in) { in.GetExt(New<IntoNode>()); }},
      {"records without ids",
       [](IOutputStream& o) { o.PutS32(1); },
       [](IInputStream& in) { in.GetExtList<TreeNode>(); }},
      {"value records",
       [](IOutputStream& o) {
         o.PutS32(kChainId);
         o.PutS32(1);
       },
       [](IInputStream& in) { in.GetExtAny(); }},
      {"typed values",
       [](IOutputStream& o) {
         o.PutU8(static_cast<uint8_t>(DataType::EXT));
         o.PutS32(kBoxId);
       },
       [](IInputStream& in) { in.GetData(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = Repeated(c.level, kHostileDepth);
    MemoryStream ms{std::span<const uint8_t>(bytes)};
    InputStream input(&ms, &mFactory);
    try {
      c.read(input);
      ADD_FAILURE() << "read " << kHostileDepth << " levels";
    } catch (const IOException& e) {
      EXPECT_EQ(e.Message(), kTooDeep);
    }
    EXPECT_EQ(input.Depth(), 0);
    EXPECT_LT(ms.Position(), 600 * 16) << "read on past the limit";
  }
}

TEST_F(RecordNestingTest, TheLimitIsExactAndTheCounterUnwindsForTheNextRead) {
  auto bytes = SampleChain(IInputStream::kMaxDepth + 1);
  const auto fits = SampleChain(IInputStream::kMaxDepth);
  bytes.insert(bytes.end(), fits.begin(), fits.end());
  MemoryStream ms{std::span<const uint8_t>(bytes)};
  InputStream input(&ms, &mFactory);
  EXPECT_THROW(input.GetExtAny(), IOException);
  EXPECT_EQ(input.Depth(), 0);

  // The same reader then reads a chain exactly at the limit.
  const auto tail = static_cast<int64_t>(bytes.size() - fits.size());
  ms.SetPosition(tail);
  auto record = input.GetExt<Sample>();
  int depth = 0;
  for (auto r = record; r != nullptr; r = r->Child) ++depth;
  EXPECT_EQ(depth, IInputStream::kMaxDepth);
  EXPECT_EQ(ms.Position(), ms.Length());
}

TEST_F(RecordNestingTest, TheTextFormSharesTheLimit) {
  std::string text;
  for (int i = 0; i < kHostileDepth; ++i) text += std::to_string(kSampleId) + ",1,0,,0,0,";
  TextInputStream input(text, &mFactory);
  try {
    input.GetExtAny();
    ADD_FAILURE() << "read " << kHostileDepth << " levels";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), kTooDeep);
  }
  EXPECT_EQ(input.Depth(), 0);
}

// Room made ahead of the elements follows the bytes that are there.
TEST_F(RecordNestingTest, RoomAheadIsBoundedByTheBytesLeft) {
  std::vector<uint8_t> ten(10, 0);
  MemoryStream seekable{std::span<const uint8_t>(ten)};
  InputStream known(&seekable, nullptr);
  EXPECT_EQ(known.ReserveFor(65535), 10);
  EXPECT_EQ(known.ReserveFor(3), 3);
  EXPECT_EQ(known.ReserveFor(-1), 0);

  TrickleStream pipe(std::vector<uint8_t>(10, 0));
  InputStream unknown(&pipe, nullptr);
  EXPECT_EQ(unknown.ReserveFor(65535), IInputStream::kReserveAhead);

  TextInputStream text("1,2,3", nullptr);
  EXPECT_EQ(text.ReserveFor(65535), 5);
}

// Counts that claim more than the bytes hold end in "EOF of stream", each
// collection kind alike, also when every level of a nest claims the most.
TEST_F(RecordNestingTest, LyingCountsEndAtTheEndOfTheBytes) {
  struct Case {
    const char* name;
    std::function<void(IInputStream&)> read;
  };
  const std::vector<Case> cases = {
      {"array", [](IInputStream& in) { in.GetArray<int32_t>([&] { return in.GetS32(); }); }},
      {"list", [](IInputStream& in) { in.GetList<int32_t>([&] { return in.GetS32(); }); }},
      {"map", [](IInputStream& in) {
         in.GetMap<int32_t, int32_t>([&] { return in.GetS32(); }, [&] { return in.GetS32(); });
       }},
      {"texts", [](IInputStream& in) { in.GetUTFArray(); }},
      {"records without ids", [](IInputStream& in) { in.GetExtArray<Sample>(); }},
      {"records with ids", [](IInputStream& in) { in.GetListAny<Sample>(); }},
      {"value records", [](IInputStream& in) { in.GetStructArray<Link>(); }},
  };
  for (const Case& c : cases) {
    for (const bool seekable : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (seekable ? " seekable" : " pipe"));
      std::vector<uint8_t> bytes = {0xFF, 0xFF, 0x00, 0x00, 0x11, 0x00};  // 65535, then 2 bytes
      MemoryStream ms{std::span<const uint8_t>(bytes)};
      TrickleStream pipe(bytes, 3);
      InputStream input(seekable ? static_cast<Stream*>(&ms) : &pipe, &mFactory);
      try {
        c.read(input);
        ADD_FAILURE() << "read a collection the bytes do not hold";
      } catch (const EndOfStreamException& e) {
        EXPECT_EQ(e.Message(), "EOF of stream");
      }
    }
  }

  // 200 nested chains, each claiming 65535 links: the first link of each
  // is the next level, the rest are missing.
  const auto nest = Repeated(
      [](IOutputStream& o) {
        o.PutS32(kChainId);
        o.PutS32(65535);
      },
      200);
  MemoryStream ms{std::span<const uint8_t>(nest)};
  InputStream input(&ms, &mFactory);
  EXPECT_THROW(input.GetExtAny(), EndOfStreamException);
  EXPECT_EQ(input.Depth(), 0);
}

TEST_F(RecordNestingTest, AMapKeyThatIsNoneIsADataError) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  output.PutS32(1);
  output.PutUTF(Str());
  output.PutUTF(Str("v"));
  ms.SetPosition(0);
  InputStream input(&ms, nullptr);
  try {
    input.GetMap<Str, Str>([&] { return input.GetUTF(); }, [&] { return input.GetUTF(); });
    ADD_FAILURE() << "read a none key";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "Map key is none");
  }
}

}  // namespace
}  // namespace CommonLangNestingTest
