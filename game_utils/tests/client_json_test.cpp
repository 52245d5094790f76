// The JSON builder: the text of members of every kind (numbers, escapes,
// arrays, lists, nested builders), the record a builder is written again
// from, Clear, the map shortcut, and the failures (unsupported kinds,
// repeated keys, writes after the end, a builder inside itself).

#include "game_utils/client_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game_utils/json_text_writer.h"
#include "game_utils/json_tools.h"
#include "platform/engine/engine_log.h"

namespace {

using CommonLang::Array;
using CommonLang::HashMap;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using GameUtils::JsonTextWriter;
using Platform::Engine::LogCapture;
using Lines = std::vector<std::string>;

// One builder, filled by build, and its complete text including the closing brace.
struct ClientJsonTextCase {
  const char* name;
  std::function<void(ClientJson&)> build;
  const char* text;  // after Finished
};

// For rows that must succeed. Each gets a new builder and a new capture, so no text, flag or log
// line carries over, and the row has to end supported and with nothing logged.
void ClientJsonRunTable(const std::vector<ClientJsonTextCase>& rows) {
  for (const ClientJsonTextCase& row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture capture;
    ClientJson json;
    row.build(json);
    // Finished adds the closing brace and returns the builder, so the text can be read in the same
    // expression.
    EXPECT_EQ(json.Finished().ToJsonString().str(), row.text);
    EXPECT_TRUE(json.IsSupport());
    EXPECT_TRUE(capture.Lines().empty());
  }
}

TEST(ClientJsonTest, MembersInOrderWithNoBlanks) {
  ClientJsonRunTable({
      {"empty", [](ClientJson&) {}, "{}"},
      {"text, int, bool",
       [](ClientJson& j) {
         // The appends return the builder, which allows the chain. The names with a type in them
         // give the same member text as plain Append with that type.
         j.AppendStrValue("a", "x").AppendIntValue("n", 5).AppendBoolValue("b", true);
       },
       R"({"a":"x","n":5,"b":true})"},
      {"false and empty text", [](ClientJson& j) { j.Append("f", false).Append("e", Str("")); },
       R"({"f":false,"e":""})"},
      {"C++ texts", [](ClientJson& j) { j.Append("s", std::string("std")).Append("c", "lit"); },
       R"({"s":"std","c":"lit"})"},
      {"empty key", [](ClientJson& j) { j.Append("", 1); }, R"({"":1})"},
  });
}

// Doubles are written with up to 15 significant digits, and ".0" is added when the text has
// neither a point nor an exponent: 2.0 gives 2.0 and 1e20 stays 1E+20. Floats are widened to
// double first, so 0.1f shows the digits 0.100000001490116 that the float really holds. The
// exponent form starts at 1E+15 for large numbers and appears at 1E-05 for small ones, while
// 0.0001 is still written out.
TEST(ClientJsonTest, NumbersTable) {
  ClientJsonRunTable({
      {"int32 range",
       [](ClientJson& j) { j.Append("lo", INT32_MIN).Append("hi", INT32_MAX).Append("z", 0); },
       R"({"lo":-2147483648,"hi":2147483647,"z":0})"},
      {"int64 range",
       [](ClientJson& j) {
         // Both ends of the range have 19 digits, so they would come out wrong if the writer went
         // through a double with its 15.
         j.Append("lo", std::numeric_limits<int64_t>::min())
             .Append("hi", std::numeric_limits<int64_t>::max());
       },
       R"({"lo":-9223372036854775808,"hi":9223372036854775807})"},
      {"long long is int64", [](ClientJson& j) { j.Append("v", 5000000000LL); },
       R"({"v":5000000000})"},
      {"double 2 gets .0", [](ClientJson& j) { j.Append("v", 2.0); }, R"({"v":2.0})"},
      {"negative doubles", [](ClientJson& j) { j.Append("a", -2.5).Append("b", -3.0); },
       R"({"a":-2.5,"b":-3.0})"},
      {"double 0.1", [](ClientJson& j) { j.Append("v", 0.1); }, R"({"v":0.1})"},
      {"15 significant digits", [](ClientJson& j) { j.Append("v", 1.0 / 3.0); },
       R"({"v":0.333333333333333})"},
      {"large double", [](ClientJson& j) { j.Append("v", 1e20); }, R"({"v":1E+20})"},
      {"1E+15 is the first exponent form",
       [](ClientJson& j) { j.Append("a", 1e14).Append("b", 1e15); },
       R"({"a":100000000000000.0,"b":1E+15})"},
      {"rounded to 15 digits", [](ClientJson& j) { j.Append("v", 123456789012345678.0); },
       R"({"v":1.23456789012346E+17})"},
      {"small double", [](ClientJson& j) { j.Append("a", 0.0001).Append("b", 0.00001); },
       R"({"a":0.0001,"b":1E-05})"},
      {"float 0.5", [](ClientJson& j) { j.Append("v", 0.5f); }, R"({"v":0.5})"},
      {"float 0.1 shows its widening", [](ClientJson& j) { j.Append("v", 0.1f); },
       R"({"v":0.100000001490116})"},
      {"float 3", [](ClientJson& j) { j.Append("v", 3.0f); }, R"({"v":3.0})"},
      {"large float widens exactly", [](ClientJson& j) { j.Append("v", -3.0e10f); },
       R"({"v":-30000001024.0})"},
      // The ".0" rule looks only at the text, so these are kept as written.
      {"not finite",
       [](ClientJson& j) {
         j.Append("n", std::nan("")).Append("p", HUGE_VAL).Append("m", -HUGE_VAL);
       },
       R"({"n":NaN.0,"p":Infinity.0,"m":-Infinity.0})"},
  });
}

// Whatever is not printable ASCII becomes an escape, with upper-case hex digits, in keys as well
// as in texts. A code point above U+FFFF becomes two units: for the last one, U+10FFFF minus
// 0x10000 is 0xFFFFF, whose two ten-bit halves are both 0x3FF, giving DBFF and DFFF. A malformed
// byte becomes U+FFFD and the text after it is kept. The rows with control bytes pass a length to
// std::string, because a C string would end at the NUL.
TEST(ClientJsonTest, EscapesTable) {
  ClientJsonRunTable({
      {"e acute in key and text", [](ClientJson& j) { j.Append("\xC3\xA9", "\xC3\xA9"); },
       R"({"\u00E9":"\u00E9"})"},
      {"line break", [](ClientJson& j) { j.Append("t", "a\nb"); }, R"({"t":"a\nb"})"},
      {"quote and backslash", [](ClientJson& j) { j.Append("q\"", "\\x\""); },
       R"({"q\"":"\\x\""})"},
      {"named controls", [](ClientJson& j) { j.Append("c", "\b\f\n\r\t"); },
       R"({"c":"\b\f\n\r\t"})"},
      {"other controls", [](ClientJson& j) { j.Append("c", std::string("\x01\x1F\x7F", 3)); },
       R"({"c":"\u0001\u001F\u007F"})"},
      {"NUL inside", [](ClientJson& j) { j.Append("c", std::string("a\0b", 3)); },
       R"({"c":"a\u0000b"})"},
      {"printable ASCII kept", [](ClientJson& j) { j.Append("p", " ~/<>'{}"); },
       R"({"p":" ~/<>'{}"})"},
      {"Chinese", [](ClientJson& j) { j.Append("zh", "\xE4\xB8\xAD\xE6\x96\x87"); },
       R"({"zh":"\u4E2D\u6587"})"},
      {"beyond U+FFFF is two units", [](ClientJson& j) { j.Append("e", "\xF0\x9F\x98\x80"); },
       R"({"e":"\uD83D\uDE00"})"},
      {"last code point", [](ClientJson& j) { j.Append("e", "\xF4\x8F\xBF\xBF"); },
       R"({"e":"\uDBFF\uDFFF"})"},
      {"malformed byte", [](ClientJson& j) { j.Append("b", "a\xFFz"); }, R"({"b":"a\uFFFDz"})"},
  });
}

TEST(ClientJsonTest, ArraysAndListsTable) {
  ClientJsonRunTable({
      {"typed arrays",
       [](ClientJson& j) {
         // The three typed names copy their array for the record, as a later test shows; the text
         // is the same as with Append.
         j.AppendIntArray("v", New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2}))
             .AppendBoolArray("b", New<Array<bool>>(std::initializer_list<bool>{true, false}))
             .AppendStringArray("s", New<Array<Str>>(std::initializer_list<Str>{"x", "\xC3\xA9"}));
       },
       R"({"v":[1,2],"b":[true,false],"s":["x","\u00E9"]})"},
      {"empty and int64 arrays",
       [](ClientJson& j) {
         // An empty array is a value of its own and is written as [], unlike a null one, which is
         // reported as unsupported. The shift gives 1099511627776, which does not fit in 32 bits.
         j.Append("e", New<Array<int32_t>>(0))
             .Append("l", New<Array<int64_t>>(std::initializer_list<int64_t>{-1, 1LL << 40}));
       },
       R"({"e":[],"l":[-1,1099511627776]})"},
      {"lists",
       [](ClientJson& j) {
         j.Append("i", New<List<int32_t>>(std::initializer_list<int32_t>{3, -4}))
             .Append("s", New<List<Str>>(std::initializer_list<Str>{"a"}))
             .Append("b", New<List<bool>>(std::initializer_list<bool>{false}))
             .Append("l", New<List<int64_t>>());
       },
       R"({"i":[3,-4],"s":["a"],"b":[false],"l":[]})"},
      {"list of builders",
       [](ClientJson& j) {
         // Neither element is ever finished. The list writes each one from its recorded members
         // and adds the closing brace itself, so the empty builder still gives {}.
         auto inner = JsonTools::CreateJson();
         inner->Append("k", 1);
         auto list = New<List<Ref<ClientJson>>>();
         list->Add(inner);
         list->Add(JsonTools::CreateJson());
         j.Append("j", list);
       },
       R"({"j":[{"k":1},{}]})"},
  });
}

// AppendArray and AppendList write a bare value: it lands on a name left
// waiting, here by an unsupported append of the same list.
TEST(ClientJsonTest, BareArraysAndListsTable) {
  // The write under test and the finished text, with the value placed under the waiting name k.
  struct Row {
    const char* name;
    std::function<void(ClientJson&)> write;
    const char* text;
  };
  const std::vector<Row> rows = {
      {"doubles",
       [](ClientJson& j) {
         j.AppendArray(New<Array<double>>(std::initializer_list<double>{1.5, 2}));
       },
       R"({"k":[1.5,2.0]})"},
      {"floats",
       [](ClientJson& j) { j.AppendArray(New<Array<float>>(std::initializer_list<float>{0.1f})); },
       R"({"k":[0.100000001490116]})"},
      {"int list",
       [](ClientJson& j) { j.AppendList(New<List<int32_t>>(std::initializer_list<int32_t>{7})); },
       R"({"k":[7]})"},
      {"double list",
       [](ClientJson& j) { j.AppendList(New<List<double>>(std::initializer_list<double>{-0.5})); },
       R"({"k":[-0.5]})"},
      {"other element type gives []",
       [](ClientJson& j) {
         // An element type without a writer still produces a complete, empty array. The name is
         // used up, and so Finished succeeds.
         j.AppendArray(New<Array<uint8_t>>(std::initializer_list<uint8_t>{1, 2}));
       },
       R"({"k":[]})"},
      {"builders only in lists",
       [](ClientJson& j) {
         // The same elements in a List are written out when given to Append; as an Array they fall
         // under the types that give [].
         j.AppendArray(New<Array<Ref<ClientJson>>>(
             std::initializer_list<Ref<ClientJson>>{New<ClientJson>()}));
       },
       R"({"k":[]})"},
      {"unsigned list gives []",
       [](ClientJson& j) { j.AppendList(New<List<uint32_t>>(std::initializer_list<uint32_t>{1})); },
       R"({"k":[]})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture capture;
    ClientJson json;
    json.Append("k", 1u);  // uint32 is no kind: the name waits for a value
    // The flag goes down, but the name k has already been written, and that is what gives the bare
    // value its place.
    EXPECT_FALSE(json.IsSupport());
    row.write(json);
    EXPECT_EQ(json.Finished().ToJsonString().str(), row.text);
    // Neither the failed append nor the bare value enters the record, so the value is in this
    // builder's own text but would be missing if the builder were nested in another.
    EXPECT_EQ(json.Values().Count(), 0);
    // Exactly one line, from the append of k. AppendArray and AppendList add none of their own,
    // even for element types they write as [].
    EXPECT_EQ(capture.Lines(), Lines{"Error: 不支持的类型: type = uint32  "});
  }
}

TEST(ClientJsonTest, BareValueWithoutANameIsAStructureError) {
  ClientJson json;
  // Inside an object a value needs a name before it. The check comes before any output, so the
  // text is still the opening brace and the builder can be finished normally.
  EXPECT_THROW(json.AppendArray(New<Array<int32_t>>(1)), CommonLang::InvalidOperationException);
  EXPECT_THROW(json.AppendJson(New<ClientJson>()), CommonLang::InvalidOperationException);
  EXPECT_EQ(json.ToJsonString().str(), "{");
  EXPECT_EQ(json.Finished().ToJsonString().str(), "{}");
}

TEST(ClientJsonTest, NestedBuilderIsWrittenFromItsRecordByReference) {
  auto inner = JsonTools::CreateJson();
  inner->Append("x", 1);
  auto outer = JsonTools::CreateJson();
  outer->Append("c", inner).Append("d", 2.5f);
  // The closing brace is missing because outer is not finished, while the nested object is
  // complete: it is written from inner's record at the moment of the append.
  EXPECT_EQ(outer->ToJsonString().str(), R"({"c":{"x":1},"d":2.5)");
  EXPECT_EQ(inner->ToJsonString().str(), R"({"x":1)");  // never finished: its text is not used

  // Changes inner after outer has written it. The text of outer is fixed by then, but its record
  // holds a reference to inner, so the next write of outer includes y.
  inner->Append("y", "later");
  EXPECT_EQ(outer->ToJsonString().str(), R"({"c":{"x":1},"d":2.5)");  // text already written stays

  auto host = JsonTools::CreateJson();
  host->Append("k", 1u);  // leaves a name for the bare object
  // Writes outer a second time, now from its record, and that is where the late member appears.
  host->AppendJson(outer);
  EXPECT_EQ(host->Finished().ToJsonString().str(), R"({"k":{"c":{"x":1,"y":"later"},"d":2.5}})");
}

// Appends one member of each recorded kind, then checks three things: the text written directly,
// the kinds and keys in the record, and the text a second builder makes from that record. Both
// texts are compared with the same members string, so a kind that was written one way and recorded
// another would show.
TEST(ClientJsonTest, RecordKeepsEveryKindForASecondWrite) {
  auto deep = JsonTools::CreateJson();
  deep->Append("z", true);
  auto list = New<List<Ref<ClientJson>>>();
  list->Add(deep);
  auto json = JsonTools::CreateJson();
  // The mix is deliberate: int and int64, float and double, and arrays and lists of the same
  // element each have a kind of their own in the record, although some of them look alike in the
  // text.
  json->Append("i", 1)
      .Append("b", false)
      .Append("f", 0.1f)
      .Append("d", 2.0)
      .Append("l", int64_t{-5})
      .Append("s", "t\n")
      .Append("j", deep)
      .AppendIntArray("ia", New<Array<int32_t>>(std::initializer_list<int32_t>{1}))
      .AppendBoolArray("ba", New<Array<bool>>(std::initializer_list<bool>{true}))
      .AppendStringArray("sa", New<Array<Str>>(std::initializer_list<Str>{"q"}))
      .Append("la", New<Array<int64_t>>(std::initializer_list<int64_t>{9}))
      .Append("il", New<List<int32_t>>(std::initializer_list<int32_t>{2}))
      .Append("sl", New<List<Str>>(std::initializer_list<Str>{"r"}))
      .Append("bl", New<List<bool>>(std::initializer_list<bool>{false}))
      .Append("ll", New<List<int64_t>>(std::initializer_list<int64_t>{3}))
      .Append("jl", list);
  const std::string members =
      R"("i":1,"b":false,"f":0.100000001490116,"d":2.0,"l":-5,"s":"t\n","j":{"z":true},"ia":[1],)"
      R"("ba":[true],"sa":["q"],"la":[9],"il":[2],"sl":["r"],"bl":[false],"ll":[3],"jl":[{"z":true}])";
  EXPECT_EQ(json->ToJsonString().str(), "{" + members);

  using VT = ClientJson::ValueType;
  // In the order of the appends above. A new kind needs an append, its text in members, an entry
  // here and its key in the list below.
  const std::vector<VT> types = {VT::Int,        VT::Bool,        VT::Float,     VT::Double,
                                 VT::Long,       VT::String,      VT::Json,      VT::IntArray,
                                 VT::BoolArray,  VT::StringArray, VT::LongArray, VT::IntList,
                                 VT::StringList, VT::BoolList,    VT::LongList,  VT::JsonList};
  std::vector<VT> recorded;
  std::string keys;
  // Walking the record gives the members in the order they were added. The second write depends on
  // that order to repeat the text.
  for (const auto& member : json->Values()) {
    recorded.push_back(member.Value.type);
    keys += member.Key.str() + ",";
  }
  EXPECT_EQ(recorded, types);
  EXPECT_EQ(keys, "i,b,f,d,l,s,j,ia,ba,sa,la,il,sl,bl,ll,jl,");

  auto host = JsonTools::CreateJson();
  host->Append("k", 1u);
  // json is not finished at this point. The object still comes out closed, because its record is
  // used and not its text.
  host->AppendJson(json);
  EXPECT_EQ(host->Finished().ToJsonString().str(), "{\"k\":{" + members + "}}");
}

// Changes all three sources after the append and writes the builder again from its record. The
// array given to AppendIntArray was copied and stays [1,2]; the array and the list given to Append
// are shared, so they come out as [6] and [7,8].
TEST(ClientJsonTest, TypedArraysAreCopiedListsAndPlainArraysShared) {
  auto ints = New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2});
  auto shared = New<Array<int32_t>>(std::initializer_list<int32_t>{5});
  auto list = New<List<int32_t>>(std::initializer_list<int32_t>{7});
  auto json = JsonTools::CreateJson();
  json->AppendIntArray("v", ints).Append("w", shared).Append("x", list);
  // The state before the changes, to show that the differences below come from the record and not
  // from the first write.
  EXPECT_EQ(json->ToJsonString().str(), R"({"v":[1,2],"w":[5],"x":[7])");
  (*ints)[0] = 100;
  (*shared)[0] = 6;
  list->Add(8);

  auto host = JsonTools::CreateJson();
  host->Append("k", 1u);
  host->AppendJson(json);
  EXPECT_EQ(host->Finished().ToJsonString().str(), R"({"k":{"v":[1,2],"w":[6],"x":[7,8]}})");
}

// Clear acts when the record holds at least one member: it then empties the record and starts the
// text again at the opening brace. With an empty record it changes nothing, whatever state the
// text is in. The cases cover an open builder, a finished one, a new one, one finished without
// members and one with a waiting name.
TEST(ClientJsonTest, ClearStartsOverOnlyWhenMembersAreRecorded) {
  ClientJson json;
  json.Append("a", 1).Append("b", "x");
  json.Clear();
  EXPECT_EQ(json.ToJsonString().str(), "{");
  EXPECT_EQ(json.Values().Count(), 0);
  json.Append("a", 2);  // the same key again: the record was emptied
  EXPECT_EQ(json.Finished().ToJsonString().str(), R"({"a":2})");
  // The record still holds a, so Clear also lifts the finished state; compare the builder finished
  // without members below.
  json.Clear();  // finished with members: open again
  EXPECT_EQ(json.ToJsonString().str(), "{");

  ClientJson fresh;
  fresh.Clear();
  EXPECT_EQ(fresh.ToJsonString().str(), "{");

  ClientJson finishedEmpty;
  finishedEmpty.Finished();
  finishedEmpty.Clear();  // nothing recorded: stays finished
  EXPECT_EQ(finishedEmpty.ToJsonString().str(), "{}");
  // The builder is still closed after Clear, so it refuses a member just as before.
  EXPECT_THROW(finishedEmpty.Append("a", 1), CommonLang::InvalidOperationException);

  LogCapture capture;
  ClientJson waiting;
  waiting.Append("u", 1u);  // nothing recorded, a name left waiting
  waiting.Clear();
  EXPECT_EQ(waiting.ToJsonString().str(), R"({"u":)");
}

// The keys come out as b, a, c, the order in which they were added and not a sorted one. An empty
// map gives {}, whereas a null map is an error.
TEST(ClientJsonTest, ToJsonWritesTheMapInItsOrder) {
  auto map = New<HashMap<Str, Str>>();
  EXPECT_EQ(JsonTools::ToJson(map), "{}");
  map->Add("b", "1");
  map->Add("a", "\xE4\xB8\xAD");
  map->Add("c", "");
  EXPECT_EQ(JsonTools::ToJson(map), R"({"b":"1","a":"\u4E2D","c":""})");
  EXPECT_THROW(JsonTools::ToJson(nullptr), CommonLang::ArgumentNullException);
}

// The null text is logged, and its name is left waiting for a value. The exception comes from
// whatever follows: the name z when another entry exists, or the closing of the object when the
// null value is the last one.
TEST(ClientJsonTest, ToJsonWithANullValueLogsThenFailsAtTheNextStep) {
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last);
    LogCapture capture;
    auto map = New<HashMap<Str, Str>>();
    map->Add("a", "1");
    // A null text and not an empty one; an empty text is an ordinary value and is written as "".
    map->Add("n", Str());
    if (!last) map->Add("z", "2");
    EXPECT_THROW(JsonTools::ToJson(map), CommonLang::InvalidOperationException);
    EXPECT_EQ(capture.Lines(), Lines{"Error: 不支持的类型: type = string  "});
  }
}

// Each unsupported or absent value: its line, and the name left waiting.
TEST(ClientJsonTest, UnsupportedAndAbsentValuesTable) {
  // One value that Append cannot write, and the type name its log line must show.
  struct Row {
    const char* name;
    std::function<void(ClientJson&)> append;
    const char* typeName;
  };
  const std::vector<Row> rows = {
      {"null text", [](ClientJson& j) { j.Append("v", Str()); }, "string"},
      {"null C text", [](ClientJson& j) { j.Append("v", static_cast<const char*>(nullptr)); },
       "string"},
      {"null builder", [](ClientJson& j) { j.Append("v", Ref<ClientJson>()); }, "ClientJson"},
      {"null int array", [](ClientJson& j) { j.Append("v", Ref<Array<int32_t>>()); }, "int32[]"},
      {"null builder list", [](ClientJson& j) { j.Append("v", Ref<List<Ref<ClientJson>>>()); },
       "CommonLang.List`1[ClientJson]"},
      {"uint32", [](ClientJson& j) { j.Append("v", 3u); }, "uint32"},
      {"int16", [](ClientJson& j) { j.Append("v", int16_t{3}); }, "int16"},
      {"double array", [](ClientJson& j) { j.Append("v", New<Array<double>>(1)); }, "float64[]"},
      {"double list", [](ClientJson& j) { j.Append("v", New<List<double>>()); },
       "CommonLang.List`1[float64]"},
      {"builder array", [](ClientJson& j) { j.Append("v", New<Array<Ref<ClientJson>>>(0)); },
       "ClientJson[]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture capture;
    ClientJson json;
    // A good member first, so that the checks can show it survives in the text and in the record
    // while v gets no entry.
    json.Append("a", 1);
    row.append(json);
    EXPECT_FALSE(json.IsSupport());
    // The name and its colon are written before the value is found to be unsupported, which is why
    // the text ends there.
    EXPECT_EQ(json.ToJsonString().str(), R"({"a":1,"v":)");
    EXPECT_EQ(json.Values().Count(), 1);
    EXPECT_EQ(capture.Lines(),
              Lines{std::string("Error: 不支持的类型: type = ") + row.typeName + "  "});
    // With a name waiting, another name and the closing brace are both refused, and neither adds
    // to the text. The builder stays stuck until a bare value fills the name or Clear starts over.
    EXPECT_THROW(json.Append("b", 2), CommonLang::InvalidOperationException);
    EXPECT_THROW(json.Finished(), CommonLang::InvalidOperationException);
    EXPECT_EQ(json.ToJsonString().str(), R"({"a":1,"v":)");
    // The refusal comes from the waiting name, so an unsupported value throws here as well, where
    // a builder in order would log and go on.
    EXPECT_THROW(json.Append("c", 1u), CommonLang::InvalidOperationException);
  }
}

// The flag describes the latest append that got past its name. An unsupported value turns it off
// and the next supported one turns it on again; an append refused at the name leaves it as it was.
TEST(ClientJsonTest, SupportFlagFollowsTheLastAppend) {
  LogCapture capture;
  ClientJson json;
  json.Append("a", 1);
  json.Append("u", 1u);
  EXPECT_FALSE(json.IsSupport());
  // The name still waits, so the writer refuses the next name before the
  // flag is touched.
  EXPECT_THROW(json.Append("b", 1), CommonLang::InvalidOperationException);
  EXPECT_FALSE(json.IsSupport());
  // Works here because a is in the record. The unsupported u alone would not be enough for Clear
  // to drop the waiting name.
  json.Clear();
  json.Append("b", 2);
  EXPECT_TRUE(json.IsSupport());
  EXPECT_EQ(json.Finished().ToJsonString().str(), R"({"b":2})");
}

// The member goes into the text first and into the record second, and the record is what refuses
// the key. After the exception the text holds both members while the record holds just the first,
// an Int. The writer itself is in order, so b can follow.
TEST(ClientJsonTest, RepeatedKeyThrowsAfterItsMemberIsWritten) {
  ClientJson json;
  json.Append("a", 1);
  EXPECT_THROW(json.Append("a", "second"), CommonLang::DuplicateKeyException);
  EXPECT_EQ(json.ToJsonString().str(), R"({"a":1,"a":"second")");
  // Stops the test on a wrong count, as the lookup on the next line relies on the entry being
  // there.
  ASSERT_EQ(json.Values().Count(), 1);
  EXPECT_EQ(json.Values().At("a").type, ClientJson::ValueType::Int);
  json.Append("b", 2);
  EXPECT_EQ(json.Finished().ToJsonString().str(), R"({"a":1,"a":"second","b":2})");
}

// The refused calls leave the text and the record exactly as Finished found them.
TEST(ClientJsonTest, NothingFollowsFinished) {
  ClientJson json;
  json.Append("a", 1).Finished();
  EXPECT_THROW(json.Append("b", 2), CommonLang::InvalidOperationException);
  EXPECT_THROW(json.Finished(), CommonLang::InvalidOperationException);
  EXPECT_EQ(json.ToJsonString().str(), R"({"a":1})");
  EXPECT_EQ(json.Values().Count(), 1);
}

// The typed array methods throw on a null array, while Append with a null array logs it as
// unsupported and leaves the name waiting. Here the argument is checked before anything is
// written, so the text is still the opening brace.
TEST(ClientJsonTest, NullArgumentsAndElementsThrow) {
  ClientJson json;
  EXPECT_THROW(json.AppendIntArray("v", nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(json.AppendBoolArray("v", nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(json.AppendStringArray("v", nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(json.Append(Str(), 1), CommonLang::ArgumentNullException);
  EXPECT_EQ(json.ToJsonString().str(), "{");  // nothing written for these

  ClientJson texts;
  EXPECT_THROW(
      texts.AppendStringArray("v", New<Array<Str>>(std::initializer_list<Str>{"a", Str(), "b"})),
      CommonLang::ArgumentNullException);
  // The array is written element by element. The text therefore keeps the part before the null
  // one, with the array still open, and b is not reached.
  EXPECT_EQ(texts.ToJsonString().str(), R"({"v":["a")");  // the error is at the element
  // The member would be recorded once its value is complete, so the broken one does not enter the
  // record.
  EXPECT_EQ(texts.Values().Count(), 0);

  // Inside a list, a null builder is an error of its own and is not written as {}.
  ClientJson builders;
  auto list = New<List<Ref<ClientJson>>>();
  list->Add(nullptr);
  EXPECT_THROW(builders.Append("v", list), CommonLang::ArgumentNullException);
  EXPECT_THROW(builders.AppendJson(nullptr), CommonLang::ArgumentNullException);
}

// Three ways to form a cycle: a builder in itself, two builders in each other, and a list that
// gets its owner later. The first two are refused at the append, since that is when the nested
// builder is written.
TEST(ClientJsonTest, ABuilderCannotContainItself) {
  auto self = JsonTools::CreateJson();
  EXPECT_THROW(self->Append("me", self), CommonLang::InvalidOperationException);
  EXPECT_EQ(self->Values().Count(), 0);

  auto a = JsonTools::CreateJson();
  auto b = JsonTools::CreateJson();
  // Allowed, as b is still empty. The append of a to b is the one that closes the circle: writing
  // a leads back to b.
  a->Append("b", b);
  EXPECT_THROW(b->Append("a", a), CommonLang::InvalidOperationException);
  EXPECT_EQ(b->Values().Count(), 0);

  auto c = JsonTools::CreateJson();
  auto list = New<List<Ref<ClientJson>>>();
  // The list is empty when it is written, so nothing can be found wrong yet. The record shares the
  // list, which makes the cycle possible without a further append.
  c->Append("l", list);
  list->Add(c);  // a cycle through a shared list: found when written
  auto host = JsonTools::CreateJson();
  host->Append("k", 1u);
  // Writing c from its record reaches the list and through it c again. The exception is what ends
  // this walk, which would otherwise go on without end.
  EXPECT_THROW(host->AppendJson(c), CommonLang::InvalidOperationException);
  list->Clear();          // breaks the cycle, so the builders are freed
  // Would throw if the failed attempts had left a or b marked as being written. It also shows that
  // b holds no reference to a.
  a->Append("again", b);  // the marks were taken down
}

TEST(JsonTextWriterTest, StructureErrorsWriteNothing) {
  // prepare brings a new writer into a valid state, and bad is the one call it must refuse there.
  // The expected text is what prepare wrote, because the refused call may add nothing.
  struct Row {
    const char* name;
    std::function<void(JsonTextWriter&)> prepare;
    std::function<void(JsonTextWriter&)> bad;
    const char* text;  // after prepare
  };
  // The rules behind the rows: names belong directly in an object, one at a time; a value in an
  // object needs a name; a container is closed by its own kind and not while a name waits; and the
  // top level takes a single value, whether an object or a plain one.
  const std::vector<Row> rows = {
      {"name at the top", [](JsonTextWriter&) {},
       [](JsonTextWriter& w) { w.WritePropertyName("a"); }, ""},
      {"name in an array", [](JsonTextWriter& w) { w.WriteArrayStart(); },
       [](JsonTextWriter& w) { w.WritePropertyName("a"); }, "["},
      {"two names",
       [](JsonTextWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("a");
       },
       [](JsonTextWriter& w) { w.WritePropertyName("b"); }, R"({"a":)"},
      {"value without name", [](JsonTextWriter& w) { w.WriteObjectStart(); },
       [](JsonTextWriter& w) { w.WriteInt(1); }, "{"},
      {"close while a name waits",
       [](JsonTextWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("a");
       },
       [](JsonTextWriter& w) { w.WriteObjectEnd(); }, R"({"a":)"},
      {"close the wrong kind", [](JsonTextWriter& w) { w.WriteObjectStart(); },
       [](JsonTextWriter& w) { w.WriteArrayEnd(); }, "{"},
      {"close nothing", [](JsonTextWriter&) {}, [](JsonTextWriter& w) { w.WriteObjectEnd(); }, ""},
      {"after the end",
       [](JsonTextWriter& w) {
         w.WriteObjectStart();
         w.WriteObjectEnd();
       },
       [](JsonTextWriter& w) { w.WriteObjectStart(); }, "{}"},
      {"after a top value", [](JsonTextWriter& w) { w.WriteBool(true); },
       [](JsonTextWriter& w) { w.WriteString("x"); }, "true"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The writer appends to this string by reference, so it is declared first and outlives the
    // writer, and a new one is used for each row.
    std::string text;
    JsonTextWriter writer(text);
    row.prepare(writer);
    EXPECT_THROW(row.bad(writer), CommonLang::InvalidOperationException);
    EXPECT_EQ(text, row.text);
  }
}

// A comma goes before each element or member except the first in its container, and the count is
// kept for each level. After the inner array closes, b still gets its comma, and after the object
// closes, so does -2.
TEST(JsonTextWriterTest, SeparatorsInNestedContainers) {
  // Text that is already in the string is left in place and does not count as a value, so the
  // first array starts without a comma.
  std::string text = "prefix:";
  JsonTextWriter writer(text);
  writer.WriteArrayStart();
  writer.WriteInt(1);
  writer.WriteObjectStart();
  writer.WritePropertyName("a");
  writer.WriteArrayStart();
  writer.WriteArrayEnd();
  writer.WritePropertyName("b");
  // The sign of a negative zero is kept, and the usual ".0" is added.
  writer.WriteDouble(-0.0);
  writer.WriteObjectEnd();
  writer.WriteLong(-2);
  writer.WriteArrayEnd();
  EXPECT_EQ(text, R"(prefix:[1,{"a":[],"b":-0.0},-2])");
  // Forgets the nesting and the finished top value but does not touch the string. The next value
  // is therefore accepted and lands right behind the old text, without a separator.
  writer.Reset();
  writer.WriteBool(false);  // a fresh top-level value after Reset
  EXPECT_EQ(text, R"(prefix:[1,{"a":[],"b":-0.0},-2]false)");
}

}  // namespace
