// The binary record format against the bytes of the independent generator
// (testdata/gen/record_streams.py): every case is written by OutputStream
// and compared, then the generator's bytes are read back by InputStream.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/math/bit_set.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

using CommonLang::testing::Golden;
using CommonLang::testing::Hex;

// One entry of the format table. The name in golden selects the expected bytes, put has to produce
// exactly those bytes, and check has to consume them all while testing the decoded value. The
// writing and reading tests use the two halves independently, so an error shared by writer and
// reader cannot cancel itself out.
struct Case {
  const char* golden;
  std::function<void(IOutputStream&)> put;
  std::function<void(IInputStream&)> check;
};

// Built on the first call and shared by the tests below. It is deliberately never deleted, so no
// destructor runs at exit. Sample is the only class registered because it is the only one written
// with an id here.
TestFactory& Factory() {
  static TestFactory* factory = [] {
    auto* f = new TestFactory();
    f->Add(Sample::StaticType(), kSampleId);
    return f;
  }();
  return *factory;
}

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// Builds a new table on each call. A golden name may occur twice when two ways of writing must
// give the same bytes, such as an enum passed directly or through ToDyn. The value read is not
// always the value put: the utf_replacement and vs64_min entries expect what the format can carry
// instead.
std::vector<Case> Cases() {
  return {
      {"bool_true", [](auto& o) { o.PutBool(true); }, [](auto& i) { EXPECT_TRUE(i.GetBool()); }},
      {"bool_false", [](auto& o) { o.PutBool(false); }, [](auto& i) { EXPECT_FALSE(i.GetBool()); }},
      {"u8_255", [](auto& o) { o.PutU8(255); }, [](auto& i) { EXPECT_EQ(i.GetU8(), 255); }},
      {"s8_min", [](auto& o) { o.PutS8(-128); }, [](auto& i) { EXPECT_EQ(i.GetS8(), -128); }},
      {"u16_max", [](auto& o) { o.PutU16(0xFFFF); },
       [](auto& i) { EXPECT_EQ(i.GetU16(), 0xFFFF); }},
      {"u16_1234", [](auto& o) { o.PutU16(0x1234); },
       [](auto& i) { EXPECT_EQ(i.GetU16(), 0x1234); }},
      {"s16_min", [](auto& o) { o.PutS16(-32768); },
       [](auto& i) { EXPECT_EQ(i.GetS16(), -32768); }},
      {"s16_minus2", [](auto& o) { o.PutS16(-2); }, [](auto& i) { EXPECT_EQ(i.GetS16(), -2); }},
      {"u32_deadbeef", [](auto& o) { o.PutU32(0xDEADBEEF); },
       [](auto& i) { EXPECT_EQ(i.GetU32(), 0xDEADBEEFu); }},
      {"s32_min", [](auto& o) { o.PutS32(kMin32); },
       [](auto& i) { EXPECT_EQ(i.GetS32(), kMin32); }},
      {"s32_258", [](auto& o) { o.PutS32(258); }, [](auto& i) { EXPECT_EQ(i.GetS32(), 258); }},
      {"s32_minus1", [](auto& o) { o.PutS32(-1); }, [](auto& i) { EXPECT_EQ(i.GetS32(), -1); }},
      {"u64_0102030405060708", [](auto& o) { o.PutU64(0x0102030405060708ull); },
       [](auto& i) { EXPECT_EQ(i.GetU64(), 0x0102030405060708ull); }},
      {"s64_min", [](auto& o) { o.PutS64(kMin64); },
       [](auto& i) { EXPECT_EQ(i.GetS64(), kMin64); }},
      {"s64_minus2", [](auto& o) { o.PutS64(-2); }, [](auto& i) { EXPECT_EQ(i.GetS64(), -2); }},
      {"f32_one", [](auto& o) { o.PutF32(1.0f); }, [](auto& i) { EXPECT_EQ(i.GetF32(), 1.0f); }},
      {"f32_minus_half", [](auto& o) { o.PutF32(-0.5f); },
       [](auto& i) { EXPECT_EQ(i.GetF32(), -0.5f); }},
      {"f32_inf", [](auto& o) { o.PutF32(std::numeric_limits<float>::infinity()); },
       [](auto& i) { EXPECT_EQ(i.GetF32(), std::numeric_limits<float>::infinity()); }},
      {"f64_pi", [](auto& o) { o.PutF64(std::numbers::pi); },
       [](auto& i) { EXPECT_EQ(i.GetF64(), std::numbers::pi); }},
      {"f64_minus_1e300", [](auto& o) { o.PutF64(-1e300); },
       [](auto& i) { EXPECT_EQ(i.GetF64(), -1e300); }},
      {"unicode_A", [](auto& o) { o.PutUnicode(u'A'); },
       [](auto& i) { EXPECT_EQ(i.GetUnicode(), u'A'); }},
      {"unicode_euro", [](auto& o) { o.PutUnicode(u'\u20AC'); },
       [](auto& i) { EXPECT_EQ(i.GetUnicode(), u'\u20AC'); }},
      {"unicode_lone_surrogate", [](auto& o) { o.PutUnicode(char16_t{0xD800}); },
       [](auto& i) { EXPECT_EQ(i.GetUnicode(), char16_t{0xD800}); }},

      {"utf_null", [](auto& o) { o.PutUTF(Str()); },
       [](auto& i) { EXPECT_TRUE(i.GetUTF().IsNull()); }},
      {"utf_empty", [](auto& o) { o.PutUTF(Str::Empty()); },
       [](auto& i) {
         const Str s = i.GetUTF();
         // Null and empty text are different values in the format, so the null flag is tested
         // apart from the contents.
         EXPECT_FALSE(s.IsNull());
         EXPECT_EQ(s, "");
       }},
      {"utf_hello", [](auto& o) { o.PutUTF("hello"); },
       [](auto& i) { EXPECT_EQ(i.GetUTF(), "hello"); }},
      {"utf_multibyte", [](auto& o) { o.PutUTF("\u00e9\u20ac\U0001F600"); },
       [](auto& i) { EXPECT_EQ(i.GetUTF(), "\u00e9\u20ac\U0001F600"); }},
      // An unpaired surrogate (from UTF-16) and a malformed byte both go out
      // as U+FFFD.
      {"utf_replacement",
       [](auto& o) {
         // The literal is split because a hex escape takes in every hex digit that follows:
         // written as one piece, the b would become part of the escape instead of a separate
         // character.
         o.PutUTF(
             Str::FromUtf16(u"a\xD800"
                            u"b"));
       },
       [](auto& i) { EXPECT_EQ(i.GetUTF(), "a\uFFFDb"); }},
      {"utf_replacement",
       [](auto& o) {
         // Split for the same reason as the UTF-16 literal. This case starts from raw bytes, but
         // ends in the same golden bytes because the bad byte is replaced as well.
         o.PutUTF(
             Str(std::string("a\xFF"
                             "b")));
       },
       [](auto& i) { EXPECT_EQ(i.GetUTF(), "a\uFFFDb"); }},

      {"bytes_null", [](auto& o) { o.PutBytes(nullptr); },
       [](auto& i) { EXPECT_EQ(i.GetBytes(), nullptr); }},
      {"bytes_empty", [](auto& o) { o.PutBytes(New<ByteArray>(0)); },
       [](auto& i) {
         auto b = i.GetBytes();
         // ASSERT_NE leaves only this lambda, which is enough to avoid dereferencing null. The
         // calling test carries on and still compares the stream position.
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(b->Length(), 0);
       }},
      {"bytes_three",
       [](auto& o) {
         // Braces list the elements here, whereas the argument in New<ByteArray>(0) above is a
         // length.
         o.PutBytes(Ref<ByteArray>(new ByteArray{1, 2, 255}));
       },
       [](auto& i) {
         auto b = i.GetBytes();
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(std::vector<uint8_t>(b->begin(), b->end()), (std::vector<uint8_t>{1, 2, 255}));
       }},

      {"vu32_0", [](auto& o) { o.PutVU32(0); }, [](auto& i) { EXPECT_EQ(i.GetVU32(), 0u); }},
      {"vu32_1", [](auto& o) { o.PutVU32(1); }, [](auto& i) { EXPECT_EQ(i.GetVU32(), 1u); }},
      {"vu32_127", [](auto& o) { o.PutVU32(127); }, [](auto& i) { EXPECT_EQ(i.GetVU32(), 127u); }},
      {"vu32_128", [](auto& o) { o.PutVU32(128); }, [](auto& i) { EXPECT_EQ(i.GetVU32(), 128u); }},
      {"vu32_300", [](auto& o) { o.PutVU32(300); }, [](auto& i) { EXPECT_EQ(i.GetVU32(), 300u); }},
      {"vu32_4294967295", [](auto& o) { o.PutVU32(0xFFFFFFFFu); },
       [](auto& i) { EXPECT_EQ(i.GetVU32(), 0xFFFFFFFFu); }},
      {"vu64_max", [](auto& o) { o.PutVU64(~0ull); },
       [](auto& i) { EXPECT_EQ(i.GetVU64(), ~0ull); }},
      {"vs32_0", [](auto& o) { o.PutVS32(0); }, [](auto& i) { EXPECT_EQ(i.GetVS32(), 0); }},
      {"vs32_1", [](auto& o) { o.PutVS32(1); }, [](auto& i) { EXPECT_EQ(i.GetVS32(), 1); }},
      {"vs32_minus1", [](auto& o) { o.PutVS32(-1); }, [](auto& i) { EXPECT_EQ(i.GetVS32(), -1); }},
      {"vs32_minus64", [](auto& o) { o.PutVS32(-64); },
       [](auto& i) { EXPECT_EQ(i.GetVS32(), -64); }},
      {"vs32_min", [](auto& o) { o.PutVS32(kMin32); },
       [](auto& i) { EXPECT_EQ(i.GetVS32(), kMin32); }},
      {"vs32_max", [](auto& o) { o.PutVS32(kMax32); },
       [](auto& i) { EXPECT_EQ(i.GetVS32(), kMax32); }},
      {"vs64_max", [](auto& o) { o.PutVS64(kMax64); },
       [](auto& i) { EXPECT_EQ(i.GetVS64(), kMax64); }},
      // The most negative s64 has no code of its own: it wraps to 1, which
      // reads as 0.
      {"vs64_min", [](auto& o) { o.PutVS64(kMin64); }, [](auto& i) { EXPECT_EQ(i.GetVS64(), 0); }},
      {"vs64_minus_max", [](auto& o) { o.PutVS64(-kMax64); },
       [](auto& i) { EXPECT_EQ(i.GetVS64(), -kMax64); }},

      {"enum8_big", [](auto& o) { o.PutEnum8(Small::Big); },
       [](auto& i) { EXPECT_EQ(i.template GetEnum8<Small>(), Small::Big); }},
      {"enum8_big", [](auto& o) { o.PutEnum8(ToDyn(Small::Big)); },
       [](auto& i) { EXPECT_EQ(i.template GetEnum8<Small>(), Small::Big); }},
      {"enum32_minus", [](auto& o) { o.PutEnum32(Color::Minus); },
       [](auto& i) { EXPECT_EQ(i.template GetEnum32<Color>(), Color::Minus); }},
      {"enum32_blue", [](auto& o) { o.PutEnum32(ToDyn(Color::Blue)); },
       [](auto& i) { EXPECT_EQ(i.template GetEnum32<Color>(), Color::Blue); }},

      {"ext_null", [](auto& o) { o.PutExt(Ref<Sample>()); },
       [](auto& i) { EXPECT_EQ(i.GetExtAny(), nullptr); }},
      {"ext_sample",
       [](auto& o) {
         // A record nested in a record. The inner Sample has a null name and no child, so the case
         // covers a null text inside a record as well as the end of the recursion.
         o.PutExt(New<Sample>(7, Str("unit"), 1.5f, -3, New<Sample>(8, Str(), 0.0f, 0)));
       },
       [](auto& i) {
         // The parameter is declared auto&, so its type is dependent and the template keyword is
         // needed for the < to be read as the start of an argument list.
         auto s = i.template GetExt<Sample>();
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->ID, 7);
         EXPECT_EQ(s->Name, "unit");
         EXPECT_EQ(s->Scale, 1.5f);
         EXPECT_EQ(s->Delta, -3);
         ASSERT_NE(s->Child, nullptr);
         EXPECT_EQ(s->Child->ID, 8);
         // The null name must come back as null and not as empty text, also one level down.
         EXPECT_TRUE(s->Child->Name.IsNull());
         EXPECT_EQ(s->Child->Child, nullptr);
       }},

      {"bitset8_bit7",
       [](auto& o) {
         BitSet8 b;
         b.Set(7, true);
         // The 8-bit mask is unsigned: bit 7 gives 128, not -128. The wider sets below use signed
         // masks, where the top bit makes the value negative.
         EXPECT_EQ(b.Mask(), 0x80);
         b.WriteExternal(o);
       },
       [](auto& i) {
         BitSet8 b;
         b.ReadExternal(i);
         EXPECT_TRUE(b.Get(7));
         EXPECT_EQ(b.Mask(), 0x80);
       }},
      {"bitset16_bit15",
       [](auto& o) {
         BitSet16 b;
         b.Set(15, true);
         // Bit 15 is the sign bit of a 16-bit mask, so setting it alone gives -32768.
         EXPECT_EQ(b.Mask(), -32768);
         b.WriteExternal(o);
       },
       [](auto& i) {
         BitSet16 b;
         b.ReadExternal(i);
         EXPECT_EQ(b.Mask(), -32768);
       }},
      {"bitset32_bit31",
       [](auto& o) {
         BitSet32 b;
         b.Set(31, true);
         b.WriteExternal(o);
       },
       [](auto& i) {
         BitSet32 b;
         b.ReadExternal(i);
         // Bit 31 alone is the smallest int32_t. Comparing the whole mask also shows that no other
         // bit was set.
         EXPECT_EQ(b.Mask(), kMin32);
       }},
      {"bitset32_bits0_5",
       [](auto& o) {
         BitSet32 b;
         b.Set(0, true);
         // Bits 0 and 5 give the mask 1 + 32 = 33. The check on bit 1 guards against neighbouring
         // bits being set.
         b.Set(5, true);
         b.WriteExternal(o);
       },
       [](auto& i) {
         BitSet32 b;
         b.ReadExternal(i);
         EXPECT_TRUE(b.Get(0));
         EXPECT_TRUE(b.Get(5));
         EXPECT_FALSE(b.Get(1));
       }},
      {"bitset64_bit63",
       [](auto& o) {
         BitSet64 b;
         b.Set(63, true);
         b.WriteExternal(o);
       },
       [](auto& i) {
         BitSet64 b;
         b.ReadExternal(i);
         // Compares against a set built straight from the mask, since bit 63 alone is the smallest
         // int64_t.
         EXPECT_EQ(b, BitSet64(kMin64));
       }},
  };
}

TEST(OutputStreamTest, WritesTheGeneratorsBytes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.golden);
    MemoryStream ms;
    OutputStream output(&ms, &Factory());
    c.put(output);
    const std::vector<uint8_t> actual = CommonLang::testing::BytesOf(ms);
    // The hex dumps are built only when the comparison fails, so the second lookup of the golden
    // bytes costs nothing on success.
    EXPECT_EQ(actual, Golden(c.golden)) << Hex(actual) << " vs " << Hex(Golden(c.golden));
  }
}

TEST(InputStreamTest, ReadsTheGeneratorsBytesToTheEnd) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.golden);
    const std::vector<uint8_t> golden = Golden(c.golden);
    MemoryStream ms(golden);
    InputStream input(&ms, &Factory());
    c.check(input);
    // A correct value alone would not reveal bytes left unread, which would shift every later
    // field in a real stream. The position must therefore be exactly at the end.
    EXPECT_EQ(ms.Position(), ms.Length());
  }
}

TEST(InputStreamTest, ReadsOneBytePerReadTheSameWay) {
  // A socket may hand out one byte at a time; every read must still be
  // exact.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.golden);
    // Each read yields fewer bytes than a wide field needs, so the reader has to keep asking until
    // the field is complete: GetU64 takes eight reads here. Treating a short read as the end of
    // the data would fail.
    CommonLang::testing::TrickleStream trickle(Golden(c.golden));
    InputStream input(&trickle, &Factory());
    c.check(input);
    EXPECT_EQ(trickle.Remaining(), 0);
  }
}

TEST(OutputStreamTest, WritesTheLongestTextAndRefusesOneByteMore) {
  const std::vector<uint8_t> golden =
      CommonLang::testing::ReadTestDataFile("base/streams/utf_65534.bin");
  std::string text = "ab";
  // The limit counts UTF-8 bytes, not characters. Each euro sign takes three bytes, so the text
  // has 2 + 21844 * 3 = 65534 bytes in only 21846 characters.
  for (int i = 0; i < 21844; ++i) text += "\u20AC";
  // Stops the test if the compiler's execution character set is not UTF-8, since the sizes below
  // would then mean nothing.
  ASSERT_EQ(text.size(), 65534u);

  MemoryStream ms;
  // Plain text involves no class ids, so no factory is needed.
  OutputStream output(&ms, nullptr);
  output.PutUTF(Str(text));
  EXPECT_EQ(CommonLang::testing::BytesOf(ms), golden);

  ms.SetPosition(0);
  InputStream input(&ms, nullptr);
  EXPECT_EQ(input.GetUTF(), Str(text));

  MemoryStream refused;
  OutputStream overflow(&refused, nullptr);
  // One ASCII character adds one byte, giving 65535, the smallest size that is refused.
  const std::string tooLong = text + "c";
  try {
    overflow.PutUTF(Str(tooLong));
    FAIL() << "no overflow";
  } catch (const IOException& e) {
    // The message repeats the entire text, followed by its size in bytes.
    EXPECT_EQ(e.Message(), "PutUTF overflow : " + tooLong + "\nSize=65535");
  }
  // The size is checked before anything is written, so a refused text leaves no partial field,
  // such as a stray length, in the stream.
  EXPECT_EQ(refused.Length(), 0);
}

}  // namespace
}  // namespace CommonLangStreamTest
