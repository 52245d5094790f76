// Boolean expressions of event scripts and the boolean condition: the
// operator tables and their unknown-operator errors, evaluation of every
// operand once and in field order (no short cut), the random chance's
// draws, the real order with NaN and -0, texts with none, object
// identity, flags and regions, user attributes, units and players, and
// the script tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/item_template.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/instance/abstract_spawn_trigger.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/i_event_trigger_collection.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using CommonLang::Formula::BooleanOP;
using CommonLang::Formula::NumericComparisonOP;
using CommonLang::Formula::ObjectComparisonOP;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using CommonLang::testing::RandomDraw;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstancePlayer;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneRegion;
using Zone::testing::CatalogueZone;
using Zone::testing::ItemBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

using Log = std::vector<std::string>;
using TestAdapter = Zone::testing::ValueAdapter;

// A collection without scripts that notes the names it was asked for.
class EmptyGroup : public IEventTriggerCollection {
 public:
  // Gives null for each name, so a test sees what a caller does when the collection knows no such
  // script. The method is const, which is why the list it writes to is mutable.
  EventTriggerAdapter* GetEditEvent(const Str& name) const override {
    asked.push_back(name);
    return nullptr;
  }
  void EventActive(const Str&) override {}
  void EventDeactive(const Str&) override {}
  mutable std::vector<Str> asked;
};

// An operand of family F that gives `value` and notes `name` in `log` at
// every evaluation.
template <class F>
class LoggedGiven : public F {
 public:
  using T = typename F::ValueType;
  // Inside the initialisers the names in parentheses mean the parameters, so each one is moved
  // into the member of the same name.
  LoggedGiven(T value, Log* log, std::string name)
      : value(std::move(value)), log(log), name(std::move(name)) {}
  T GetValue(IEditorValueAdapter&, const EventArguments&) override {
    // One entry is added per call. A log of 1, 2 therefore proves both that each operand ran once
    // and that the left one ran first. A null log turns the notes off.
    if (log != nullptr) log->push_back(name);
    return value;
  }
  // The text is the same name, which is how an expression built from operands 1 and 2 comes to
  // print as (1) nop (2).
  Str ToString() const override { return Str(name); }

  T value;
  // Not owned: the log must outlive the operand. The tests declare the log before the expression
  // that uses it.
  Log* log;
  std::string name;
};

// F appears just inside a nested type name, from which it cannot be deduced, so callers spell it
// out, as in Of<UnitValue>(nullptr).
template <class F>
Ref<F> Of(typename F::ValueType value, Log* log = nullptr, std::string name = "v") {
  return New<LoggedGiven<F>>(std::move(value), log, std::move(name));
}

// A spawn point that spawns `obj` and reports `alive` living objects.
class CountedSpawn : public Instance::AbstractSpawnTrigger {
 public:
  CountedSpawn(InstanceZone& zone, Ref<Instance::InstanceZoneObject> obj)
      : AbstractSpawnTrigger(zone, "counted"), obj(std::move(obj)) {}
  int32_t SpawnTemplateCount() const override { return 1; }
  // Reports the field below and not the real state of the object, so a test can switch between
  // alive and gone without killing anything.
  int32_t AliveCount() const override { return alive; }
  int32_t alive = 0;

 protected:
  // Hands out the one object it was given and ignores the position, so it suits a test that spawns
  // once.
  Ref<Instance::InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject*) override {
    return obj;
  }
  void OnObjectSpawned(Instance::InstanceZoneObject&) override {}
  void OnSpawnedObjectRemoved(Instance::InstanceZoneObject&) override {}

 private:
  Ref<Instance::InstanceZoneObject> obj;
};

// Returns the message of a CommonLang exception, or an empty text when the call succeeds. Other
// exception types pass through and fail the test by themselves.
std::string FailureOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const CommonLang::Exception& e) {
    return e.Message();
  }
  return "";
}

// Gives each test a new zone, a new recording random and an adapter over that zone, so attributes,
// units and draws of one test do not reach the next.
class BooleanValuesTest : public ::testing::Test {
 protected:
  BooleanValuesTest() {
    // The factory gets the recording random before the zone is made, so draws made through the
    // zone can be counted in the tests.
    scope.factory->random = random;
    zone = New<CatalogueZone>();
    api = std::make_unique<TestAdapter>(zone.get());
  }
  // Runs before the members are destroyed, so the zone is disposed while the adapter, the random
  // and the factory scope still exist.
  ~BooleanValuesTest() override { zone->Dispose(); }

  // Without arguments the event has no triggering unit, so expressions that read it by default
  // work on null.
  bool Run(const Ref<BooleanValue>& value, const EventArguments& args = EventArguments()) {
    return value->GetValue(*api, args);
  }
  Ref<InstanceUnit> AddUnit(const char* name,
                            UnitInfo::UnitType type = UnitInfo::UnitType::TYPE_MONSTER) {
    // Units made here share template 1 and differ just in name, type and identity. The two
    // inventory slots are what lets the inventory test put an item in.
    return RefOf(zone->AddUnit(
        UnitBuilder(1).Type(type).HP(100).With([](UnitInfo& u) { u.InventorySize = 2; }), name, 1,
        1, 10, 10, 0));
  }
  Ref<ZoneRegion> Region(const char* name) {
    auto d = New<RegionData>();
    d->Name = name;
    d->W = 10;
    d->H = 10;
    // Each call makes a new region, even for a name used before; the identity test relies on this.
    return New<ZoneRegion>(*zone, *d);
  }

  // Members are destroyed in reverse order of declaration, so the adapter goes first and this
  // scope last. The adapter is built from the zone's plain pointer, so keep the zone declared
  // before it.
  KitFactoryScope scope;
  Ref<CountingRandom> random = New<CountingRandom>(7);
  Ref<CatalogueZone> zone;
  std::unique_ptr<TestAdapter> api;
};

// --- Operator tables ---

// Results for (false,false), (false,true), (true,false), (true,true).
std::string TruthRow(const std::function<bool(bool, bool)>& f) {
  // The left value changes in the outer loop, so the letters come out as false-false, false-true,
  // true-false, true-true. AND is true for the last pair alone and gives FFFT.
  std::string row;
  for (bool a : {false, true})
    for (bool b : {false, true}) row += f(a, b) ? 'T' : 'F';
  return row;
}

TEST_F(BooleanValuesTest, BooleanOperatorAndComparisonFollowTheirTables) {
  // NOT_EQUAL and XOR have the same row for two booleans, but they are separate operators, so each
  // needs its own entry.
  const std::vector<std::pair<BooleanOP, std::string>> ops = {
      {BooleanOP::EQUAL, "TFFT"}, {BooleanOP::NOT_EQUAL, "FTTF"}, {BooleanOP::AND, "FFFT"},
      {BooleanOP::OR, "FTTT"},    {BooleanOP::XOR, "FTTF"},
  };
  for (const auto& c : ops) {
    // A plain local, because the lambda below captures it and C++17 does not let a lambda capture
    // a structured binding.
    const auto op = c.first;
    const auto& expected = c.second;
    SCOPED_TRACE(static_cast<int>(op));
    EXPECT_EQ(TruthRow([&](bool a, bool b) {
                auto k = New<BooleanValue::BooleanOperator>();
                k->Condition1 = New<BooleanValue::VALUE>(a);
                k->Op = op;
                k->Condition2 = New<BooleanValue::VALUE>(b);
                return Run(k);
              }),
              expected);
  }
  const std::vector<std::pair<ObjectComparisonOP, std::string>> cmps = {
      {ObjectComparisonOP::EQUAL, "TFFT"}, {ObjectComparisonOP::NOT_EQUAL, "FTTF"}};
  for (const auto& c : cmps) {
    const auto op = c.first;
    const auto& expected = c.second;
    EXPECT_EQ(TruthRow([&](bool a, bool b) {
                auto k = New<BooleanValue::BooleanComparison>();
                k->Condition1 = New<BooleanValue::VALUE>(a);
                k->Op = op;
                k->Condition2 = New<BooleanValue::VALUE>(b);
                return Run(k);
              }),
              expected);
  }
}

TEST_F(BooleanValuesTest, IntegerComparisonAppliesEachOperatorAsSigned32Bit) {
  // Results for (1,2), (2,2), (3,2), (min,max).
  const std::vector<std::pair<NumericComparisonOP, std::string>> ops = {
      {NumericComparisonOP::EQUAL, "FTFF"},
      {NumericComparisonOP::NOT_EQUAL, "TFTT"},
      {NumericComparisonOP::LESS_THAN, "TFFT"},
      {NumericComparisonOP::LESS_THAN_OR_EQUAL, "TTFT"},
      {NumericComparisonOP::GREATER_THAN, "FFTF"},
      {NumericComparisonOP::GREATER_THAN_OR_EQUAL, "FTTF"},
  };
  // The last pair tells signed from unsigned comparison. As unsigned numbers the minimum is
  // 2147483648 and lies above the maximum, 2147483647, so LESS_THAN would give F where T is
  // expected. Comparing by subtraction would overflow on it.
  const std::vector<std::pair<int32_t, int32_t>> pairs = {
      {1, 2},
      {2, 2},
      {3, 2},
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}};
  for (const auto& [op, expected] : ops) {
    std::string row;
    for (const auto& [a, b] : pairs) {
      auto k = New<BooleanValue::IntegerComparison>();
      k->Value1 = New<IntegerValue::VALUE>(a);
      k->Op = op;
      k->Value2 = New<IntegerValue::VALUE>(b);
      row += Run(k) ? 'T' : 'F';
    }
    EXPECT_EQ(row, expected) << static_cast<int>(op);
  }
}

TEST_F(BooleanValuesTest, RealComparisonOrdersNaNBelowEveryNumberAndZeroesAlike) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float a;
    NumericComparisonOP op;
    float b;
    bool expected;
  };
  // The plain C++ operators would fail several rows: for them nan == nan and nan < 0 are both
  // false. Here NaN equals itself and lies below negative infinity, so any two values have a
  // definite order. The two zeroes still count as equal.
  const Case cases[] = {
      {0.0f, NumericComparisonOP::EQUAL, -0.0f, true},
      {-0.0f, NumericComparisonOP::LESS_THAN, 0.0f, false},
      {nan, NumericComparisonOP::EQUAL, nan, true},
      {nan, NumericComparisonOP::NOT_EQUAL, nan, false},
      {nan, NumericComparisonOP::LESS_THAN, 0.0f, true},
      {nan, NumericComparisonOP::LESS_THAN, -inf, true},
      {-inf, NumericComparisonOP::GREATER_THAN, nan, true},
      {nan, NumericComparisonOP::GREATER_THAN_OR_EQUAL, 0.0f, false},
      {0.1f, NumericComparisonOP::EQUAL, std::nextafter(0.1f, 1.0f), false},  // no tolerance
      {20.0f, NumericComparisonOP::LESS_THAN_OR_EQUAL, 20.0f, true},
  };
  for (const Case& c : cases) {
    auto k = New<BooleanValue::RealComparison>();
    k->Value1 = New<RealValue::VALUE>(c.a);
    k->Op = c.op;
    k->Value2 = New<RealValue::VALUE>(c.b);
    EXPECT_EQ(Run(k), c.expected) << c.a << " op " << static_cast<int>(c.op) << " " << c.b;
  }
}

TEST_F(BooleanValuesTest, AnOperatorOutsideItsEnumerationFailsAfterBothOperandsAndShowsNop) {
  struct Case {
    const char* kind;
    std::function<Ref<BooleanValue>(Log&)> make;
    const char* message;
  };
  // Each case holds an operator number its kind does not know. The message must carry the name of
  // the operator type and the number in signed decimal, so -1 shows as -1.
  const Case cases[] = {
      {"BooleanOperator",
       [](Log& log) {
         auto k = New<BooleanValue::BooleanOperator>();
         k->Condition1 = Of<BooleanValue>(false, &log, "1");
         k->Op = static_cast<BooleanOP>(5);
         k->Condition2 = Of<BooleanValue>(true, &log, "2");
         return k;
       },
       "BooleanOP未识别的操作数: 5"},
      {"BooleanComparison",
       [](Log& log) {
         auto k = New<BooleanValue::BooleanComparison>();
         k->Condition1 = Of<BooleanValue>(true, &log, "1");
         k->Op = static_cast<ObjectComparisonOP>(2);
         k->Condition2 = Of<BooleanValue>(true, &log, "2");
         return k;
       },
       "ObjectComparisonOP未识别的操作数: 2"},
      {"StringComparison",
       [](Log& log) {
         auto k = New<BooleanValue::StringComparison>();
         k->String1 = Of<StringValue>(Str("a"), &log, "1");
         k->Op = static_cast<ObjectComparisonOP>(-1);
         k->String2 = Of<StringValue>(Str("a"), &log, "2");
         return k;
       },
       "ObjectComparisonOP未识别的操作数: -1"},
      {"UnitComparison of two nones",
       [](Log& log) {
         // Two null units are equal by identity, but the bad operator must still be reported. A
         // shortcut that answered true for identical operands would miss it.
         auto k = New<BooleanValue::UnitComparison>();
         k->Value1 = Of<UnitValue>(nullptr, &log, "1");
         k->Op = static_cast<ObjectComparisonOP>(7);
         k->Value2 = Of<UnitValue>(nullptr, &log, "2");
         return k;
       },
       "ObjectComparisonOP未识别的操作数: 7"},
      {"ItemComparison",
       [](Log& log) {
         auto k = New<BooleanValue::ItemComparison>();
         k->Value1 = Of<ItemValue>(nullptr, &log, "1");
         k->Op = static_cast<ObjectComparisonOP>(2);
         k->Value2 = Of<ItemValue>(nullptr, &log, "2");
         return k;
       },
       "ObjectComparisonOP未识别的操作数: 2"},
      {"FlagComparison",
       [](Log& log) {
         auto k = New<BooleanValue::FlagComparison>();
         k->Value1 = Of<FlagValue>(nullptr, &log, "1");
         k->Op = static_cast<ObjectComparisonOP>(2);
         k->Value2 = Of<FlagValue>(nullptr, &log, "2");
         return k;
       },
       "ObjectComparisonOP未识别的操作数: 2"},
      {"RealComparison",
       [](Log& log) {
         // The operands are equal numbers here, so an early answer for equal values would also
         // show up as a missing error.
         auto k = New<BooleanValue::RealComparison>();
         k->Value1 = Of<RealValue>(1.0f, &log, "1");
         k->Op = static_cast<NumericComparisonOP>(6);
         k->Value2 = Of<RealValue>(1.0f, &log, "2");
         return k;
       },
       "NumericComparisonOP未识别的操作数: 6"},
      {"IntegerComparison",
       [](Log& log) {
         auto k = New<BooleanValue::IntegerComparison>();
         k->Value1 = Of<IntegerValue>(1, &log, "1");
         k->Op = static_cast<NumericComparisonOP>(255);
         k->Value2 = Of<IntegerValue>(1, &log, "2");
         return k;
       },
       "NumericComparisonOP未识别的操作数: 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new log per case, declared before the expression so that the operands' pointer to it stays
    // valid.
    Log log;
    const Ref<BooleanValue> k = c.make(log);
    EXPECT_EQ(FailureOf([&] { Run(k); }), c.message);
    // Both names are in the log although the call failed, so the operator is looked at after both
    // operands have been evaluated.
    EXPECT_EQ(log, (Log{"1", "2"}));
    // Making the text must not throw for the same bad operator, so a broken script can still be
    // shown.
    EXPECT_EQ(k->ToString().str(), "(1) nop (2)");
  }
}

// --- Evaluation order ---

TEST_F(BooleanValuesTest, EveryOperandIsEvaluatedOnceInFieldOrderWithoutShortCut) {
  struct Case {
    const char* kind;
    std::function<Ref<BooleanValue>(Log&)> make;
  };
  // Several cases pick a first operand that already settles the answer. The second must still run,
  // because evaluating an operand can have effects of its own, such as a random draw.
  const Case cases[] = {
      {"AND with a false left side",
       [](Log& log) {
         // False on the left decides an AND, so the C++ && operator applied straight to the two
         // GetValue calls would leave 2 out of the log.
         auto k = New<BooleanValue::BooleanOperator>();
         k->Condition1 = Of<BooleanValue>(false, &log, "1");
         k->Op = BooleanOP::AND;
         k->Condition2 = Of<BooleanValue>(true, &log, "2");
         return k;
       }},
      {"OR with a true left side",
       [](Log& log) {
         // The mirror case: true on the left decides an OR.
         auto k = New<BooleanValue::BooleanOperator>();
         k->Condition1 = Of<BooleanValue>(true, &log, "1");
         k->Op = BooleanOP::OR;
         k->Condition2 = Of<BooleanValue>(false, &log, "2");
         return k;
       }},
      {"BooleanComparison",
       [](Log& log) {
         // The operator keeps its default here and in the comparisons below, since the order of
         // evaluation is tested and not the result.
         auto k = New<BooleanValue::BooleanComparison>();
         k->Condition1 = Of<BooleanValue>(true, &log, "1");
         k->Condition2 = Of<BooleanValue>(false, &log, "2");
         return k;
       }},
      {"StringComparison",
       [](Log& log) {
         auto k = New<BooleanValue::StringComparison>();
         k->String1 = Of<StringValue>(Str("a"), &log, "1");
         k->String2 = Of<StringValue>(Str("b"), &log, "2");
         return k;
       }},
      {"StringContains with a none text",
       [](Log& log) {
         // A missing text already makes the answer false, but the part is evaluated all the same.
         auto k = New<BooleanValue::StringContains>();
         k->String = Of<StringValue>(Str(), &log, "1");
         k->Part = Of<StringValue>(Str("b"), &log, "2");
         return k;
       }},
      {"StringStartsWith",
       [](Log& log) {
         auto k = New<BooleanValue::StringStartsWith>();
         k->String = Of<StringValue>(Str("a"), &log, "1");
         k->Part = Of<StringValue>(Str("b"), &log, "2");
         return k;
       }},
      {"StringEndsWith",
       [](Log& log) {
         auto k = New<BooleanValue::StringEndsWith>();
         k->String = Of<StringValue>(Str("a"), &log, "1");
         k->Part = Of<StringValue>(Str("b"), &log, "2");
         return k;
       }},
      {"RealComparison",
       [](Log& log) {
         auto k = New<BooleanValue::RealComparison>();
         k->Value1 = Of<RealValue>(1.0f, &log, "1");
         k->Value2 = Of<RealValue>(2.0f, &log, "2");
         return k;
       }},
      {"IntegerComparison",
       [](Log& log) {
         auto k = New<BooleanValue::IntegerComparison>();
         k->Value1 = Of<IntegerValue>(1, &log, "1");
         k->Value2 = Of<IntegerValue>(2, &log, "2");
         return k;
       }},
      {"UnitComparison",
       [](Log& log) {
         auto k = New<BooleanValue::UnitComparison>();
         k->Value1 = Of<UnitValue>(nullptr, &log, "1");
         k->Value2 = Of<UnitValue>(nullptr, &log, "2");
         return k;
       }},
      {"ItemComparison",
       [](Log& log) {
         auto k = New<BooleanValue::ItemComparison>();
         k->Value1 = Of<ItemValue>(nullptr, &log, "1");
         k->Value2 = Of<ItemValue>(nullptr, &log, "2");
         return k;
       }},
      {"FlagComparison",
       [](Log& log) {
         auto k = New<BooleanValue::FlagComparison>();
         k->Value1 = Of<FlagValue>(nullptr, &log, "1");
         k->Value2 = Of<FlagValue>(nullptr, &log, "2");
         return k;
       }},
      {"UnitHasInventoryItem without a unit",
       [](Log& log) {
         // Without a unit there is no inventory to search, yet the item template is still asked
         // for.
         auto k = New<BooleanValue::UnitHasInventoryItem>();
         k->Unit = Of<UnitValue>(nullptr, &log, "1");
         k->Item = Of<ItemTemplateValue>(nullptr, &log, "2");
         return k;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Log log;
    // The result is dropped on purpose; the log alone is checked.
    Run(c.make(log));
    EXPECT_EQ(log, (Log{"1", "2"}));
  }
}

TEST_F(BooleanValuesTest, AFalseAndStillDrawsForItsRandomRightSide) {
  auto chance = New<BooleanValue::RandomPercent>();  // 50 by default
  auto k = New<BooleanValue::BooleanOperator>();
  k->Condition1 = New<BooleanValue::VALUE>(false);
  k->Op = BooleanOP::AND;
  k->Condition2 = chance;
  // Forgets draws made before this point, so the count covers just the expression under test.
  random->Clear();
  EXPECT_FALSE(Run(k));
  // The draw must happen though the left side is false. Skipping it would shift the sequence, and
  // later random results in the zone would change.
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Double()}));
}

// --- RandomPercent ---

TEST_F(BooleanValuesTest, RandomPercentDrawsOneDoubleOnlyForAPositivePercent) {
  struct Case {
    float percent;
    size_t draws;
  };
  // The rule is percent > 0. NaN fails that test like zero and negative numbers, while 1e-30
  // passes it. At 100 and 250 the answer is certain, but a number is drawn anyway.
  const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                        {0.0f, 0},
                        {-0.0f, 0},
                        {-5.0f, 0},
                        {1e-30f, 1},
                        {50.0f, 1},
                        {100.0f, 1},
                        {250.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    auto k = New<BooleanValue::RandomPercent>();
    k->Percent = New<RealValue::VALUE>(c.percent);
    random->Clear();
    const bool result = Run(k);
    EXPECT_EQ(random->Count(), c.draws);
    if (c.draws == 0) {
      EXPECT_FALSE(result);
    }
    // Draws lie below 1, so a draw times 100 stays below 100 and the chance cannot fail. NaN does
    // not enter this branch, since its comparison is false.
    if (c.percent >= 100.0f) {
      EXPECT_TRUE(result);
    }
  }
}

TEST(BooleanValuesRandom, RandomPercentIsTrueExactlyWhenTheDrawTimesHundredIsBelowIt) {
  struct Case {
    double draw;
    float percent;
    bool expected;
  };
  // 99.9f widens to 99.9000015..., above 0.999 * 100.
  const Case cases[] = {{0.49, 50.0f, true},  {0.5, 50.0f, false},       {0.0, 1e-30f, true},
                        {0.999, 99.9f, true}, {0.9990001, 99.9f, false}, {0.999999, 100.0f, true}};
  for (const Case& c : cases) {
    auto zone = New<TestZone>();
    // The random replays the one draw of the case, so each case gets a zone of its own.
    zone->UseRandom(CountingRandom::Replaying({RandomDraw{RandomCall::Double(), 0, c.draw}}));
    TestAdapter api(zone.get());
    auto k = New<BooleanValue::RandomPercent>();
    k->Percent = New<RealValue::VALUE>(c.percent);
    EXPECT_EQ(k->GetValue(api, EventArguments()), c.expected) << c.draw << " vs " << c.percent;
    // This test does not use the fixture, so it has to dispose its zone itself.
    zone->Dispose();
  }
}

// --- Texts ---

TEST_F(BooleanValuesTest, StringComparisonTellsNoneFromEmptyAndCountsCase) {
  struct Case {
    Str a;
    ObjectComparisonOP op;
    Str b;
    bool expected;
  };
  // Two missing texts are equal, and a missing text differs from a present one without causing an
  // error. Present texts are compared by content and by exact case, so "a" and "A" differ.
  const Case cases[] = {
      {Str(), ObjectComparisonOP::EQUAL, Str(), true},
      {Str(), ObjectComparisonOP::EQUAL, Str(""), false},
      {Str("a"), ObjectComparisonOP::EQUAL, Str("A"), false},
      {Str("火焰"), ObjectComparisonOP::EQUAL, Str("火焰"), true},
      {Str(), ObjectComparisonOP::NOT_EQUAL, Str("x"), true},
      {Str(), ObjectComparisonOP::NOT_EQUAL, Str(), false},
      {Str("ab"), ObjectComparisonOP::NOT_EQUAL, Str("ab"), false},
  };
  for (const Case& c : cases) {
    auto k = New<BooleanValue::StringComparison>();
    k->String1 = Of<StringValue>(c.a);
    k->Op = c.op;
    k->String2 = Of<StringValue>(c.b);
    EXPECT_EQ(Run(k), c.expected) << c.a << " op " << static_cast<int>(c.op) << " " << c.b;
  }
}

TEST_F(BooleanValuesTest, TextTestsMatchExactRunsAndGiveFalseForANoneText) {
  enum Test { Contains, StartsWith, EndsWith };
  struct Case {
    Test test;
    Str text;
    Str part;
    bool expected;
  };
  // The part must occur as one unbroken run: "abc" contains "bc" but not "ac", although both
  // letters are there. A part longer than the text gives false. With a missing text or part the
  // answer is false, even when both are missing.
  const Case cases[] = {
      {Contains, Str("abc"), Str(""), true},     {Contains, Str(""), Str(""), true},
      {Contains, Str("abc"), Str("bc"), true},   {Contains, Str("abc"), Str("ac"), false},
      {Contains, Str("ABC"), Str("b"), false},   {Contains, Str("火焰之门"), Str("焰之"), true},
      {StartsWith, Str("abc"), Str("ab"), true}, {StartsWith, Str("abc"), Str("bc"), false},
      {StartsWith, Str("abc"), Str(""), true},   {StartsWith, Str("ab"), Str("abc"), false},
      {EndsWith, Str("abc"), Str("bc"), true},   {EndsWith, Str("abc"), Str("ab"), false},
      {EndsWith, Str("abc"), Str(""), true},     {Contains, Str(), Str(""), false},
      {Contains, Str("abc"), Str(), false},      {StartsWith, Str(), Str(), false},
      {EndsWith, Str("x"), Str(), false},
  };
  for (const Case& c : cases) {
    Ref<BooleanValue> k;
    // String and Part are set through the concrete kind, hence the generic parameter; afterwards
    // the expression is kept as its base type, so one call to Run serves the three kinds.
    auto fill = [&](auto kind) {
      kind->String = Of<StringValue>(c.text);
      kind->Part = Of<StringValue>(c.part);
      k = kind;
    };
    switch (c.test) {
      case Contains:
        fill(New<BooleanValue::StringContains>());
        break;
      case StartsWith:
        fill(New<BooleanValue::StringStartsWith>());
        break;
      case EndsWith:
        fill(New<BooleanValue::StringEndsWith>());
        break;
    }
    EXPECT_EQ(Run(k), c.expected) << c.test << " " << c.text << " / " << c.part;
  }
}

TEST_F(BooleanValuesTest, AMissingExpressionIsAScriptErrorNamingItsStoredField) {
  auto k = New<BooleanValue::StringEndsWith>();
  // Just the part is removed; String keeps its default expression.
  k->Part = nullptr;
  // The message uses the name under which the field is stored, Suffix, and not the C++ member name
  // Part, so it matches what the script data shows.
  EXPECT_EQ(FailureOf([&] { Run(k); }), "Missing value expression: Suffix");
  // The text form accepts the null expression and leaves its place empty, where evaluation fails.
  EXPECT_EQ(k->ToString().str(), "().EndsWith()");
}

// --- Objects ---

TEST_F(BooleanValuesTest, ObjectComparisonsCompareByIdentityAndNoneEqualsNone) {
  const Ref<InstanceUnit> a = AddUnit("a");
  const Ref<InstanceUnit> b = AddUnit("b");  // same template
  // Builds and runs one comparison; null stands for an operand that finds no unit.
  auto units = [&](Ref<InstanceUnit> x, ObjectComparisonOP op, Ref<InstanceUnit> y) {
    auto k = New<BooleanValue::UnitComparison>();
    k->Value1 = Of<UnitValue>(std::move(x));
    k->Op = op;
    k->Value2 = Of<UnitValue>(std::move(y));
    return Run(k);
  };
  EXPECT_TRUE(Run(New<BooleanValue::UnitComparison>()));  // no unit on both sides
  // Both units have the same template and the same values, so a comparison by content would call
  // them equal.
  EXPECT_FALSE(units(a, ObjectComparisonOP::EQUAL, b));
  EXPECT_TRUE(units(a, ObjectComparisonOP::NOT_EQUAL, b));
  EXPECT_TRUE(units(a, ObjectComparisonOP::EQUAL, a));
  EXPECT_FALSE(units(a, ObjectComparisonOP::EQUAL, nullptr));
  EXPECT_TRUE(units(nullptr, ObjectComparisonOP::NOT_EQUAL, b));

  const Ref<ItemTemplate> potion = ItemBuilder(501);
  // Two items alike in template and count, but separate objects, so they must compare as
  // different.
  auto i1 = New<InstanceItem>(*zone, potion, Str(), 1, nullptr);
  auto i2 = New<InstanceItem>(*zone, potion, Str(), 1, nullptr);
  auto items = New<BooleanValue::ItemComparison>();
  items->Value1 = Of<ItemValue>(i1);
  items->Value2 = Of<ItemValue>(i2);
  EXPECT_FALSE(Run(items));
  items->Value2 = Of<ItemValue>(i1);
  EXPECT_TRUE(Run(items));

  const Ref<ZoneRegion> region = Region("r");
  auto flags = New<BooleanValue::FlagComparison>();
  flags->Value1 = Of<FlagValue>(region);
  flags->Value2 = Of<FlagValue>(region);
  EXPECT_TRUE(Run(flags));
  flags->Value2 = Of<FlagValue>(Region("r"));  // same name, another flag
  EXPECT_FALSE(Run(flags));
  // With default operands neither side finds an object, and null equals null.
  EXPECT_TRUE(Run(New<BooleanValue::FlagComparison>()));
  EXPECT_TRUE(Run(New<BooleanValue::ItemComparison>()));
}

// --- Flags and regions ---

TEST_F(BooleanValuesTest, FlagEnabledReadsTheFlagAndNoFlagIsFalse) {
  const Ref<ZoneRegion> region = Region("r");
  auto k = New<BooleanValue::FlagEnabled>();
  // The default flag expression finds nothing, which gives false and not an error.
  EXPECT_FALSE(Run(k));
  k->Flag = Of<FlagValue>(region);
  EXPECT_TRUE(Run(k));
  // The expression holds the region and reads its state at each run, so the same object now gives
  // another answer.
  region->Enable(false);
  EXPECT_FALSE(Run(k));
}

TEST_F(BooleanValuesTest, SpawnTestsAskTheirOwnRegionRuleAndOtherFlagsAreFalse) {
  const Ref<ZoneRegion> region = Region("r");
  auto spawn = New<CountedSpawn>(*zone, AddUnit("spawned"));
  // One object per spawn and a limit of one: a single spawnOnce uses the limit up, and the
  // region's spawning is then over.
  spawn->setSpawnCount(1);
  spawn->setLimitedSpawnCount(1);
  region->AddSpawnTrigger(*spawn);
  auto over = New<BooleanValue::FlagIsSpawnOver>();
  auto noneAlive = New<BooleanValue::FlagIsSpawnNoneAlive>();
  over->Region = Of<FlagValue>(region);
  noneAlive->Region = Of<FlagValue>(region);

  EXPECT_FALSE(Run(over));
  // Nothing is alive yet, since the count starts at 0, but the answer is still false. None alive
  // also requires the spawning to be over, or a region would count as cleared before its first
  // spawn.
  EXPECT_FALSE(Run(noneAlive));
  // Over turns true now, while none alive waits for the count to fall back to 0. The count is set
  // by hand in the next line because CountedSpawn does not follow its object.
  spawn->spawnOnce(*region);
  spawn->alive = 1;
  EXPECT_TRUE(Run(over));
  EXPECT_FALSE(Run(noneAlive));
  spawn->alive = 0;
  EXPECT_TRUE(Run(noneAlive));

  // A way point is a flag but not a region, so it has no spawn state; it must give false just like
  // a null flag.
  auto point = New<Instance::ZoneWayPoint>(*zone, *New<PointData>());
  for (const Ref<InstanceFlag>& flag : {Ref<InstanceFlag>(point), Ref<InstanceFlag>()}) {
    over->Region = Of<FlagValue>(flag);
    noneAlive->Region = Of<FlagValue>(flag);
    EXPECT_FALSE(Run(over));
    EXPECT_FALSE(Run(noneAlive));
  }
  // The default region names no flag of this zone.
  EXPECT_FALSE(Run(New<BooleanValue::FlagIsSpawnOver>()));
}

// --- User attributes ---

TEST_F(BooleanValuesTest, AttributeReadersAcceptOnlyATextReadingTrue) {
  const Ref<InstanceUnit> unit = AddUnit("u");
  struct Case {
    Dyn stored;
    bool expected;
  };
  const Case cases[] = {
      {Dyn(" true "), true},    {Dyn("TRUE"), true},
      {Dyn("True"), true},      {Dyn("\t\u3000True\n"), true},
      {Dyn("False"), false},    {Dyn("yes"), false},
      {Dyn("1"), false},        {Dyn("tr ue"), false},
      {Dyn(""), false},         {Dyn(true), false},
      {Dyn(int32_t{1}), false}, {Dyn(), false},
  };
  for (const Case& c : cases) {
    // Text is read just when the value is one; other values get a fixed label in the failure
    // output.
    SCOPED_TRACE(c.stored.IsText() ? c.stored.Text().str() : "(not a text)");
    // The same value goes to the zone and to the unit, so both readers are held to the same rule.
    zone->SetAttribute(Str("k"), c.stored);
    unit->SetAttribute(Str("k"), c.stored);
    auto onZone = New<BooleanValue::ZoneBooleanAttribute>();
    onZone->Key = Str("k");
    auto onUnit = New<BooleanValue::UnitBooleanAttribute>();
    onUnit->Unit = Of<UnitValue>(unit);
    onUnit->Key = Str("k");
    EXPECT_EQ(Run(onZone), c.expected);
    EXPECT_EQ(Run(onUnit), c.expected);
  }
  // Puts a value that reads as true under the key again. The false answers below can then come
  // from the missing key or unit and not from what is stored.
  zone->SetAttribute(Str("k"), Dyn("true"));
  unit->SetAttribute(Str("k"), Dyn("true"));
  auto noKey = New<BooleanValue::ZoneBooleanAttribute>();
  EXPECT_FALSE(Run(noKey));  // a none key
  noKey->Key = Str("other");
  EXPECT_FALSE(Run(noKey));                                 // no such attribute
  auto noUnit = New<BooleanValue::UnitBooleanAttribute>();  // the triggering unit: none here
  noUnit->Key = Str("k");
  EXPECT_FALSE(Run(noUnit));
  auto unitNoKey = New<BooleanValue::UnitBooleanAttribute>();
  unitNoKey->Unit = Of<UnitValue>(unit);
  EXPECT_FALSE(Run(unitNoKey));
}

// --- Units and players ---

TEST_F(BooleanValuesTest, UnitTestsOverNoUnitLiveDeadAndPlayers) {
  const Ref<InstanceUnit> live = AddUnit("live");
  const Ref<InstanceUnit> dead = AddUnit("dead");
  // With no hit points left the unit counts as dead, but it remains an object that exists.
  dead->CurrentHP(0);
  const Ref<InstanceUnit> guard = AddUnit("guard", UnitInfo::UnitType::TYPE_PLAYER);
  const Ref<InstanceUnit> player = AddUnit("player", UnitInfo::UnitType::TYPE_PLAYER);
  // A unit of player type must come out as an InstancePlayer. Without this stop, the next line
  // would go through a null pointer if it did not.
  ASSERT_NE(std::dynamic_pointer_cast<InstancePlayer>(guard), nullptr);
  std::dynamic_pointer_cast<InstancePlayer>(guard)->IsGuard = true;

  // Alived, dead, exists, guarding player.
  const std::vector<std::pair<Ref<InstanceUnit>, std::string>> rows = {
      {nullptr, "FTFF"}, {live, "TFTF"}, {dead, "FTTF"}, {guard, "TFTT"}, {player, "TFTF"}};
  // No unit gives FTFF: it counts as dead although it does not exist. The dead unit gives FTTF, so
  // the exists test, not the dead test, is what tells the two apart.
  for (const auto& r : rows) {
    const auto unit = r.first;
    const auto& expected = r.second;
    std::string row;
    auto test = [&](auto kind) {
      kind->Unit = Of<UnitValue>(unit);
      row += Run(kind) ? 'T' : 'F';
    };
    // These four calls append one letter each, so their order must match the order of the letters
    // in the table.
    test(New<BooleanValue::UnitIsAlived>());
    test(New<BooleanValue::UnitIsDead>());
    test(New<BooleanValue::UnitExist>());
    test(New<BooleanValue::PlayerIsGuard>());
    EXPECT_EQ(row, expected) << (unit ? unit->Name().str() : "no unit");
  }
  // The defaults read the triggering unit.
  EventArguments args;
  args.TriggingUnit = dead;
  EXPECT_TRUE(Run(New<BooleanValue::UnitIsDead>(), args));
  // No arguments means no triggering unit, and a missing unit counts as dead and not as alive.
  EXPECT_TRUE(Run(New<BooleanValue::UnitIsDead>()));
  EXPECT_FALSE(Run(New<BooleanValue::UnitIsAlived>()));
}

TEST_F(BooleanValuesTest, UnitHasInventoryItemLooksTheTemplateUpAndSearchesTheSlots) {
  // Both templates are put in the catalogue, so false for 502 means that the unit does not hold
  // it, while 999 tests a template that cannot be found.
  zone->Catalogue().addItem(ItemBuilder(501));
  zone->Catalogue().addItem(ItemBuilder(502));
  const Ref<InstanceUnit> unit = AddUnit("bag");
  // Stops the test if the item did not go in, since the first expectation below depends on it.
  ASSERT_EQ(unit->AddItemToInventory(501, 1, 1), 1);
  auto has = [&](Ref<InstanceUnit> u, int32_t templateID) {
    auto k = New<BooleanValue::UnitHasInventoryItem>();
    k->Unit = Of<UnitValue>(std::move(u));
    auto item = New<ItemTemplateValue::Template>();
    item->ItemTemplateID = templateID;
    k->Item = item;
    return Run(k);
  };
  EXPECT_TRUE(has(unit, 501));
  EXPECT_FALSE(has(unit, 502));  // known, not held
  EXPECT_FALSE(has(unit, 999));  // no such template
  EXPECT_FALSE(has(nullptr, 501));
}

// --- Scripts ---

TEST_F(BooleanValuesTest, ScriptTestsReadTheActiveFlagAndAskTheCollectionByName) {
  auto current = New<BooleanValue::CurrentEventTriggerIsActive>();
  // The adapter starts out active, so the change in the next line is what turns the answer to
  // false.
  EXPECT_TRUE(Run(current));
  api->IsActive(false);
  EXPECT_FALSE(Run(current));

  auto named = New<BooleanValue::SpecifyEventTriggerIsActive>();
  named->EventName = Str("gate");
  EXPECT_FALSE(Run(named));  // no collection
  EmptyGroup group;
  // The adapter is given just the address of the group, a local of this test, so run scripts
  // against it only while the group is in scope.
  api->group = &group;
  EXPECT_FALSE(Run(named));
  // One entry after two runs: the first had no collection to ask. The null it answers with is
  // treated as not active.
  EXPECT_EQ(group.asked, (std::vector<Str>{Str("gate")}));
  EXPECT_EQ(named->ToString().str(), "触发器:(gate)是否已开启");
}

// --- Outside a firing ---

TEST_F(BooleanValuesTest, AKindReadingTheTriggeringUnitGivesABoxedFalseOutsideAFiring) {
  // This call takes no event arguments, so the expression finds no triggering unit. The result
  // must be a real boolean false in the box and not an empty value.
  const Dyn v = New<BooleanValue::UnitExist>()->GetEnvValue(*api);
  ASSERT_TRUE(v.IsPrimitive());
  EXPECT_FALSE(v.Bool());
}

// --- The condition ---

TEST(BooleanConditionsTest, TheDefaultConditionComparesTrueWithTrue) {
  BooleanCondition condition;
  // The cast checks the kind of the default expression; the assertion below stops the test before
  // a null result is used.
  auto comparison = std::dynamic_pointer_cast<BooleanValue::BooleanComparison>(condition.Value);
  ASSERT_NE(comparison, nullptr);
  EXPECT_EQ(comparison->Op, ObjectComparisonOP::EQUAL);
  // The adapter has no zone here. That is enough, because the default operands are constants and
  // do not ask for one.
  TestAdapter api(nullptr);
  EXPECT_TRUE(condition.Value->GetValue(api, EventArguments()));
  // The condition prints its expression's text unchanged, and a condition whose expression is null
  // prints nothing instead of failing.
  EXPECT_EQ(condition.ToString().str(), "(True)等于(True)");
  condition.Value = New<BooleanValue::VALUE>(false);
  EXPECT_EQ(condition.ToString().str(), "False");
  condition.Value = nullptr;
  EXPECT_EQ(condition.ToString().str(), "");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
