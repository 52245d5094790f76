// Integer expressions of event scripts: arithmetic edges, conversions,
// random draws and their order, zone counters and attributes, unit reads
// and region counts, each evaluated in a small value context over a test
// zone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "zone/data/item_template.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/probe_unit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Formula::NumericOP;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using CommonLang::testing::RandomDraw;
using Instance::InstanceFlag;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneRegion;
using testing::CatalogueZone;
using testing::ItemBuilder;
using testing::KitFactoryScope;
using testing::ProbeUnit;
using testing::UnitBuilder;
using TestAdapter = Zone::testing::ValueAdapter;
using CountedInt = Zone::testing::Given<IntegerValue>;
using GivenFlag = Zone::testing::Given<FlagValue>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kPotion = 501;

// An item-template expression that counts its evaluations.
class CountedItem : public ItemTemplateValue {
 public:
  // Counts the call before looking for the catalogue, so an evaluation that ends in null is
  // counted too.
  Ref<ItemTemplate> GetValue(IEditorValueAdapter& adapter, const EventArguments&) override {
    ++evaluations;
    return adapter.Templates() != nullptr ? adapter.Templates()->getItem(kPotion) : nullptr;
  }
  int evaluations = 0;
};

Ref<IntegerValue> Lit(int32_t v) {
  return New<IntegerValue::VALUE>(v);
}

// Builds a draw whose bounds are literals. Giving nested draws different bounds lets a recorded
// call be matched to its operand. The bounds are not checked here: Random(6, 5) can be built and
// fails only when evaluated.
Ref<IntegerValue::RandomInt> Random(int32_t min, int32_t max) {
  auto r = New<IntegerValue::RandomInt>();
  r->Min = Lit(min);
  r->Max = Lit(max);
  return r;
}

// A zone whose units are plain probes (no AI moves them).
class IntegerValuesTest : public ::testing::Test {
 protected:
  IntegerValuesTest() {
    // Replaces the factory's unit maker before the zone exists, so units added later are built as
    // probes.
    rules.factory->makeUnit = [](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name,
                                 uint8_t force, int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<ProbeUnit>(z, info, name, force, level);
    };
    zone = New<CatalogueZone>();
    // Puts the potion in the catalogue, so that item expressions and inventory calls can find
    // template 501.
    zone->Catalogue().addItem(ItemBuilder(kPotion).Build());
    api.zone = zone.get();
  }
  // Runs while the members still exist, so api and args may still refer to the zone and its units
  // during Dispose.
  ~IntegerValuesTest() override { zone->Dispose(); }

  // Takes a new template id per call, starting at 1, so units in one test never share a template.
  // Level is fixed at 1, which the unit property test relies on.
  InstanceUnit* Add(uint8_t force, float x, float y,
                    UnitInfo::UnitType type = UnitInfo::UnitType::TYPE_MONSTER) {
    return zone->AddUnit(UnitBuilder(++lastTemplate).HP(100).Type(type), Str("u"), force, 1, x, y,
                         0.0f);
  }
  // Evaluates against the shared api and args, so a test has to set the triggering unit or loop
  // index before the call. The same expression can be evaluated again after args change.
  int32_t Eval(IntegerValue& v) { return v.GetValue(api, args); }
  // The zone draws from `r` from now on.
  void UseRandom(const Ref<CommonLang::Random>& r) {
    // The factory has to hold `r` before ResetRandom runs; in the reverse order the zone would be
    // reset with the earlier generator.
    rules.factory->random = r;
    zone->ResetRandom(0);
  }

  // A round region of radius 10 at (50, 50).
  Ref<ZoneRegion> Region() {
    ZoneEditor::RegionData d;
    d.Name = "r";
    d.X = 50;
    d.Y = 50;
    d.W = 20;
    return New<ZoneRegion>(*zone, d);
  }

  // Declared first and therefore destroyed last, which keeps the factory rules in place until the
  // zone reference is released.
  KitFactoryScope rules;
  Ref<CatalogueZone> zone;
  TestAdapter api;
  EventArguments args;
  int32_t lastTemplate = 0;
};

// --- Literal and arithmetic ---

TEST_F(IntegerValuesTest, DefaultsEvaluateAsTheTableSays) {
  IntegerValue::VALUE literal;
  IntegerValue::IntegerOP op;
  IntegerValue::MinFunction min;
  IntegerValue::MaxFunction max;
  IntegerValue::ConvertFromReal real;
  IntegerValue::ParseFromString text;
  EXPECT_EQ(Eval(literal), 10);
  // Both operands default to 10 and the operator to addition, hence 20. The minimum and maximum
  // below also start from two tens.
  EXPECT_EQ(Eval(op), 20);
  EXPECT_EQ(Eval(min), 10);
  EXPECT_EQ(Eval(max), 10);
  EXPECT_EQ(Eval(real), 20);
  EXPECT_EQ(Eval(text), 1);
  EXPECT_EQ(IntegerValue::VALUE(-3).ToString(), "-3");
}

TEST_F(IntegerValuesTest, IntegerOpEdgeTable) {
  struct Case {
    int32_t a;
    NumericOP op;
    int32_t b;
    int32_t expected;
  };
  // Sums and products wrap modulo 2^32: 65536 * 65536 is 2^32 and gives 0, and kMax * 2 is 2^32 -
  // 2 and gives -2. Division truncates toward zero, and a remainder takes the sign of its left
  // operand. A zero divisor gives 0 for DIV but the left operand for MOD. kMin with -1, which
  // overflows in plain C++, gives kMin for DIV and 0 for MOD.
  const std::vector<Case> cases = {
      {2, NumericOP::ADD, 3, 5},         {kMax, NumericOP::ADD, 1, kMin},
      {kMin, NumericOP::SUB, 1, kMax},   {kMin, NumericOP::ADD, kMin, 0},
      {65536, NumericOP::MUL, 65536, 0}, {kMax, NumericOP::MUL, 2, -2},
      {kMin, NumericOP::MUL, -1, kMin},  {7, NumericOP::DIV, 2, 3},
      {-7, NumericOP::DIV, 2, -3},       {7, NumericOP::DIV, 0, 0},
      {kMin, NumericOP::DIV, -1, kMin},  {-7, NumericOP::MOD, 2, -1},
      {7, NumericOP::MOD, -2, 1},        {7, NumericOP::MOD, 0, 7},
      {kMin, NumericOP::MOD, 0, kMin},   {5, NumericOP::MOD, -1, 0},
      {kMin, NumericOP::MOD, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " op" + std::to_string(static_cast<int>(c.op)) + " " +
                 std::to_string(c.b));
    IntegerValue::IntegerOP op;
    op.Value1 = Lit(c.a);
    op.OP = c.op;
    op.Value2 = Lit(c.b);
    EXPECT_EQ(Eval(op), c.expected);
  }
}

TEST_F(IntegerValuesTest, IntegerOpShowsItsSignAndRefusesUnknownOperators) {
  IntegerValue::IntegerOP op;
  op.Value1 = Lit(3);
  op.Value2 = Lit(-4);
  // The last entry casts 9 to an operator the enum does not know. Its text still prints, with a
  // placeholder between double spaces, while evaluating it throws.
  const std::vector<std::pair<NumericOP, std::string>> signs = {
      {NumericOP::ADD, "(3) + (-4)"}, {NumericOP::SUB, "(3) - (-4)"},
      {NumericOP::MUL, "(3) * (-4)"}, {NumericOP::DIV, "(3) / (-4)"},
      {NumericOP::MOD, "(3) % (-4)"}, {static_cast<NumericOP>(9), "(3)  nop  (-4)"}};
  for (const auto& [o, text] : signs) {
    op.OP = o;
    EXPECT_EQ(op.ToString().str(), text);
  }
  // Relies on the loop having left the unknown operator 9 in op. The exception is caught by hand
  // because its message, which carries the number, is checked too.
  try {
    Eval(op);
    FAIL() << "an unknown operator must not evaluate";
  } catch (const CommonLang::Exception& e) {
    EXPECT_STREQ(e.what(), "NumericOP未识别的操作数: 9");
  }
}

TEST_F(IntegerValuesTest, MinAndMaxPickTheirOperand) {
  // Covers the smaller value on either side, the two extremes of the range, and equal operands.
  const std::vector<std::pair<int32_t, int32_t>> pairs = {{3, 8}, {8, 3}, {kMin, kMax}, {-1, -1}};
  for (const auto& [a, b] : pairs) {
    IntegerValue::MinFunction min;
    IntegerValue::MaxFunction max;
    // Both expressions share one literal node, which works because evaluating a literal changes
    // nothing.
    min.Value1 = max.Value1 = Lit(a);
    min.Value2 = max.Value2 = Lit(b);
    EXPECT_EQ(Eval(min), std::min(a, b));
    EXPECT_EQ(Eval(max), std::max(a, b));
  }
}

TEST_F(IntegerValuesTest, OperandsAreEvaluatedOnceInFieldOrder) {
  auto random =
      CountingRandom::Replaying({{RandomCall::Range(0, 10), 4}, {RandomCall::Range(20, 30), 25}});
  // The replay pairs each expected range with its answer, and the two ranges differ, so a swapped
  // order would show in the recorded calls.
  UseRandom(random);
  IntegerValue::IntegerOP op;
  op.Value1 = Random(0, 10);
  // Subtraction depends on operand order, so the result -21 also proves that 4 landed on the left
  // and 25 on the right.
  op.OP = NumericOP::SUB;
  op.Value2 = Random(20, 30);
  EXPECT_EQ(Eval(op), 4 - 25);
  EXPECT_EQ(random->Calls(),
            (std::vector<RandomCall>{RandomCall::Range(0, 10), RandomCall::Range(20, 30)}));
}

TEST_F(IntegerValuesTest, EmptyOperandIsAScriptError) {
  // Broken stored data can leave an operand empty.
  IntegerValue::IntegerOP op;
  op.Value2 = nullptr;
  // Value1 keeps its default 10. Printing tolerates the empty operand and leaves the parentheses
  // blank; evaluating it throws.
  EXPECT_EQ(op.ToString().str(), "(10) + ()");
  EXPECT_THROW(Eval(op), EventScriptException);
  IntegerValue::RegionUnitCount region;
  // Here the expression itself is missing, which is an error. An expression that is present but
  // yields no region gives 0 instead, as the last region test shows.
  region.Region = nullptr;
  EXPECT_THROW(Eval(region), EventScriptException);
}

// --- Random draws ---

TEST_F(IntegerValuesTest, RandomIntEvaluatesMaxThenMinThenDrawsOnce) {
  // Min and Max are themselves draws, so their order shows in the source.
  auto random = CountingRandom::Replaying({{RandomCall::Range(200, 300), 250},
                                           {RandomCall::Range(0, 100), 40},
                                           {RandomCall::Range(40, 250), 77}});
  UseRandom(random);
  IntegerValue::RandomInt r;
  r.Min = Random(0, 100);
  r.Max = Random(200, 300);
  // Max draws 250 first, then Min draws 40, and these become the bounds of the final draw,
  // Range(40, 250), which answers 77. Evaluating Min first would change the order of the recorded
  // calls.
  EXPECT_EQ(Eval(r), 77);
  EXPECT_EQ(random->Calls(),
            (std::vector<RandomCall>{RandomCall::Range(200, 300), RandomCall::Range(0, 100),
                                     RandomCall::Range(40, 250)}));
}

TEST_F(IntegerValuesTest, RandomIntDrawCounts) {
  auto random = New<CountingRandom>(7);
  UseRandom(random);
  // The default bounds are 0 and 10, with the upper one excluded, so the results run from 0 to 9.
  IntegerValue::RandomInt defaults;
  for (int i = 0; i < 50; ++i) {
    const int32_t v = Eval(defaults);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 10);
  }
  // One draw per evaluation: a second draw, or a skipped one, would shift every later random value
  // of the zone.
  EXPECT_EQ(random->Count(), 50u);
  for (const RandomCall& c : random->Calls()) EXPECT_EQ(c, RandomCall::Range(0, 10));

  // Drops the earlier calls, so that the comparison below sees just the next evaluation.
  random->Clear();
  // Equal bounds return that value, yet the draw still takes place and is recorded.
  auto same = Random(5, 5);
  EXPECT_EQ(Eval(*same), 5);
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Range(5, 5)}));

  random->Clear();
  // A minimum above the maximum is not swapped or clamped; the evaluation throws.
  auto reversed = Random(6, 5);
  EXPECT_THROW(Eval(*reversed), CommonLang::ArgumentOutOfRangeException);
}

// --- Conversions and the loop index ---

TEST_F(IntegerValuesTest, ConvertFromRealTable) {
  const float inf = std::numeric_limits<float>::infinity();
  // Fractions are cut toward zero: -3.7 gives -3 and -0.5 gives 0. 2147483520 is the largest float
  // below 2^31 and converts exactly. The finite values 3e9 and -3e9 clamp to the nearer limit and
  // NaN gives 0, but both infinities give kMin, so positive infinity does not follow the clamping
  // of 3e9.
  const std::vector<std::pair<float, int32_t>> cases = {
      {-3.7f, -3},
      {3.99f, 3},
      {-0.5f, 0},
      {0.0f, 0},
      {2147483520.0f, 2147483520},
      {3e9f, kMax},
      {-3e9f, kMin},
      {-2147483648.0f, kMin},
      {std::nanf(""), 0},
      {inf, kMin},
      {-inf, kMin},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    IntegerValue::ConvertFromReal c;
    c.Value = New<RealValue::VALUE>(in);
    EXPECT_EQ(Eval(c), out);
  }
}

TEST_F(IntegerValuesTest, ParseFromStringTable) {
  // Spaces, tabs and line breaks around the number are ignored, and one leading sign is accepted.
  // Anything else gives 0 rather than an error: inner spaces, a decimal point, a hex prefix or a
  // doubled sign. Out-of-range numbers also give 0 and neither wrap nor clamp: 2147483647 parses,
  // 2147483648 does not.
  const std::vector<std::pair<Str, int32_t>> cases = {
      {Str(" 42 "), 42},
      {Str("-17"), -17},
      {Str("+5"), 5},
      {Str("\t7\r\n"), 7},
      {Str("2147483647"), kMax},
      {Str("-2147483648"), kMin},
      {Str("2147483648"), 0},
      {Str("12345678901"), 0},
      {Str("4.2"), 0},
      {Str("abc"), 0},
      {Str(""), 0},
      {Str("   "), 0},
      {Str("1 2"), 0},
      {Str("--1"), 0},
      {Str("0x10"), 0},
      {Str(), 0},
  };
  for (const auto& [in, out] : cases) {
    // The brackets make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE("[" + in.str() + "]");
    IntegerValue::ParseFromString p;
    p.Value = New<StringValue::VALUE>(in);
    EXPECT_EQ(Eval(p), out);
  }
}

TEST_F(IntegerValuesTest, PickingIteratorInt32ReadsTheLoopIndex) {
  IntegerValue::PickingIteratorInt32 index;
  // Outside a loop the index keeps its initial 0.
  EXPECT_EQ(Eval(index), 0);
  args.IteratingInt32 = 4;
  EXPECT_EQ(Eval(index), 4);
}

// --- The zone ---

TEST_F(IntegerValuesTest, ZoneCounters) {
  Add(1, 10, 10);
  Add(1, 20, 10);
  Add(2, 30, 10);
  // 25 steps of 100 ms make 2.5 seconds, which the time expression reports as 2 whole seconds.
  zone->Step(25, 100);
  IntegerValue::TotalTimeSEC time;
  IntegerValue::ZoneTotalUnitCount all;
  IntegerValue::ZoneTotalForceUnitCount force;
  // Keeping the low 8 bits turns 257 into 257 - 256 = 1, so the two units of force 1 are counted.
  force.SelectForce = Lit(257);  // narrowed to force 1
  EXPECT_EQ(Eval(time), 2);
  EXPECT_EQ(Eval(all), 3);
  EXPECT_EQ(Eval(force), 2);
  force.SelectForce = Lit(2);
  EXPECT_EQ(Eval(force), 1);
}

TEST_F(IntegerValuesTest, TotalForceDeadCountReadsTheZonesCount) {
  InstanceUnit* a = Add(3, 10, 10);
  // Logging the same unit twice counts twice: the zone keeps a tally of deaths per force, not a
  // set of dead units.
  zone->statisticForceDead(*a);
  zone->statisticForceDead(*a);
  IntegerValue::TotalForceDeadCount dead;
  EXPECT_EQ(Eval(dead), 0);
  // -253 wraps to 3 when narrowed to an unsigned byte, so negative numbers select a force as well.
  dead.SelectForce = Lit(3 - 256);
  EXPECT_EQ(Eval(dead), 2);
}

TEST_F(IntegerValuesTest, AttributesReadOnlyDecimalTexts) {
  InstanceUnit* u = Add(1, 10, 10);
  // Zone and unit get the same keys and values, so one table can check both attribute expressions.
  for (Instance::GameEntity* owner : std::vector<Instance::GameEntity*>{zone.get(), u}) {
    owner->SetAttribute(Str("seven"), Dyn(Str("7")));
    owner->SetAttribute(Str("padded"), Dyn(Str(" -8 ")));
    owner->SetAttribute(Str("number"), Dyn(int32_t{9}));
    owner->SetAttribute(Str("word"), Dyn(Str("x")));
  }
  args.TriggingUnit = CommonLang::RefOf(u);
  // Text is parsed by value, so " -8 " gives -8. An attribute stored as the integer 9 is not text
  // and gives 0, the same as an unreadable word or an absent key; the result alone cannot tell
  // these cases apart.
  const std::vector<std::pair<Str, int32_t>> cases = {
      {Str("seven"), 7}, {Str("padded"), -8}, {Str("number"), 0},
      {Str("word"), 0},  {Str("absent"), 0},  {Str(), 0},
  };
  for (const auto& [key, out] : cases) {
    SCOPED_TRACE(key.str());
    IntegerValue::ZoneIntegerAttribute z;
    IntegerValue::UnitIntegerAttribute a;
    z.Key = a.Key = key;
    EXPECT_EQ(Eval(z), out);
    EXPECT_EQ(Eval(a), out);
  }
  IntegerValue::UnitIntegerAttribute noUnit;
  // The key does exist on the triggering unit with the value 7, so the 0 shows that the expression
  // reads from its own Unit operand.
  noUnit.Unit = New<UnitValue::NA>();
  noUnit.Key = Str("seven");
  EXPECT_EQ(Eval(noUnit), 0);
}

// --- Units ---

TEST_F(IntegerValuesTest, UnitPropertiesReadTheTriggeringUnit) {
  InstanceUnit* u = Add(7, 10, 10);
  // The maximum is raised before the current value, so 2^32 + 5 stays below 2^32 + 100. Both
  // exceed 32 bits on purpose: the reads drop the 2^32 part and return 5 and 100.
  u->SetMaxHP((int64_t{1} << 32) + 100, false);
  u->CurrentHP((int64_t{1} << 32) + 5);
  args.TriggingUnit = CommonLang::RefOf(u);
  IntegerValue::UnitTemplateID id;
  IntegerValue::UnitHP hp;
  IntegerValue::UnitMaxHP maxHp;
  IntegerValue::UnitLevel level;
  IntegerValue::UnitForce force;
  EXPECT_EQ(Eval(id), u->Info()->TemplateID());
  EXPECT_EQ(Eval(hp), 5);  // the low 32 bits
  EXPECT_EQ(Eval(maxHp), 100);
  EXPECT_EQ(Eval(level), 1);
  EXPECT_EQ(Eval(force), 7);
}

TEST_F(IntegerValuesTest, UnitStatisticsCountDeathsAndKills) {
  InstanceUnit* killer = Add(1, 10, 10);
  InstanceUnit* monster = Add(2, 20, 10, UnitInfo::UnitType::TYPE_MONSTER);
  InstanceUnit* npc = Add(2, 30, 10, UnitInfo::UnitType::TYPE_NPC);
  // Called on the victim's statistic with the killer's as argument; one call raises the victim's
  // deaths and the killer's kills together.
  monster->Statistic()->LogDead(*killer->Statistic());
  npc->Statistic()->LogDead(*killer->Statistic());
  monster->Statistic()->LogDead(*killer->Statistic());
  args.TriggingUnit = CommonLang::RefOf(killer);
  IntegerValue::UnitKillUnitCount kills;
  // Three kills were logged, but the default KillType takes in just the two of the monster; the
  // NPC is counted after the type is switched.
  EXPECT_EQ(Eval(kills), 2);
  kills.KillType = UnitInfo::UnitType::TYPE_NPC;
  EXPECT_EQ(Eval(kills), 1);
  IntegerValue::UnitKillPlayerCount players;
  EXPECT_EQ(Eval(players), 0);
  IntegerValue::UnitDeadCount dead;
  EXPECT_EQ(Eval(dead), 0);
  // The same dead-count expression now reads the monster, which died twice, whereas the killer had
  // no deaths.
  args.TriggingUnit = CommonLang::RefOf(monster);
  EXPECT_EQ(Eval(dead), 2);
}

TEST_F(IntegerValuesTest, InventoryCountSumsTheSlotsOfTheTemplate) {
  // Add offers no way to set an inventory size, so this test builds its own unit with three slots.
  auto info = UnitBuilder(90).HP(100).With([](UnitInfo& u) { u.InventorySize = 3; });
  InstanceUnit* u = zone->AddUnit(info, Str("bag"), 1, 1, 10, 10, 0.0f);
  // Two potions go into slot 0 and three into slot 2. The call returns how many were added, and
  // the test stops here if that falls short, since the sum 2 + 3 = 5 below depends on it.
  ASSERT_EQ(u->AddItemToInventory(kPotion, 0, 2), 2);
  ASSERT_EQ(u->AddItemToInventory(kPotion, 2, 3), 3);
  args.TriggingUnit = CommonLang::RefOf(u);
  IntegerValue::UnitInventoryItemCount count;
  EXPECT_EQ(Eval(count), 0);  // template 0 is not in the catalogue
  auto item = New<ItemTemplateValue::Template>();
  item->ItemTemplateID = kPotion;
  count.Item = item;
  EXPECT_EQ(Eval(count), 5);
}

TEST_F(IntegerValuesTest, MissingUnitGivesZero) {
  InstanceUnit* u = Add(4, 10, 10);
  u->SetAttribute(Str("k"), Dyn(Str("3")));
  // The bound unit is not the triggering one: with no firing unit every
  // read is 0.
  api.unit = u;
  std::vector<Ref<IntegerValue>> kinds = {
      New<IntegerValue::UnitTemplateID>(),
      New<IntegerValue::UnitHP>(),
      New<IntegerValue::UnitMaxHP>(),
      New<IntegerValue::UnitLevel>(),
      New<IntegerValue::UnitForce>(),
      New<IntegerValue::UnitDeadCount>(),
      New<IntegerValue::UnitKillUnitCount>(),
      New<IntegerValue::UnitKillPlayerCount>(),
      New<IntegerValue::UnitInventoryItemCount>(),
  };
  // Built apart from the list because it needs a key; without one, the 0 would not show that the
  // unit was missing.
  auto attr = New<IntegerValue::UnitIntegerAttribute>();
  attr->Key = Str("k");
  kinds.push_back(attr);
  // Evaluates the expressions through the common base, and the expression's own text names the
  // failing kind.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k->ToString().str());
    EXPECT_EQ(Eval(*k), 0);
  }
}

TEST_F(IntegerValuesTest, InventoryCountEvaluatesBothOperandsFirst) {
  InstanceUnit* u = Add(1, 10, 10);
  IntegerValue::UnitInventoryItemCount count;
  auto item = New<CountedItem>();
  count.Unit = New<UnitValue::NA>();
  count.Item = item;
  EXPECT_EQ(Eval(count), 0);
  // The item is evaluated although the count is 0. An early return before the item operand would
  // leave this at 0, and any side effects of that operand, such as random draws, would be lost.
  EXPECT_EQ(item->evaluations, 1);
  // A unit without that item.
  args.TriggingUnit = CommonLang::RefOf(u);
  count.Unit = New<UnitValue::Trigging>();
  EXPECT_EQ(Eval(count), 0);
  // The counter runs on from the first evaluation, so 2 means the item was evaluated once more.
  EXPECT_EQ(item->evaluations, 2);
}

// --- Regions ---

TEST_F(IntegerValuesTest, RegionCountsFilterByForceAndType) {
  auto region = Region();
  // Three units lie within the radius of 10: at distance 0, at 5, and at about 5.4 for (45, 52).
  // The one at x = 65 is 15 away and stays out.
  Add(1, 50, 50);
  Add(1, 55, 50, UnitInfo::UnitType::TYPE_NPC);
  Add(2, 45, 52);
  Add(1, 65, 50);  // outside
  zone->Step(1, 100);
  IntegerValue::RegionUnitCount all;
  all.Region = New<GivenFlag>(region);
  EXPECT_EQ(Eval(all), 3);

  IntegerValue::RegionForceUnitCount force;
  force.Region = New<GivenFlag>(region);
  // Narrowed to a byte as in the zone counters. The two matching units differ in type, so this
  // count does not filter by type.
  force.Force = Lit(257);  // force 1
  EXPECT_EQ(Eval(force), 2);
  force.Force = Lit(2);
  EXPECT_EQ(Eval(force), 1);

  IntegerValue::RegionForceTypeUnitCount typed;
  typed.Region = New<GivenFlag>(region);
  typed.Force = Lit(1);
  // Force and type must both match: of the two force 1 units inside, one is an NPC and one a
  // monster, so either type gives 1.
  typed.ObjType = UnitInfo::UnitType::TYPE_NPC;
  EXPECT_EQ(Eval(typed), 1);
  typed.ObjType = UnitInfo::UnitType::TYPE_MONSTER;
  EXPECT_EQ(Eval(typed), 1);
  // No unit of this type was added, so a type without matches gives 0 and not an error.
  typed.ObjType = UnitInfo::UnitType::TYPE_PLAYER;
  EXPECT_EQ(Eval(typed), 0);
  EXPECT_EQ(typed.ToString().str(), "区域(given)内阵营1的类型为TYPE_PLAYER单位数量");
}

TEST_F(IntegerValuesTest, RegionKindsWithoutARegionGiveZeroAndSkipForce) {
  // Stands exactly where the way point is placed, so a result of 0 is not due to an empty spot.
  Add(1, 50, 50);
  ZoneEditor::PointData p;
  p.Name = "w";
  p.X = 50;
  p.Y = 50;
  // Two ways of having no region: no flag at all, and a flag that exists but is of another kind.
  const std::vector<Ref<InstanceFlag>> notRegions = {nullptr,
                                                     New<Instance::ZoneWayPoint>(*zone, p)};
  for (const auto& flag : notRegions) {
    SCOPED_TRACE(flag == nullptr ? "nothing" : "a way point");
    // One counter serves both force expressions, so the final check covers them together: neither
    // may evaluate its force operand once the region is missing.
    auto force = New<CountedInt>(1);
    IntegerValue::RegionUnitCount all;
    IntegerValue::RegionForceUnitCount byForce;
    IntegerValue::RegionForceTypeUnitCount byType;
    all.Region = New<GivenFlag>(flag);
    byForce.Region = New<GivenFlag>(flag);
    byType.Region = New<GivenFlag>(flag);
    byForce.Force = force;
    byType.Force = force;
    byType.ObjType = UnitInfo::UnitType::TYPE_MONSTER;
    EXPECT_EQ(Eval(all), 0);
    EXPECT_EQ(Eval(byForce), 0);
    EXPECT_EQ(Eval(byType), 0);
    EXPECT_EQ(force->evaluations, 0);
  }
  // The editor region yields nothing in this system.
  IntegerValue::RegionUnitCount editor;
  // The default Region operand is present but yields no region, so the count is 0 and no script
  // error is raised.
  EXPECT_EQ(Eval(editor), 0);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
