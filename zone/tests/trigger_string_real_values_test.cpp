// Text and real expressions of event scripts: what each kind yields from
// the zone, its units and its operands, the order operands run in, the
// real operator and min/max edge tables, composite formats, the accepted
// real syntax, the real-to-text rule and the random draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/property_util.h"
#include "base/lang/exceptions.h"
#include "base/math/formula.h"
#include "zone/data/item_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/server/zone_server_messages.h"
#include "zone/instance/instance_item.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/i_editor_value_adapter.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Formula::NumericOP;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using CommonLang::testing::RandomDraw;
using Instance::InstanceUnit;
using Zone::testing::KitFactoryScope;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using ZoneAdapter = Zone::testing::ValueAdapter;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// An operand that yields a fixed value and logs each evaluation.
template <class Family>
class Probe : public Family {
 public:
  using T = typename Family::ValueType;
  // The log is borrowed and may be null, in which case evaluations go unrecorded. When given, it
  // must outlive the operand.
  Probe(T value, std::vector<std::string>* log, std::string name)
      : mValue(std::move(value)), mLog(log), mName(std::move(name)) {}
  T GetValue(IEditorValueAdapter&, const EventArguments&) override {
    if (mLog != nullptr) mLog->push_back(mName);
    return mValue;
  }
  // The name is wrapped in angle brackets, so an operand without a name shows as "<>" in display
  // texts.
  Str ToString() const override { return Str("<" + mName + ">"); }

 private:
  T mValue;
  std::vector<std::string>* mLog;
  std::string mName;
};

// The family cannot be deduced from the value, so callers name it, as in Const<UnitValue>(u). Only
// the tests about evaluation order pass a log and a name.
template <class Family>
Ref<Family> Const(typename Family::ValueType value, std::vector<std::string>* log = nullptr,
                  std::string name = "") {
  return New<Probe<Family>>(std::move(value), log, std::move(name));
}

Ref<StringValue> Text_(const char* text) {
  return Const<StringValue>(Str(text));
}
// Uses the real literal kind instead of a probe, so display texts show the number itself, as in
// "(-2.5)转换为字符串".
Ref<RealValue> Real(float v) {
  return New<RealValue::VALUE>(v);
}

// Same float, NaNs alike and the sign of zero counted.
bool SameFloat(float a, float b) {
  // Plain == would fail on two NaNs and would accept 0 where -0 is expected. Both matter in the
  // tables below: 0 / 0 must give NaN, and -4 % 2 must give -0.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

std::string Show(const Str& s) {
  return s.IsNull() ? "<none>" : "'" + s.str() + "'";
}

// Gives each test a fresh zone and an adapter to evaluate expressions against. The aliases
// StringValues and RealValues let the text and real tests run as separate suites on the same
// fixture.
class ValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = New<TestZone>();
    adapter = std::make_unique<ZoneAdapter>(zone.get());
  }
  void TearDown() override { zone->Dispose(); }

  // The template id goes up with each call, so no two units of a test share one. The first unit
  // gets id 1.
  Ref<InstanceUnit> AddUnit(const char* name, float x, float y,
                            UnitInfo::UnitType type = UnitInfo::UnitType::TYPE_MONSTER) {
    InstanceUnit* u =
        zone->AddUnit(UnitBuilder(++lastID).HP(10).Type(type).Build(), Str(name), 1, x, y);
    EXPECT_NE(u, nullptr);
    return CommonLang::RefOf(u);
  }
  template <class V>
  auto Eval(V& value, const EventArguments& a) {
    return value.GetValue(*adapter, a);
  }
  // Evaluates with the fixture's own `args`, so a change to args.TriggingUnit or args.TriggingItem
  // takes effect at the next call. Each call is a new evaluation; nothing is remembered between
  // two calls.
  template <class V>
  auto Eval(V& value) {
    return value.GetValue(*adapter, args);
  }

  KitFactoryScope scope;
  Ref<TestZone> zone;
  std::unique_ptr<ZoneAdapter> adapter;
  // Starts without a triggering unit or item, so kinds that default to the triggering unit find
  // none until a test sets one.
  EventArguments args;
  int32_t lastID = 0;
};

// ---------------------------------------------------------------- texts

using StringValues = ValuesTest;

TEST_F(StringValues, NullAndLiteral) {
  StringValue::NULL_ none;
  EXPECT_TRUE(Eval(none).IsNull());

  StringValue::VALUE literal(Str("abc"));
  EXPECT_EQ(Eval(literal), Str("abc"));
  // A default literal holds an empty text, not a null one. Once its field is set to null it
  // evaluates to null, yet its display text is still empty.
  StringValue::VALUE stored;
  EXPECT_EQ(Eval(stored), Str(""));
  stored.Value = Str();  // what an empty stored field gives
  EXPECT_TRUE(Eval(stored).IsNull());
  EXPECT_EQ(stored.ToString(), Str(""));

  // The editor's localisation tools collect the literal and format texts.
  using CommonLang::PropertyUtil;
  // The fields are found by name at run time, so renaming one of them breaks this lookup without a
  // compile error.
  EXPECT_NE(PropertyUtil::GetAttribute<LocalizationTextAttribute>(
                *StringValue::VALUE::StaticType().GetField("Value")),
            nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<LocalizationTextAttribute>(
                *StringValue::StringFormat4::StaticType().GetField("FormatString")),
            nullptr);
  const auto list = PropertyUtil::GetAttribute<CommonLang::ListAttribute>(
      *StringValue::StringFormatArray::StaticType().GetField("array"));
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->ElementTypes().empty());
}

TEST_F(StringValues, ZoneAndUnitTextAttributes) {
  zone->SetAttribute(Str("title"), Dyn(Str("Gate")));
  // The integer here and the float on the unit below are attributes of the wrong type. A text
  // reader returns null for them and does not convert the number.
  zone->SetAttribute(Str("count"), Dyn(int32_t{5}));
  const Ref<InstanceUnit> u = AddUnit("u", 10, 10);
  u->SetAttribute(Str("mood"), Dyn(Str("calm")));
  u->SetAttribute(Str("hp"), Dyn(2.5f));

  struct Case {
    const char* key;
    Str zoneText;
    Str unitText;
  };
  // Each key is read through both kinds. "title" exists only on the zone and "mood" only on the
  // unit, so the nulls show that neither reader falls back to the other's attributes.
  const Case cases[] = {
      {"title", Str("Gate"), Str()}, {"count", Str(), Str()},  // not a text
      {"mood", Str(), Str("calm")},  {"hp", Str(), Str()},    {"missing", Str(), Str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    StringValue::ZoneTextAttribute z;
    z.Key = Str(c.key);
    EXPECT_EQ(Eval(z), c.zoneText) << Show(Eval(z));
    StringValue::UnitTextAttribute ua;
    ua.Unit = Const<UnitValue>(u);
    ua.Key = Str(c.key);
    EXPECT_EQ(Eval(ua), c.unitText) << Show(Eval(ua));
  }

  // A missing key is broken use of the attribute lookup.
  StringValue::ZoneTextAttribute noKey;
  EXPECT_THROW(Eval(noKey), CommonLang::ArgumentNullException);
  StringValue::UnitTextAttribute unitNoKey;
  unitNoKey.Unit = Const<UnitValue>(u);
  EXPECT_THROW(Eval(unitNoKey), CommonLang::ArgumentNullException);
  // Without a unit the key is never looked at.
  unitNoKey.Unit = New<UnitValue::NA>();
  EXPECT_TRUE(Eval(unitNoKey).IsNull());
}

TEST_F(StringValues, LastGameServerMessages) {
  StringValue::ZoneLastRecvMessage recv;
  StringValue::ZoneLastSentMessage sent;
  EXPECT_TRUE(Eval(recv).IsNull());
  EXPECT_TRUE(Eval(sent).IsNull());
  // Two messages are received so that the check tells the last one from the first. The sent
  // message is kept apart and does not replace the received one.
  zone->RecvMessageFromGameServer(New<SendMessageR2B>(Str("in-1")));
  zone->RecvMessageFromGameServer(New<SendMessageR2B>(Str("in-2")));
  zone->SendMessageToGameServer(Str("out"));
  EXPECT_EQ(Eval(recv), Str("in-2"));
  EXPECT_EQ(Eval(sent), Str("out"));
}

TEST_F(StringValues, UnitItemAndPlayerTexts) {
  const Ref<InstanceUnit> monster = AddUnit("orc", 10, 10);
  // The name given to AddUnit is what the player later returns as its UUID, hence "uuid-7".
  const Ref<InstanceUnit> player = AddUnit("uuid-7", 12, 10, UnitInfo::UnitType::TYPE_PLAYER);
  ASSERT_NE(dynamic_cast<Instance::InstancePlayer*>(player.get()), nullptr);

  StringValue::UnitName name;  // the triggering unit by default
  args.TriggingUnit = monster;
  EXPECT_EQ(Eval(name), Str("orc"));
  StringValue::PlayerUUID uuid;
  EXPECT_TRUE(Eval(uuid).IsNull()) << "not a player";
  // The same expression object gives a new result after the switch, because its default operand
  // reads the triggering unit at each evaluation.
  args.TriggingUnit = player;
  EXPECT_EQ(Eval(uuid), Str("uuid-7"));
  args.TriggingUnit = nullptr;
  EXPECT_TRUE(Eval(name).IsNull());
  EXPECT_TRUE(Eval(uuid).IsNull());

  StringValue::ItemName itemName;  // no item by default
  EXPECT_TRUE(Eval(itemName).IsNull());
  Instance::InstanceItem* item = zone->AddItem(New<ItemTemplate>(7), Str("potion"), 5, 5, 0, 1);
  ASSERT_NE(item, nullptr);
  // The default item operand yields none, so the operand has to be replaced before the item in the
  // arguments is looked at.
  itemName.Item = New<ItemValue::Trigging>();
  args.TriggingItem = CommonLang::RefOf(item);
  EXPECT_EQ(Eval(itemName), Str("potion"));
}

TEST_F(StringValues, NumberTexts) {
  const std::pair<int32_t, const char*> ints[] = {
      {-42, "-42"}, {0, "0"}, {7, "7"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& [v, text] : ints) {
    StringValue::IntegerToString k;
    k.Value = New<IntegerValue::VALUE>(v);
    EXPECT_EQ(Eval(k), Str(text));
  }
  StringValue::IntegerToString i;
  // With nothing set, the operand of both number kinds yields 1.
  EXPECT_EQ(Eval(i), Str("1"));
  StringValue::RealToString r;
  EXPECT_EQ(Eval(r), Str("1"));
  r.Value = Real(-2.5f);
  EXPECT_EQ(Eval(r), Str("-2.5"));
  EXPECT_EQ(r.ToString(), Str("(-2.5)转换为字符串"));
  r.Value = Real(kInf);
  // Infinity goes through the same text rule as RealText, whose exact output is pinned in its own
  // table further down.
  EXPECT_EQ(Eval(r), RealText(kInf));
}

TEST_F(StringValues, ConcatSkipsNonesAndNeverGivesNone) {
  StringValue::StringConcat c;
  EXPECT_EQ(Eval(c), Str(""));
  c.str0 = Text_("a");
  c.str1 = New<StringValue::NULL_>();
  c.str2 = Text_("b");
  c.str3 = Text_("");
  EXPECT_EQ(Eval(c), Str("ab"));
  // One shared expression fills three fields, and str1 still holds its null from above, so all
  // four operands yield none.
  c.str0 = c.str2 = c.str3 = New<StringValue::NULL_>();
  const Str allNone = Eval(c);
  // Null is checked apart from equality, so the result does not hang on how Str compares a null
  // with an empty text.
  EXPECT_FALSE(allNone.IsNull());
  EXPECT_EQ(allNone, Str(""));

  StringValue::StringConcatArray a;
  EXPECT_EQ(Eval(a), Str(""));
  EXPECT_FALSE(Eval(a).IsNull());
  a.array->Add(Text_("x"));
  a.array->Add(New<StringValue::NULL_>());
  a.array->Add(nullptr);  // an empty entry of the stored list
  a.array->Add(Text_("y"));
  EXPECT_EQ(Eval(a), Str("xy"));
  // The parts are "<>" for the unnamed probe x, "NULL" for the null expression, nothing for the
  // null entry and "<>" for y. Evaluation skips both middle entries, but the display text still
  // shows the null expression.
  EXPECT_EQ(a.ToString(), Str("<>NULL<>"));
  // A missing list counts as an empty one and does not raise an error.
  a.array = nullptr;
  EXPECT_EQ(Eval(a), Str(""));
}

TEST_F(StringValues, FormatEdgeCases) {
  struct Case {
    const char* format;
    // Each row needs exactly four texts, since the loop reads indexes 0 to 3 to fill the four
    // operands.
    std::vector<Str> texts;
    const char* expected;  // null: the format error
  };
  const Str none;
  // Doubled braces stand for one brace, so "{{{0}}}" with x is "{", "x", "}". A positive width
  // pads on the left and a negative one on the right: "{0,5}" gives four spaces and x, "{1,-3}"
  // gives y and two spaces. A null argument counts as empty. An index past the last argument, an
  // unclosed or stray brace, or an index or width that is not a valid number is an error.
  const Case cases[] = {
      {"{1}-{0}", {Str("x"), Str("y"), Str(""), Str("")}, "y-x"},
      {"{{{0}}}", {Str("x"), Str(""), Str(""), Str("")}, "{x}"},
      {"{0,5}|{1,-3}|", {Str("x"), Str("y"), Str(""), Str("")}, "    x|y  |"},
      {"{0,3}", {Str("中"), Str(""), Str(""), Str("")}, "  中"},       // width in characters
      {"{0:X8}{1:F2}", {Str("x"), Str("y"), Str(""), Str("")}, "xy"},  // no effect on texts
      {"[{2}]", {Str("x"), Str("y"), none, Str("")}, "[]"},
      {"a}}b{{", {Str(""), Str(""), Str(""), Str("")}, "a}b{"},
      {"{3}{2}{1}{0}", {Str("a"), Str("b"), Str("c"), Str("d")}, "dcba"},
      {"{4}", {Str("x"), Str(""), Str(""), Str("")}, nullptr},
      {"}", {Str(""), Str(""), Str(""), Str("")}, nullptr},
      {"{", {Str(""), Str(""), Str(""), Str("")}, nullptr},
      {"{0", {Str(""), Str(""), Str(""), Str("")}, nullptr},
      {"{x}", {Str(""), Str(""), Str(""), Str("")}, nullptr},
      {"{-1}", {Str(""), Str(""), Str(""), Str("")}, nullptr},
      {"{0,}", {Str(""), Str(""), Str(""), Str("")}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    StringValue::StringFormat4 f;
    f.FormatString = Str(c.format);
    f.str0 = Const<StringValue>(c.texts[0]);
    f.str1 = Const<StringValue>(c.texts[1]);
    f.str2 = Const<StringValue>(c.texts[2]);
    f.str3 = Const<StringValue>(c.texts[3]);
    // The array kind receives the same format and the same four texts, so the two kinds are held
    // to identical results and identical errors.
    StringValue::StringFormatArray fa;
    fa.FormatString = Str(c.format);
    for (const Str& t : c.texts) fa.array->Add(Const<StringValue>(t));
    if (c.expected == nullptr) {
      EXPECT_THROW(Eval(f), CommonLang::FormatException);
      EXPECT_THROW(Eval(fa), CommonLang::FormatException);
    } else {
      EXPECT_EQ(Eval(f), Str(c.expected));
      EXPECT_EQ(Eval(fa), Str(c.expected));
    }
  }

  // The default format is "{0}", so an empty list leaves the index without an argument and
  // evaluation throws. One entry is enough to make it valid.
  StringValue::StringFormatArray defaults;
  EXPECT_THROW(Eval(defaults), CommonLang::FormatException);
  defaults.array->Add(Text_("z"));
  EXPECT_EQ(Eval(defaults), Str("z"));
  // An empty entry keeps the later arguments in their places.
  StringValue::StringFormatArray gap;
  gap.FormatString = Str("{0}|{1}");
  gap.array->Add(nullptr);
  gap.array->Add(Text_("b"));
  EXPECT_EQ(Eval(gap), Str("|b"));

  StringValue::StringFormat4 noFormat;
  // A null format is reported as a missing argument, not as a format error. An untouched
  // StringFormat4 has a usable format and gives an empty text.
  noFormat.FormatString = Str();
  EXPECT_THROW(Eval(noFormat), CommonLang::ArgumentNullException);
  StringValue::StringFormat4 plain;
  EXPECT_EQ(Eval(plain), Str(""));
}

TEST_F(StringValues, DisplayTextsFillFormatsAndNeverThrow) {
  StringValue::StringFormat4 f;
  // Filled with display texts, {1} becomes NULL and {0} becomes a, giving "NULL<a>". Evaluation
  // treats a null argument as empty, so the two results can differ.
  f.FormatString = Str("{1}<{0}>");
  f.str0 = New<StringValue::VALUE>(Str("a"));
  f.str1 = New<StringValue::NULL_>();
  EXPECT_EQ(f.ToString(), Str("NULL<a>"));
  // Index 7 has no argument. Evaluation would throw for such a format, while the display text
  // falls back to the format as typed.
  f.FormatString = Str("{7}");
  EXPECT_EQ(f.ToString(), Str("{7}"));
  f.FormatString = Str();
  EXPECT_EQ(f.ToString(), Str(""));

  StringValue::StringFormatArray fa;
  // With no entries, index 0 cannot be filled, so the raw format is shown. This is the same
  // fallback as above.
  EXPECT_EQ(fa.ToString(), Str("{0}"));
  fa.array->Add(New<StringValue::VALUE>(Str("q")));
  EXPECT_EQ(fa.ToString(), Str("q"));

  StringValue::UnitTextAttribute ua;
  ua.Key = Str("k");
  EXPECT_EQ(ua.ToString(), Str("单位(触发的单位)键值[k]"));
  // An emptied expression field shows as nothing instead of failing.
  ua.Unit = nullptr;
  EXPECT_EQ(ua.ToString(), Str("单位()键值[k]"));
  // Only the display text tolerates the missing operand; evaluating the same object raises a
  // script error.
  EXPECT_THROW(Eval(ua), EventScriptException);
}

// ---------------------------------------------------------------- reals

using RealValues = ValuesTest;

TEST_F(RealValues, OperatorEdgeTable) {
  struct Case {
    float a;
    NumericOP op;
    float b;
    float expected;
  };
  // Division by zero gives an infinity with the sign of both operands, or NaN for 0 / 0, and never
  // throws. The remainder takes the sign of the dividend: -7 % 2 is -1 and 7 % -2 is 1. A finite
  // dividend is left unchanged by an infinite divisor, so 5.5 % inf is 5.5. Overflow ends in
  // infinity: 3.0e38 * 10 is beyond the float range.
  const Case cases[] = {
      {1.5f, NumericOP::ADD, 2.25f, 3.75f},
      {1.0f, NumericOP::SUB, 3.0f, -2.0f},
      {-1.5f, NumericOP::MUL, 4.0f, -6.0f},
      {0.1f, NumericOP::ADD, 0.2f, 0.1f + 0.2f},  // float, not double, arithmetic
      {7.0f, NumericOP::DIV, 2.0f, 3.5f},
      {1.0f, NumericOP::DIV, 0.0f, kInf},
      {-1.0f, NumericOP::DIV, 0.0f, -kInf},
      {1.0f, NumericOP::DIV, -0.0f, -kInf},
      {0.0f, NumericOP::DIV, 0.0f, kNaN},
      {-7.0f, NumericOP::MOD, 2.0f, -1.0f},
      {7.0f, NumericOP::MOD, -2.0f, 1.0f},
      {7.5f, NumericOP::MOD, 2.0f, 1.5f},
      {-4.0f, NumericOP::MOD, 2.0f, -0.0f},  // the dividend's sign, also for zero
      {1.0f, NumericOP::MOD, 0.0f, kNaN},
      {kInf, NumericOP::MOD, 2.0f, kNaN},
      {5.5f, NumericOP::MOD, kInf, 5.5f},
      {kInf, NumericOP::ADD, -kInf, kNaN},
      {kInf, NumericOP::MUL, 0.0f, kNaN},
      {kNaN, NumericOP::ADD, 1.0f, kNaN},
      {1.0f, NumericOP::MOD, kNaN, kNaN},
      {3.0e38f, NumericOP::MUL, 10.0f, kInf},
  };
  for (const Case& c : cases) {
    RealValue::RealOP k;
    k.Value1 = Real(c.a);
    k.OP = c.op;
    k.Value2 = Real(c.b);
    const float got = Eval(k);
    // SameFloat is needed because several rows expect NaN or -0, which an ordinary comparison
    // cannot check.
    EXPECT_TRUE(SameFloat(got, c.expected))
        << RealText(c.a) << " " << CommonLang::Formula::FormulaHelper::ToString(c.op) << " "
        << RealText(c.b) << " gave " << RealText(got) << ", expected " << RealText(c.expected);
  }
}

TEST_F(RealValues, UnknownOperatorFailsAfterBothOperands) {
  std::vector<std::string> log;
  RealValue::RealOP k;
  k.Value1 = Const<RealValue>(1.0f, &log, "a");
  // 9 is a value the operator does not recognise. The cast puts it in the field without going
  // through an enumerator.
  k.OP = static_cast<NumericOP>(9);
  k.Value2 = Const<RealValue>(2.0f, &log, "b");
  // The exception is caught by hand because its message is compared too. If Eval returns normally,
  // ADD_FAILURE keeps the test from passing.
  try {
    Eval(k);
    ADD_FAILURE() << "no error";
  } catch (const CommonLang::Exception& e) {
    EXPECT_STREQ(e.what(), "NumericOP未识别的操作数: 9");
  }
  // Both operands were evaluated before the operator was rejected, so any side effects they have
  // happen even when the expression fails.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // The display text does not throw. The operator text brings its own spaces, \" nop \", hence two
  // spaces on each side.
  EXPECT_EQ(k.ToString(), Str("(<a>)  nop  (<b>)"));
  k.OP = NumericOP::MOD;
  EXPECT_EQ(k.ToString(), Str("(<a>) % (<b>)"));
}

TEST_F(RealValues, MinAndMaxWithNaN) {
  struct Case {
    float a, b, min, max;
  };
  // Min gives a when a is smaller or NaN, otherwise b; max does the same with larger. For 1 and
  // NaN the comparison is false, so b, the NaN, is returned. For -0 and 0 neither is smaller, so b
  // gives 0. std::min and std::max return the first argument in both situations and would break
  // these rows.
  const Case cases[] = {
      {1.0f, 2.0f, 1.0f, 2.0f},    {2.0f, 1.0f, 1.0f, 2.0f},
      {1.0f, kNaN, kNaN, kNaN},   // b when a is not smaller (or larger)
      {kNaN, 1.0f, kNaN, kNaN},   // a when it is NaN
      {-0.0f, 0.0f, 0.0f, 0.0f},  // equal: b
      {0.0f, -0.0f, -0.0f, -0.0f}, {-kInf, kInf, -kInf, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RealText(c.a) + " " + RealText(c.b));
    RealValue::MinFunction mn;
    mn.Value1 = Real(c.a);
    mn.Value2 = Real(c.b);
    RealValue::MaxFunction mx;
    mx.Value1 = Real(c.a);
    mx.Value2 = Real(c.b);
    EXPECT_TRUE(SameFloat(Eval(mn), c.min)) << RealText(Eval(mn));
    EXPECT_TRUE(SameFloat(Eval(mx), c.max)) << RealText(Eval(mx));
  }
}

TEST_F(RealValues, OperandsRunOnceInFieldOrder) {
  std::vector<std::string> log;
  auto real = [&](const char* n) { return Const<RealValue>(1.0f, &log, n); };
  // The unit operand yields no unit but still logs, which shows whether the second operand runs
  // after the first came back empty.
  auto unit = [&](const char* n) { return Const<UnitValue>(nullptr, &log, n); };
  auto text = [&](const char* n) { return Const<StringValue>(Str(""), &log, n); };
  struct Case {
    const char* kind;
    std::function<void()> run;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"RealOP",
       [&] {
         RealValue::RealOP k;
         k.Value1 = real("1");
         k.Value2 = real("2");
         Eval(k);
       },
       {"1", "2"}},
      {"MinFunction",
       [&] {
         RealValue::MinFunction k;
         k.Value1 = real("1");
         k.Value2 = real("2");
         Eval(k);
       },
       {"1", "2"}},
      {"MaxFunction",
       [&] {
         RealValue::MaxFunction k;
         k.Value1 = real("1");
         k.Value2 = real("2");
         Eval(k);
       },
       {"1", "2"}},
      {"GetTowUnitAngle with no units",
       [&] {
         RealValue::GetTowUnitAngle k;
         k.UnitA = unit("A");
         k.UnitB = unit("B");
         // The result is already settled once A yields nothing, yet B must still be evaluated, as
         // the expected order shows.
         EXPECT_EQ(Eval(k), 0.0f);
       },
       {"A", "B"}},
      {"GetTowUnitDistance with no units",
       [&] {
         RealValue::GetTowUnitDistance k;
         k.UnitA = unit("A");
         k.UnitB = unit("B");
         EXPECT_EQ(Eval(k), 0.0f);
       },
       {"A", "B"}},
      {"StringConcat",
       [&] {
         StringValue::StringConcat k;
         k.str0 = text("0");
         k.str1 = text("1");
         k.str2 = text("2");
         k.str3 = text("3");
         Eval(k);
       },
       {"0", "1", "2", "3"}},
      {"StringFormat4 with a bad format",
       [&] {
         StringValue::StringFormat4 k;
         k.FormatString = Str("{9}");
         k.str0 = text("0");
         k.str1 = text("1");
         k.str2 = text("2");
         k.str3 = text("3");
         // The arguments are evaluated before the format is examined, so the log holds all four
         // names although the call throws.
         EXPECT_THROW(Eval(k), CommonLang::FormatException);
       },
       {"0", "1", "2", "3"}},
      {"StringConcatArray",
       [&] {
         StringValue::StringConcatArray k;
         k.array->Add(text("a"));
         k.array->Add(text("b"));
         k.array->Add(text("c"));
         Eval(k);
       },
       {"a", "b", "c"}},
      {"StringFormatArray",
       [&] {
         // The default format uses only the first argument, but the second one is evaluated as
         // well.
         StringValue::StringFormatArray k;
         k.array->Add(text("a"));
         k.array->Add(text("b"));
         Eval(k);
       },
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The log is shared by all cases and must be emptied for each. Comparing the whole list
    // catches a second evaluation as well as a wrong order.
    log.clear();
    c.run();
    EXPECT_EQ(log, c.order);
  }
}

TEST_F(RealValues, RandomRealDrawsOncePerEvaluation) {
  auto random = New<CountingRandom>(11);
  zone->UseRandom(random);
  RealValue::RandomReal k;
  for (int i = 0; i < 3; ++i) {
    const float got = Eval(k);
    // The count must rise by exactly one per evaluation, since an extra draw would shift every
    // later result of a replayed sequence. ASSERT is used because the next lines read the last
    // recorded draw.
    ASSERT_EQ(random->Count(), static_cast<size_t>(i + 1));
    EXPECT_EQ(random->Draws().back().call, RandomCall::Double());
    EXPECT_EQ(got, static_cast<float>(random->Draws().back().real));
    EXPECT_GE(got, 0.0f);
    // The upper bound is inclusive although the draw itself stays below 1, because narrowing to
    // float can round it up.
    EXPECT_LE(got, 1.0f);
  }

  // A draw just below 1 rounds to 1.
  zone->UseRandom(CountingRandom::Replaying({RandomDraw{RandomCall::Double(), 0, 0.99999999}}));
  // The largest float below 1 is about 0.99999994, so 0.99999999 lies nearer to 1 and becomes
  // exactly 1.
  EXPECT_EQ(Eval(k), 1.0f);

  // The other kinds never draw.
  auto quiet = New<CountingRandom>(11);
  // A new source starts its count at zero, so the final check covers only the evaluations made
  // from here on.
  zone->UseRandom(quiet);
  RealValue::RealOP op;
  RealValue::MinFunction mn;
  RealValue::ParseFromString parse;
  RealValue::ConvertFromInteger conv;
  RealValue::GetTowUnitAngle angle;
  StringValue::StringFormat4 fmt;
  Eval(op);
  Eval(mn);
  Eval(parse);
  Eval(conv);
  Eval(angle);
  Eval(fmt);
  EXPECT_EQ(quiet->Count(), 0u);
}

TEST_F(RealValues, ConvertFromIntegerRoundsToNearest) {
  // Above 2^24 (16777216) a float can hold only every second integer. 16777217 lies halfway
  // between 16777216 and 16777218, 16777219 halfway between 16777218 and 16777220, and ties go to
  // the even significand, giving 16777216 and 16777220. INT32_MIN is a power of two and converts
  // exactly.
  const std::pair<int32_t, float> cases[] = {{10, 10.0f},
                                             {-3, -3.0f},
                                             {16777217, 16777216.0f},
                                             {16777219, 16777220.0f},
                                             {INT32_MIN, -2147483648.0f}};
  for (const auto& [v, expected] : cases) {
    RealValue::ConvertFromInteger k;
    k.Value = New<IntegerValue::VALUE>(v);
    EXPECT_EQ(Eval(k), expected) << v;
  }
  RealValue::ConvertFromInteger defaults;
  EXPECT_EQ(Eval(defaults), 10.0f);
}

TEST_F(RealValues, ParseTable) {
  // The smallest positive float, about 1.4e-45. The text "1e-45" is nearer to it than to zero, so
  // it must not collapse to 0.
  const float denormMin = std::numeric_limits<float>::denorm_min();
  struct Case {
    Str text;
    float expected;
  };
  // Accepted are surrounding ASCII white space, one sign, digits with an optional point, and a
  // complete exponent. Anything else gives 0, with no error. Out-of-range numbers are still valid
  // syntax: 1e39 gives infinity, and -1e-50 gives -0. The words NaN and Infinity are refused,
  // although the real-to-text rule writes them.
  const Case cases[] = {
      {Str("1"), 1.0f},
      {Str("abc"), 0.0f},
      {Str(), 0.0f},
      {Str(""), 0.0f},
      {Str("   "), 0.0f},
      {Str("  2.5 "), 2.5f},
      {Str("\t7\r\n"), 7.0f},
      {Str("+3"), 3.0f},
      {Str("-0"), -0.0f},
      {Str("-12.75"), -12.75f},
      {Str("0.1"), 0.1f},
      {Str(".5"), 0.5f},
      {Str("5."), 5.0f},
      {Str("007"), 7.0f},
      {Str("1e3"), 1000.0f},
      {Str("1E+3"), 1000.0f},
      {Str("1.5e-2"), 0.015f},
      {Str("3.4028235e38"), std::numeric_limits<float>::max()},
      {Str("1e39"), kInf},
      {Str("-1e39"), -kInf},
      {Str("1e99999999999"), kInf},
      {Str("1e-45"), denormMin},
      {Str("1e-50"), 0.0f},
      {Str("-1e-50"), -0.0f},
      {Str("0.0000000000000000000000000000000000000000000000001"), 0.0f},
      {Str("."), 0.0f},
      {Str("-"), 0.0f},
      {Str("1e"), 0.0f},
      {Str("1e+"), 0.0f},
      {Str("e5"), 0.0f},
      {Str("1,000"), 0.0f},
      {Str("1.2.3"), 0.0f},
      {Str("1 2"), 0.0f},
      {Str("--1"), 0.0f},
      {Str("+-1"), 0.0f},
      {Str("0x10"), 0.0f},
      {Str("1f"), 0.0f},
      {Str("NaN"), 0.0f},
      {Str("Infinity"), 0.0f},
      {Str("-Infinity"), 0.0f},
      {Str("inf"), 0.0f},
      {Str("１"), 0.0f},  // a full-width digit
      {Str("\xE3\x80\x80"
           "1"),
       0.0f},  // an ideographic space
  };
  for (const Case& c : cases) {
    RealValue::ParseFromString k;
    k.Value = Const<StringValue>(c.text);
    const float got = Eval(k);
    EXPECT_TRUE(SameFloat(got, c.expected)) << Show(c.text) << " gave " << RealText(got);
  }
  RealValue::ParseFromString defaults;
  // The default operand is a text that reads as 1.
  EXPECT_EQ(Eval(defaults), 1.0f);
}

TEST_F(RealValues, RealTextIsShortestRoundTrip) {
  struct Case {
    float value;
    const char* text;
  };
  // The text has only as many digits as are needed to read the same float back: a third becomes
  // 0.33333334. 1234567 is still written plainly while 1.0e7 switches to an exponent; at the small
  // end 0.0001 is plain and 1.5e-5 is not. Exponents have a sign and at least two digits, and the
  // sign of zero is kept.
  const Case cases[] = {
      {20.0f, "20"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {1.0f / 3.0f, "0.33333334"},
      {1234567.0f, "1234567"},
      {1.0e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {1.5e-5f, "1.5E-05"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealText(c.value), Str(c.text));
    // The literal's display text follows the same rule, so both are held to one table.
    EXPECT_EQ(RealValue::VALUE(c.value).ToString(), Str(c.text));
  }
  // Every finite text reads back to the same float.
  for (const Case& c : cases) {
    // NaN and the infinities are left out because the parser gives 0 for their names.
    if (!std::isfinite(c.value)) continue;
    RealValue::ParseFromString k;
    k.Value = Const<StringValue>(RealText(c.value));
    EXPECT_TRUE(SameFloat(Eval(k), c.value)) << c.text;
  }
}

TEST_F(RealValues, AttributeReadersNeverFail) {
  // Numbers are expected to be stored as text and are parsed on reading. The float stored under
  // "boxed" therefore gives 0, even though it already is a number.
  zone->SetAttribute(Str("speed"), Dyn(Str("2.5")));
  zone->SetAttribute(Str("boxed"), Dyn(3.0f));  // not a text
  zone->SetAttribute(Str("word"), Dyn(Str("fast")));
  const Ref<InstanceUnit> u = AddUnit("u", 10, 10);
  u->SetAttribute(Str("speed"), Dyn(Str(" 4 ")));

  // A null key gives 0 here, whereas the text readers throw ArgumentNullException for it. Code
  // that swaps one kind for the other must allow for that.
  const std::pair<Str, float> zoneCases[] = {{Str("speed"), 2.5f},
                                             {Str("boxed"), 0.0f},
                                             {Str("word"), 0.0f},
                                             {Str("missing"), 0.0f},
                                             {Str(), 0.0f}};
  for (const auto& [key, expected] : zoneCases) {
    RealValue::ZoneRealAttribute k;
    k.Key = key;
    EXPECT_EQ(Eval(k), expected) << Show(key);
  }
  RealValue::UnitRealAttribute ua;
  ua.Key = Str("speed");
  EXPECT_EQ(Eval(ua), 0.0f) << "no triggering unit";
  args.TriggingUnit = u;
  // The stored text is " 4 " with spaces around it, which the parser accepts.
  EXPECT_EQ(Eval(ua), 4.0f);
  ua.Key = Str();
  EXPECT_EQ(Eval(ua), 0.0f);
}

TEST_F(RealValues, TwoUnitMeasures) {
  const Ref<InstanceUnit> a = AddUnit("a", 10, 10);
  const Ref<InstanceUnit> above = AddUnit("b", 10, 20);
  const Ref<InstanceUnit> far = AddUnit("c", 13, 14);
  // Confirms that the zone left the units where they were put, because the expected angle and
  // distance are worked out from these coordinates.
  ASSERT_EQ(above->X(), 10.0f);
  ASSERT_EQ(far->Y(), 14.0f);

  RealValue::GetTowUnitAngle angle;
  angle.UnitA = Const<UnitValue>(a);
  angle.UnitB = Const<UnitValue>(above);
  // The angle runs from A to B. With B straight above, dx is 0 and dy is 10, which gives pi/2, the
  // same as atan2(1, 0). Swapping the units, as done below, gives -pi/2, so the order of the
  // operands matters.
  EXPECT_EQ(Eval(angle), static_cast<float>(std::atan2(1.0, 0.0)));
  angle.UnitB = Const<UnitValue>(a);
  // A unit measured against itself has dx and dy of 0 and gives 0, the same result as when a unit
  // is missing.
  EXPECT_EQ(Eval(angle), 0.0f);
  angle.UnitA = Const<UnitValue>(above);
  EXPECT_EQ(Eval(angle), static_cast<float>(std::atan2(-10.0, 0.0)));
  angle.UnitA = New<UnitValue::NA>();
  EXPECT_EQ(Eval(angle), 0.0f);

  RealValue::GetTowUnitDistance distance;
  distance.UnitA = Const<UnitValue>(a);
  distance.UnitB = Const<UnitValue>(far);
  // From 10, 10 to 13, 14 the differences are 3 and 4, so the distance is exactly 5.
  EXPECT_EQ(Eval(distance), 5.0f);
  distance.UnitB = New<UnitValue::NA>();
  EXPECT_EQ(Eval(distance), 0.0f);
  // Both default to the triggering unit: its distance to itself.
  RealValue::GetTowUnitDistance self;
  args.TriggingUnit = far;
  EXPECT_EQ(Eval(self), 0.0f);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
