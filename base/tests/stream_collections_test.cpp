// Collections and typed values on the record streams, against the bytes of
// testdata/gen/stream_collections.py.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/binding/property_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/io/data_type.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/io/text_input_stream.h"
#include "base/io/text_output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

using CommonLang::testing::BytesOf;
using CommonLang::testing::Hex;

// These ids are part of the expected bytes: Other records appear with id 7 in
// "list_ext_ids_7_0_7". Id 9 has to stay unregistered, because ElementFailuresReachTheCaller
// relies on it being unknown.
constexpr int32_t kOtherId = 7;
constexpr int32_t kSampleTestId = 8;

std::vector<uint8_t> Golden(std::string_view name) {
  return CommonLang::testing::GoldenIn("base/streams/collections.hex", name);
}

// The same golden entries taken as characters, for comparing with what TextOutputStream writes.
std::string GoldenText(std::string_view name) {
  const auto bytes = Golden(name);
  return std::string(bytes.begin(), bytes.end());
}

// A value record: s16 X, then u8 Flag.
struct Cell {
  int16_t X = 0;
  uint8_t Flag = 0;
  // Writes three bytes and no id or length, so ReadExternal must take the same fields in the same
  // order and width; a mismatch would shift each element after the first.
  void WriteExternal(IOutputStream& output) const {
    output.PutS16(X);
    output.PutU8(Flag);
  }
  void ReadExternal(IInputStream& input) {
    X = input.GetS16();
    Flag = input.GetU8();
  }
  // Compares field by field, which lets the tests check whole cells after a round trip.
  bool operator==(const Cell&) const = default;
};

// Collections that count how often their parameterless constructor ran.
struct Made {
  // Shared by both counting collections and raised by writers as well, since they also build one.
  // Tests set it to 0 right before the read they measure.
  static inline int count = 0;
};
class CountingList : public List<int32_t> {
 public:
  CountingList() { ++Made::count; }
};
class CountingMap : public HashMap<int32_t, Str> {
 public:
  CountingMap() { ++Made::count; }
};

// A record the XML binding can name.
class Note : public Object {
  CL_REFLECT(Note)
  Str Title;
  int32_t Level = 0;
  Ref<List<int32_t>> Marks;
};
// The name given here is the one the XML text carries in its type attribute, and the fields listed
// are what the binding handles. A field left out of the list would not survive the XML round trip.
CL_TYPE(Note, "CommonLangStreamTest.Note") {
  CL_FIELDS(t, Title, Level, Marks);
}

Ref<Other> MakeOther(int32_t value) {
  auto o = New<Other>();
  o->Value = value;
  return o;
}

class StreamCollectionsTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The registry is global, and reading XML back
  // finds a class by its name there; without this a Note would read as null, as the Ghost element
  // does.
  static void SetUpTestSuite() {
    TypeRegistry::Global().AddModule("CommonLangStreamTest").Add<Note, Other, Sample>();
  }

  // Separate from the registry: this factory maps record classes to numeric ids for PutExt and its
  // readers. Each test gets a fresh one with its fixture.
  StreamCollectionsTest() {
    factory.Add(Other::StaticType(), kOtherId).Add(Sample::StaticType(), kSampleTestId);
  }

  // Runs `write` on a fresh binary writer and returns its bytes.
  std::vector<uint8_t> Write(const std::function<void(IOutputStream&)>& write) {
    // A failure inside `write` passes through to the caller and the partial bytes are lost. Tests
    // that look at what was written before a failure keep their own MemoryStream.
    MemoryStream ms;
    OutputStream output(&ms, &factory);
    write(output);
    return BytesOf(ms);
  }

  TestFactory factory;
};

// ---- Every collection operation shares the count rules ----

// One writer/reader pair: `write(out, n)` writes a collection of n
// elements (-1: null); `read(in)` returns -1 for null, else the count.
struct CollectionKind {
  const char* name;
  std::function<void(IOutputStream&, int32_t)> write;
  std::function<int32_t(IInputStream&)> read;
};

// Gives lists, maps and arrays one answer: -1 for null, else the size. This matches the convention
// of CollectionKind, so null and empty cannot be confused.
template <class C>
int32_t CountOf(const Ref<C>& c) {
  if (c == nullptr) return -1;
  // Chosen at compile time: types with Count() use it, and arrays, which lack it, use Length().
  // The branch not taken is never compiled for that type.
  if constexpr (requires { c->Count(); }) {
    return c->Count();
  } else {
    return c->Length();
  }
}

template <class T>
Ref<Array<T>> MakeArray(int32_t n, const std::function<T(int32_t)>& make) {
  // A negative count stands for a null collection, while 0 gives an empty one. The two are written
  // with different bytes.
  if (n < 0) return nullptr;
  auto a = New<Array<T>>(n);
  for (int32_t i = 0; i < n; ++i) (*a)[i] = make(i);
  return a;
}

// TList has to be named by the caller, because it appears only in the result; T follows from the
// type of `make`.
template <class TList, class T>
Ref<TList> MakeList(int32_t n, const std::function<T(int32_t)>& make) {
  if (n < 0) return nullptr;
  auto l = New<TList>();
  for (int32_t i = 0; i < n; ++i) l->Add(make(i));
  return l;
}

// Lists each writer and reader pair once, so the count tests cover a new operation as soon as it
// has a row here. The rows named only after a generic reader use the ordinary writer, as those
// forms differ only in the collection type built when reading.
std::vector<CollectionKind> Kinds() {
  // Spelled as std::function because MakeArray and MakeList deduce T from that type; a bare lambda
  // would not match. The rows capture these helpers by value, since they are locals and gone once
  // Kinds returns.
  const std::function<int32_t(int32_t)> num = [](int32_t i) { return i; };
  const std::function<Str(int32_t)> text = [](int32_t i) { return Str(std::to_string(i)); };
  const std::function<Ref<Other>(int32_t)> rec = [](int32_t i) { return MakeOther(i); };
  const std::function<Cell(int32_t)> cell = [](int32_t i) {
    // The cast is needed inside braces and wraps for large counts: element 40000 gets X = -25536.
    // That does no harm here, as these rows compare counts and not contents.
    return Cell{static_cast<int16_t>(i), 1};
  };
  return {
      {"PutArray/GetArray",
       [=](IOutputStream& o, int32_t n) {
         o.PutArray(MakeArray(n, num), [&](const int32_t& v) { o.PutS32(v); });
       },
       [](IInputStream& in) { return CountOf(in.GetArray<int32_t>([&] { return in.GetS32(); })); }},
      {"PutList/GetList",
       [=](IOutputStream& o, int32_t n) {
         // The inner lambda may capture by reference because it is used only while PutList runs.
         // The outer one copies its helpers, as it outlives this function.
         o.PutList(MakeList<List<int32_t>>(n, num), [&](const int32_t& v) { o.PutS32(v); });
       },
       [](IInputStream& in) { return CountOf(in.GetList<int32_t>([&] { return in.GetS32(); })); }},
      {"GetGenericList",
       [=](IOutputStream& o, int32_t n) {
         o.PutList(MakeList<CountingList>(n, num), [&](const int32_t& v) { o.PutS32(v); });
       },
       [](IInputStream& in) {
         return CountOf(in.GetGenericList<CountingList>([&] { return in.GetS32(); }));
       }},
      {"PutMap/GetMap",
       [=](IOutputStream& o, int32_t n) {
         // Left as a null reference for -1, so PutMap itself has to write the null count.
         Ref<HashMap<int32_t, Str>> m;
         if (n >= 0) {
           m = New<HashMap<int32_t, Str>>();
           for (int32_t i = 0; i < n; ++i) m->Put(i, text(i));
         }
         o.PutMap(
             m, [&](const int32_t& k) { o.PutS32(k); }, [&](const Str& v) { o.PutUTF(v); });
       },
       [](IInputStream& in) {
         return CountOf(
             in.GetMap<int32_t, Str>([&] { return in.GetS32(); }, [&] { return in.GetUTF(); }));
       }},
      {"GetGenericMap",
       [=](IOutputStream& o, int32_t n) {
         Ref<CountingMap> m;
         if (n >= 0) {
           m = New<CountingMap>();
           // Keys 0 to n - 1 are distinct, so the map holds exactly n entries and the count read
           // back can be compared with n.
           for (int32_t i = 0; i < n; ++i) m->Put(i, text(i));
         }
         o.PutMap(
             m, [&](const int32_t& k) { o.PutS32(k); }, [&](const Str& v) { o.PutUTF(v); });
       },
       [](IInputStream& in) {
         return CountOf(in.GetGenericMap<CountingMap>([&] { return in.GetS32(); },
                                                      [&] { return in.GetUTF(); }));
       }},
      {"PutExtArray/GetExtArray",
       [=](IOutputStream& o, int32_t n) { o.PutExtArray(MakeArray(n, rec)); },
       [](IInputStream& in) { return CountOf(in.GetExtArray<Other>()); }},
      {"PutExtList/GetExtList",
       [=](IOutputStream& o, int32_t n) { o.PutExtList(MakeList<List<Ref<Other>>>(n, rec)); },
       [](IInputStream& in) { return CountOf(in.GetExtList<Other>()); }},
      {"GetGenericExtList",
       [=](IOutputStream& o, int32_t n) {
         // Built as a PropertyList, to show that the writer takes that type too and gives the same
         // bytes as for a plain List.
         o.PutExtList(MakeList<PropertyList<Ref<Other>>>(n, rec));
       },
       [](IInputStream& in) { return CountOf(in.GetGenericExtList<PropertyList<Ref<Other>>>()); }},
      {"PutStructArray/GetStructArray",
       [=](IOutputStream& o, int32_t n) { o.PutStructArray(MakeArray(n, cell)); },
       [](IInputStream& in) { return CountOf(in.GetStructArray<Cell>()); }},
      {"PutStructList/GetStructList",
       [=](IOutputStream& o, int32_t n) { o.PutStructList(MakeList<List<Cell>>(n, cell)); },
       [](IInputStream& in) { return CountOf(in.GetStructList<Cell>()); }},
      {"GetGenericStructList",
       [=](IOutputStream& o, int32_t n) { o.PutStructList(MakeList<PropertyList<Cell>>(n, cell)); },
       [](IInputStream& in) { return CountOf(in.GetGenericStructList<PropertyList<Cell>>()); }},
      {"PutList+PutExt/GetListAny",
       [=](IOutputStream& o, int32_t n) {
         // PutExt puts an id before each record, which GetListAny needs to choose the class;
         // PutExtList writes no ids, so the two forms cannot be mixed. The elements here are never
         // null, so none is skipped and the count read equals n.
         o.PutList(MakeList<List<Ref<Other>>>(n, rec), [&](const Ref<Other>& v) { o.PutExt(v); });
       },
       [](IInputStream& in) { return CountOf(in.GetListAny<Other>()); }},
      {"GetGenericListAny",
       [=](IOutputStream& o, int32_t n) {
         o.PutList(MakeList<List<Ref<Other>>>(n, rec), [&](const Ref<Other>& v) { o.PutExt(v); });
       },
       [](IInputStream& in) { return CountOf(in.GetGenericListAny<PropertyList<Ref<Other>>>()); }},
      {"PutUTFArray/GetUTFArray",
       [=](IOutputStream& o, int32_t n) { o.PutUTFArray(MakeArray(n, text)); },
       [](IInputStream& in) { return CountOf(in.GetUTFArray()); }},
      {"PutUTFList/GetUTFList",
       [=](IOutputStream& o, int32_t n) { o.PutUTFList(MakeList<List<Str>>(n, text)); },
       [](IInputStream& in) { return CountOf(in.GetUTFList()); }},
      {"GetGenericUTFList",
       [=](IOutputStream& o, int32_t n) { o.PutUTFList(MakeList<PropertyList<Str>>(n, text)); },
       [](IInputStream& in) { return CountOf(in.GetGenericUTFList<PropertyList<Str>>()); }},
  };
}

TEST_F(StreamCollectionsTest, NullEmptyAndNegativeCountsForEveryKind) {
  for (const auto& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // The expected bytes are the same for each kind, so null and empty carry no hint of the
    // element type.
    EXPECT_EQ(Write([&](IOutputStream& o) { kind.write(o, -1); }), Golden("coll_null"));
    EXPECT_EQ(Write([&](IOutputStream& o) { kind.write(o, 0); }), Golden("coll_empty"));
    // A count of -5 reads as null just like -1, although the writers here give null as
    // "coll_null". Any negative count is thus accepted when reading.
    for (const auto& [golden, expected] : std::vector<std::pair<const char*, int32_t>>{
             {"coll_null", -1}, {"coll_empty", 0}, {"coll_count_minus5", -1}}) {
      SCOPED_TRACE(golden);
      const auto bytes = Golden(golden);
      MemoryStream ms(bytes);
      InputStream input(&ms, &factory);
      Made::count = 0;
      EXPECT_EQ(kind.read(input), expected);
      // Only the four bytes of the count are consumed; no element reader ran.
      EXPECT_EQ(ms.Position(), 4);
      // A generic collection is made only for a count of 0 or more.
      EXPECT_LE(Made::count, expected < 0 ? 0 : 1);
    }
  }
}

TEST_F(StreamCollectionsTest, TheLimitCountIsTakenAndOneMoreIsRefusedOnBothSides) {
  for (const auto& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // 65535 is the largest count accepted by default. The golden entry holds only the count, so
    // just the first four bytes are compared, and the elements are checked by reading them back.
    const auto full = Write([&](IOutputStream& o) { kind.write(o, 65535); });
    ASSERT_GE(full.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(full.begin(), full.begin() + 4), Golden("coll_count_65535"));
    {
      MemoryStream ms(full);
      InputStream input(&ms, &factory);
      EXPECT_EQ(kind.read(input), 65535);
      // Reaching the exact end shows that each element took as many bytes as its writer gave.
      EXPECT_EQ(ms.Position(), ms.Length());
    }

    MemoryStream refused;
    OutputStream output(&refused, &factory);
    try {
      kind.write(output, 65536);
      ADD_FAILURE() << "no overflow on write";
    } catch (const IOException& e) {
      EXPECT_EQ(e.Message(), "Collection overflow : 65536 > 65535");
    }
    EXPECT_EQ(refused.Length(), 0);  // not even the count

    // The reader stops right after the count, before making anything.
    auto bytes = Golden("coll_count_65536");
    // Eight spare bytes follow the count, so a reader that went on would find data. The error and
    // position 4 therefore prove that the limit was checked first.
    bytes.resize(bytes.size() + 8, 0);
    MemoryStream ms(bytes);
    InputStream input(&ms, &factory);
    Made::count = 0;
    try {
      kind.read(input);
      ADD_FAILURE() << "no overflow on read";
    } catch (const IOException& e) {
      EXPECT_EQ(e.Message(), "Collection overflow : 65536 > 65535");
    }
    EXPECT_EQ(ms.Position(), 4);
    EXPECT_EQ(Made::count, 0);
  }
}

TEST_F(StreamCollectionsTest, AHugeCountUnderARaisedLimitFailsOnTheDataNotOnAllocation) {
  // The count claims two billion elements; only two bytes follow. Were
  // the room reserved from the count, this would allocate gigabytes.
  std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00};
  for (const auto& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    MemoryStream ms(bytes);
    InputStream input(&ms, &factory);
    // The claimed count equals this limit and so passes the check; only the missing data can stop
    // the read.
    input.ARRAY_LIMIT = INT32_MAX;
    EXPECT_THROW(kind.read(input), EndOfStreamException);
  }
}

TEST_F(StreamCollectionsTest, ARaisedLimitStillReadsArraysBeyondTheReservedRoom) {
  // Ten more than the default limit, so the array has to grow past any room made for that many
  // elements. Values are three times their index, which would expose an element stored in the
  // wrong place.
  const int32_t n = IOStream::DEFAULT_ARRAY_LIMIT + 10;
  auto values = New<Array<int32_t>>(n);
  for (int32_t i = 0; i < n; ++i) (*values)[i] = i * 3;
  MemoryStream ms;
  OutputStream output(&ms, &factory);
  // Both sides check the count, so the limit is raised on the writer here and on the reader below;
  // with either left at its default the round trip would fail.
  output.ARRAY_LIMIT = n;
  output.PutArray(values, [&](const int32_t& v) { output.PutS32(v); });
  // Writer and reader share one stream, and writing leaves its position at the end. Without this
  // the reader would find no bytes.
  ms.SetPosition(0);
  InputStream input(&ms, &factory);
  input.ARRAY_LIMIT = n;
  const auto back = input.GetArray<int32_t>([&] { return input.GetS32(); });
  ASSERT_EQ(back->Length(), n);
  EXPECT_EQ((*back)[0], 0);
  EXPECT_EQ((*back)[n - 1], (n - 1) * 3);
}

// ---- Element forms ----

TEST_F(StreamCollectionsTest, ElementsFollowInIndexOrder) {
  // Array and list must give identical bytes: a count and then the elements. Either can therefore
  // be read back as the other.
  const auto ints = Golden("array_s32_1_2_3");
  auto array = New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2, 3});
  EXPECT_EQ(
      Write([&](IOutputStream& o) { o.PutArray(array, [&](const int32_t& v) { o.PutS32(v); }); }),
      ints);
  auto list = New<List<int32_t>>(std::initializer_list<int32_t>{1, 2, 3});
  EXPECT_EQ(
      Write([&](IOutputStream& o) { o.PutList(list, [&](const int32_t& v) { o.PutS32(v); }); }),
      ints);

  MemoryStream ms(ints);
  InputStream input(&ms, &factory);
  const auto back = input.GetList<int32_t>([&] { return input.GetS32(); });
  EXPECT_EQ(back->Count(), 3);
  EXPECT_GE(back->Capacity(), 3);
  EXPECT_EQ((*back)[0], 1);
  EXPECT_EQ((*back)[2], 3);
}

TEST_F(StreamCollectionsTest, TextCollectionsKeepNullAndEmptyElements) {
  const auto golden = Golden("list_utf_a_null_empty");
  // The null in the middle would shift the last element if it were dropped, and the empty text
  // after it shows that the two are kept apart.
  auto texts = New<Array<Str>>(std::initializer_list<Str>{Str("a"), Str(), Str::Empty()});
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutUTFArray(texts); }), golden);
  auto list = New<List<Str>>(std::initializer_list<Str>{Str("a"), Str(), Str::Empty()});
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutUTFList(list); }), golden);
  // PutUTFList is only a shorter form of PutList with PutUTF, so both must match the same golden
  // bytes.
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutList(list, [&](const Str& s) { o.PutUTF(s); }); }),
            golden);

  MemoryStream ms(golden);
  InputStream input(&ms, &factory);
  const auto back = input.GetUTFArray();
  ASSERT_EQ(back->Length(), 3);
  EXPECT_EQ((*back)[0], "a");
  EXPECT_TRUE((*back)[1].IsNull());
  EXPECT_FALSE((*back)[2].IsNull());
  EXPECT_TRUE((*back)[2].empty());
}

TEST_F(StreamCollectionsTest, MapsFollowTheirIterationOrderAndKeepTheLastValueOfARepeatedKey) {
  auto map = New<HashMap<int32_t, Str>>();
  map->Put(1, "a");
  map->Put(2, "b");
  const auto write = [&](IOutputStream& o) {
    o.PutMap(
        map, [&](const int32_t& k) { o.PutS32(k); }, [&](const Str& v) { o.PutUTF(v); });
  };
  EXPECT_EQ(Write(write), Golden("map_s32_utf_1a_2b"));
  // A freed slot is reused by the next key, and the bytes follow the slots.
  map->Remove(1);
  map->Put(3, "c");
  const auto reordered = Write(write);
  // Count 2, then key 3 with a text of length 1 (63 is c), then key 2 with b. Key 3 comes first
  // because it took the slot of the removed key 1, so equal maps can differ in bytes when their
  // histories differ.
  EXPECT_EQ(Hex(reordered), "02 00 00 00 03 00 00 00 01 00 63 02 00 00 00 01 00 62");

  const auto dup = Golden("map_s32_utf_dup_1a_1b");
  MemoryStream ms(dup);
  InputStream input(&ms, &factory);
  std::vector<std::string> order;  // keys are read before their values
  const auto back = input.GetMap<int32_t, Str>(
      [&] {
        order.push_back("k");
        return input.GetS32();
      },
      [&] {
        order.push_back("v");
        return input.GetUTF();
      });
  // Two pairs are read although the map ends with one entry: the repeated key 1 replaces "a" with
  // "b" and does not fail.
  EXPECT_EQ(order, (std::vector<std::string>{"k", "v", "k", "v"}));
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(back->Get(1), "b");
}

TEST_F(StreamCollectionsTest, RecordsWithIdsSkipNullsWhenRead) {
  auto list = New<List<Ref<Other>>>();
  list->Add(MakeOther(10));
  // Written as id 0 with no fields after it. The count on the stream still includes it, so it says
  // 3 while the list read back holds 2, and positions after the null move up by one.
  list->Add(nullptr);
  list->Add(MakeOther(11));
  const auto golden = Golden("list_ext_ids_7_0_7");
  EXPECT_EQ(
      Write([&](IOutputStream& o) { o.PutList(list, [&](const Ref<Other>& v) { o.PutExt(v); }); }),
      golden);

  MemoryStream ms(golden);
  InputStream input(&ms, &factory);
  const auto back = input.GetListAny<Other>();
  ASSERT_EQ(back->Count(), 2);
  EXPECT_EQ((*back)[0]->Value, 10);
  EXPECT_EQ((*back)[1]->Value, 11);
}

TEST_F(StreamCollectionsTest, GetListAnyRefusesARecordThatIsNotAT) {
  // The id resolves to Other without trouble, so the failure comes from the check against the
  // requested type and not from the factory.
  const auto golden = Golden("list_ext_ids_7_0_7");  // holds Other records
  MemoryStream ms(golden);
  InputStream input(&ms, &factory);
  try {
    input.GetListAny<Sample>();
    FAIL() << "no cast failure";
  } catch (const InvalidCastException& e) {
    EXPECT_EQ(e.Message(),
              "Unable to cast object of type 'CommonLangStreamTest.Other' to type "
              "'CommonLangStreamTest.Sample'.");
  }
}

TEST_F(StreamCollectionsTest, ElementFailuresReachTheCaller) {
  // An id the factory does not know.
  const std::vector<uint8_t> unknown = {1, 0, 0, 0, 9, 0, 0, 0};
  MemoryStream ms(unknown);
  InputStream input(&ms, &factory);
  try {
    input.GetListAny<Other>();
    FAIL() << "no failure";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "Can Not Resolve IExternalizable Message : 0x9");
  }
  // A stream that ends inside the elements.
  auto cut = Golden("array_s32_1_2_3");
  // Leaves 15 of 16 bytes: the count and two whole numbers are read, then the third finds only
  // three of its four bytes.
  cut.resize(cut.size() - 1);
  MemoryStream short_ms(cut);
  InputStream short_input(&short_ms, &factory);
  try {
    short_input.GetArray<int32_t>([&] { return short_input.GetS32(); });
    FAIL() << "no failure";
  } catch (const EndOfStreamException& e) {
    EXPECT_EQ(e.Message(), "EOF of stream");
  }
  // A text the writer refuses.
  auto texts = New<Array<Str>>(std::initializer_list<Str>{Str(std::string(65535, 'x'))});
  // The text's length is what is refused here; the collection holds a single element and is far
  // below the count limit.
  EXPECT_THROW(Write([&](IOutputStream& o) { o.PutUTFArray(texts); }), IOException);
}

TEST_F(StreamCollectionsTest, RecordsWithoutIdsWriteOnlyTheirFields) {
  // Without ids the bytes do not say which class they hold. The reader takes it from the template
  // argument, so it must name the class that was written.
  const auto golden = Golden("ext_array_10_11");
  auto array =
      New<Array<Ref<Other>>>(std::initializer_list<Ref<Other>>{MakeOther(10), MakeOther(11)});
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutExtArray(array); }), golden);
  auto list =
      New<List<Ref<Other>>>(std::initializer_list<Ref<Other>>{MakeOther(10), MakeOther(11)});
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutExtList(list); }), golden);

  MemoryStream ms(golden);
  InputStream input(&ms, &factory);
  const auto back = input.GetExtArray<Other>();
  ASSERT_EQ(back->Length(), 2);
  EXPECT_EQ((*back)[0]->Value, 10);
  EXPECT_EQ((*back)[1]->Value, 11);
  EXPECT_NE((*back)[0], (*back)[1]);  // a new record per element
}

TEST_F(StreamCollectionsTest, ANullRecordWithoutIdIsRefusedBeforeAnythingIsWritten) {
  // The first record is valid and could have been written. An empty stream after the failure shows
  // that all elements are checked for null before the count goes out.
  auto array = New<Array<Ref<Other>>>(std::initializer_list<Ref<Other>>{MakeOther(10), nullptr});
  MemoryStream ms;
  OutputStream output(&ms, &factory);
  EXPECT_THROW(output.PutExtArray(array), ArgumentNullException);
  auto list = New<List<Ref<Other>>>(std::initializer_list<Ref<Other>>{nullptr});
  EXPECT_THROW(output.PutExtList(list), ArgumentNullException);
  EXPECT_EQ(ms.Length(), 0);
}

TEST_F(StreamCollectionsTest, ValueRecordsAreReadInPlace) {
  const auto golden = Golden("struct_array_cells");
  // The values probe the field widths: -2 needs its sign kept, 300 does not fit one byte, and 255
  // is the top of a u8.
  auto array = New<Array<Cell>>(std::initializer_list<Cell>{Cell{-2, 1}, Cell{300, 255}});
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutStructArray(array); }), golden);
  auto list = New<List<Cell>>(std::initializer_list<Cell>{Cell{-2, 1}, Cell{300, 255}});
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutStructList(list); }), golden);

  MemoryStream ms(golden);
  InputStream input(&ms, &factory);
  const auto back = input.GetStructArray<Cell>();
  ASSERT_EQ(back->Length(), 2);
  EXPECT_EQ((*back)[0], (Cell{-2, 1}));
  EXPECT_EQ((*back)[1], (Cell{300, 255}));
  ms.SetPosition(0);
  const auto backList = input.GetStructList<Cell>();
  ASSERT_EQ(backList->Count(), 2);
  EXPECT_EQ((*backList)[1], (Cell{300, 255}));
}

// ---- Typed values ----

struct TypedCase {
  const char* golden;
  Dyn value;
  DataType tag;  // as read back
};

TEST_F(StreamCollectionsTest, TypedValuesCarryTheTagOfTheirExactType) {
  const std::vector<TypedCase> cases = {
      {"data_s32_5", Dyn(int32_t{5}), DataType::S32},
      {"data_utf_A", Dyn("A"), DataType::UTF},
      {"data_u8_200", Dyn(uint8_t{200}), DataType::U8},
      {"data_s8_minus2", Dyn(int8_t{-2}), DataType::S8},
      {"data_u16_1234", Dyn(uint16_t{0x1234}), DataType::U16},
      {"data_s16_minus5", Dyn(int16_t{-5}), DataType::S16},
      {"data_u32_deadbeef", Dyn(uint32_t{0xDEADBEEF}), DataType::U32},
      {"data_u64_max", Dyn(UINT64_MAX), DataType::U64},
      {"data_s64_min", Dyn(INT64_MIN), DataType::S64},
      {"data_f32_1_5", Dyn(1.5f), DataType::F32},
      {"data_f64_minus_0_25", Dyn(-0.25), DataType::F64},
      {"data_uc_euro", Dyn(u'\u20AC'), DataType::UC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    EXPECT_EQ(Write([&](IOutputStream& o) { o.PutData(c.value); }), Golden(c.golden));
    const auto bytes = Golden(c.golden);
    MemoryStream ms(bytes);
    InputStream input(&ms, &factory);
    // Starts as NA, which no row expects, so the checks pass only if GetData sets the tag.
    DataType tag = DataType::NA;
    const Dyn back = input.GetData(tag);
    EXPECT_EQ(tag, c.tag);
    // The type is compared as well as the value, so a number that came back in another width would
    // be noticed.
    EXPECT_EQ(back.Type(), c.value.Type());
    EXPECT_TRUE(back.Equals(c.value)) << back.ToString();
    EXPECT_EQ(ms.Position(), ms.Length());
  }
}

TEST_F(StreamCollectionsTest, ValuesWithoutATagAreWrittenAsNaAndReadAsNull) {
  // Bool, enum values, a null text, an object that is no record and null itself all end up as the
  // same bytes. The value is lost without an error, so a caller cannot tell true from null after
  // reading.
  const std::vector<Dyn> untagged = {
      Dyn(),      Dyn(true),        Dyn(false), ToDyn(Color::Red), ToDyn(Small::Two),
      Dyn(Str()), Dyn(New<Plain>())};
  for (const auto& v : untagged) {
    // A null Dyn is named separately, so that Type() is used only where there is a value.
    SCOPED_TRACE(v.IsNull() ? std::string("null") : v.Type()->FullName());
    EXPECT_EQ(Write([&](IOutputStream& o) { o.PutData(v); }), Golden("data_null"));
  }
  const auto bytes = Golden("data_null");
  MemoryStream ms(bytes);
  InputStream input(&ms, &factory);
  // Starts at a real tag on purpose, to show that NA is stored and not merely left over.
  DataType tag = DataType::UC;
  EXPECT_TRUE(input.GetData(tag).IsNull());
  EXPECT_EQ(tag, DataType::NA);
}

TEST_F(StreamCollectionsTest, RecordsTravelAsTypedValuesWithTheirId) {
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutData(Dyn(MakeOther(10))); }),
            Golden("data_ext_other_10"));
  const auto bytes = Golden("data_ext_other_10");
  MemoryStream ms(bytes);
  InputStream input(&ms, &factory);
  DataType tag = DataType::NA;
  const Dyn back = input.GetData(tag);
  EXPECT_EQ(tag, DataType::EXT);
  auto record = DynCast<Ref<Other>>(back);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Value, 10);

  // A record class the factory does not know: the tag and the id 0, then
  // the failure.
  MemoryStream unknown;
  OutputStream output(&unknown, &factory);
  EXPECT_THROW(output.PutData(Dyn(New<DerivedSample>())), IOException);
  // 0C is the tag for records, followed by the id 0 as an s32. Unlike a refused collection, this
  // failure leaves five bytes on the stream, so the output cannot simply be continued as if
  // nothing had been written.
  EXPECT_EQ(Hex(BytesOf(unknown)), "0C 00 00 00 00");
}

TEST_F(StreamCollectionsTest, ANullTextKeepsItsTagWhenRead) {
  const auto bytes = Golden("data_utf_null");
  MemoryStream ms(bytes);
  InputStream input(&ms, &factory);
  DataType tag = DataType::NA;
  EXPECT_TRUE(input.GetData(tag).IsNull());
  // Reading reports UTF even though the value is null, while PutData writes a null text as NA.
  // Reading and writing again therefore does not give back the same bytes.
  EXPECT_EQ(tag, DataType::UTF);
}

TEST_F(StreamCollectionsTest, UnknownTagsGiveNullAndReadNothingMore) {
  for (const char* golden : {"data_tag_0E_then_2A", "data_tag_FF_then_2A"}) {
    SCOPED_TRACE(golden);
    const auto bytes = Golden(golden);
    MemoryStream ms(bytes);
    InputStream input(&ms, &factory);
    // Preset to S32 so that the change to NA is visible.
    DataType tag = DataType::S32;
    EXPECT_TRUE(input.GetData(tag).IsNull());
    EXPECT_EQ(tag, DataType::NA);
    // The byte after the unknown tag is still there for the next read. The reader cannot know how
    // long the value would be and skips nothing.
    EXPECT_EQ(input.GetU8(), 0x2A);
    ms.SetPosition(0);
    EXPECT_TRUE(input.GetData().IsNull());
    EXPECT_EQ(ms.Position(), 1);
  }
}

// ---- Objects as XML text ----

TEST_F(StreamCollectionsTest, NullObjectsAndEmptyBlocksReadAsNull) {
  EXPECT_EQ(Write([&](IOutputStream& o) { o.PutObj2Xml(Dyn()); }), Golden("obj2xml_null"));
  for (const char* golden : {"obj2xml_null", "obj2xml_empty"}) {
    SCOPED_TRACE(golden);
    const auto bytes = Golden(golden);
    MemoryStream ms(bytes);
    InputStream input(&ms, &factory);
    // Counts calls of the error handler. A null or empty block is an ordinary null and must not be
    // reported as a failure.
    int errors = 0;
    EXPECT_EQ(input.GetXml2Obj<Ref<Note>>([&](const std::exception&) { ++errors; }), nullptr);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(ms.Position(), 4);
  }
}

TEST_F(StreamCollectionsTest, ObjectsTravelAsUtf8XmlNamingTheirClass) {
  auto note = New<Note>();
  note->Title = "caf\u00e9";
  note->Level = 3;
  note->Marks = New<List<int32_t>>(std::initializer_list<int32_t>{4, 5});
  const auto bytes = Write([&](IOutputStream& o) { o.PutObj2Xml(Dyn(note)); });

  // An s32 byte count, then exactly that much UTF-8 text without a mark.
  ASSERT_GT(bytes.size(), 7u);
  // Puts the s32 together from its lowest byte upwards: 2C 01 00 00 would give 44 + 256 = 300. The
  // size check above makes these four reads valid.
  const int32_t count =
      static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
  ASSERT_EQ(static_cast<size_t>(count), bytes.size() - 4);
  const std::string text(bytes.begin() + 4, bytes.end());
  EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
  EXPECT_NE(text.find("<Note "), std::string::npos) << text;
  EXPECT_NE(text.find("type=\"CommonLangStreamTest.Note\""), std::string::npos) << text;
  EXPECT_NE(text.find("caf\u00e9"), std::string::npos) << text;
  // The stream adds only the byte count; the text itself is what XmlUtil gives for the same
  // object, so a change there also changes the stored bytes.
  EXPECT_EQ(text, XmlUtil::ToString(*XmlUtil::ObjectToXml(Dyn(note))));

  MemoryStream ms(bytes);
  InputStream input(&ms, &factory);
  const auto back = input.GetXml2Obj<Ref<Note>>(nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, note);
  EXPECT_EQ(back->Title, note->Title);
  EXPECT_EQ(back->Level, 3);
  ASSERT_NE(back->Marks, nullptr);
  EXPECT_EQ(back->Marks->Count(), 2);
  EXPECT_EQ(ms.Position(), ms.Length());

  // The text form carries the same block.
  std::string textForm;
  // The writer puts its output straight into the caller's string, which the reader below then
  // takes as input.
  TextOutputStream textOut(textForm, &factory);
  textOut.PutObj2Xml(Dyn(note));
  TextInputStream textIn(textForm, &factory);
  EXPECT_EQ(textIn.GetXml2Obj<Ref<Note>>(nullptr)->Title, note->Title);
}

TEST_F(StreamCollectionsTest, AnObjectOfAnotherClassIsAConversionError) {
  auto note = New<Note>();
  const auto bytes = Write([&](IOutputStream& o) { o.PutObj2Xml(Dyn(note)); });
  MemoryStream ms(bytes);
  InputStream input(&ms, &factory);
  // The XML is well formed and names a known class, so the object is built and then fails the
  // conversion to the requested type. Asking for Dyn, as below, accepts whichever class the text
  // names.
  EXPECT_THROW(input.GetXml2Obj<Ref<Other>>(nullptr), InvalidCastException);
  ms.SetPosition(0);
  EXPECT_TRUE(input.GetXml2Obj<Dyn>(nullptr).IsObject());
}

TEST_F(StreamCollectionsTest, BrokenXmlTextReachesTheCaller) {
  // Title is still open when Note is closed, so this is not well-formed XML.
  const std::string broken = "<Note type=\"CommonLangStreamTest.Note\"><Title>x</Note>";
  auto block = New<ByteArray>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(broken.data()), broken.size()));
  // PutBytes writes the same kind of block as PutObj2Xml, a count and then the bytes, which lets
  // the test feed any text to GetXml2Obj.
  const auto bytes = Write([&](IOutputStream& o) { o.PutBytes(block); });
  MemoryStream ms(bytes);
  InputStream input(&ms, &factory);
  EXPECT_THROW(input.GetXml2Obj<Ref<Note>>(nullptr), XmlException);

  // A class name the registry does not know reads as null.
  const std::string unknown = "<Ghost type=\"CommonLangStreamTest.Ghost\"/>";
  auto ghost = New<ByteArray>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(unknown.data()), unknown.size()));
  const auto ghostBytes = Write([&](IOutputStream& o) { o.PutBytes(ghost); });
  MemoryStream gms(ghostBytes);
  InputStream ginput(&gms, &factory);
  // An unknown class gives null where broken text throws, so a null result does not prove that the
  // block was empty.
  EXPECT_EQ(ginput.GetXml2Obj<Ref<Note>>(nullptr), nullptr);
}

// ---- The text record form ----

TEST_F(StreamCollectionsTest, TheSameOperationsWorkOnTheTextForm) {
  std::string text;
  TextOutputStream output(text, &factory);
  output.PutList(New<List<int32_t>>(std::initializer_list<int32_t>{1, 2, 3}),
                 [&](const int32_t& v) { output.PutS32(v); });
  EXPECT_EQ(text, GoldenText("text_list_s32_1_2_3"));
  text.clear();
  output.PutArray(Ref<Array<int32_t>>(), [&](const int32_t& v) { output.PutS32(v); });
  EXPECT_EQ(text, GoldenText("text_coll_null"));
  // The writer keeps adding to this string, so it is emptied between checks to compare one value
  // at a time.
  text.clear();
  auto map = New<HashMap<int32_t, Str>>();
  map->Put(1, "a");
  output.PutMap(
      map, [&](const int32_t& k) { output.PutS32(k); }, [&](const Str& v) { output.PutUTF(v); });
  EXPECT_EQ(text, GoldenText("text_map_s32_utf_1a"));
  text.clear();
  output.PutData(Dyn(int32_t{5}));
  EXPECT_EQ(text, GoldenText("text_data_s32_5"));
  // Not cleared this time: both values stand one after the other, and the reader below takes them
  // in that order.
  output.PutData(Dyn("A"));
  EXPECT_EQ(text, GoldenText("text_data_s32_5") + GoldenText("text_data_utf_A"));

  TextInputStream input(text, &factory);
  EXPECT_TRUE(input.GetData().Equals(Dyn(int32_t{5})));
  EXPECT_TRUE(input.GetData().Equals(Dyn("A")));

  // A list and a map are joined with nothing between them. Reading both through one stream shows
  // that each collection ends exactly where the next begins.
  const std::string list = GoldenText("text_list_s32_1_2_3") + GoldenText("text_map_s32_utf_1a");
  TextInputStream listInput(list, &factory);
  const auto back = listInput.GetList<int32_t>([&] { return listInput.GetS32(); });
  ASSERT_EQ(back->Count(), 3);
  EXPECT_EQ((*back)[2], 3);
  const auto backMap = listInput.GetMap<int32_t, Str>([&] { return listInput.GetS32(); },
                                                      [&] { return listInput.GetUTF(); });
  ASSERT_EQ(backMap->Count(), 1);
  EXPECT_EQ(backMap->Get(1), "a");
}

}  // namespace
}  // namespace CommonLangStreamTest
