// Script variables: local declarations, setters and getters of the local,
// environment and unit scopes over the eight value types. The type tag of
// a stored value (local: another type reads as the default; unit: it is a
// cast error), the evaluation order (value before key, unit first), the
// inert environment kinds, and declarations through a running script.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/property_util.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/math/vector2.h"
#include "zone/data/item_template.h"
#include "zone/data/unit_event.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/region_data.h"
#include "zone/editor/zone_event.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/zone_region.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/triggers/variable_kinds.h"
#include "zone/units/environment_var.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::InvalidCastException;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;
using Instance::EnvironmentVar;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneRegion;
using testing::Given;
using testing::TestZone;
using testing::UnitBuilder;
using variable_rows::EnvironmentScope;
using variable_rows::ExprKey;
using variable_rows::FixedKey;
using variable_rows::LocalScope;

using Rows = std::tuple<variable_rows::String, variable_rows::Integer, variable_rows::Real,
                        variable_rows::Bool, variable_rows::Unit, variable_rows::Flag,
                        variable_rows::Item, variable_rows::Position>;

// Calls f(row) for every value type, in table order.
template <class F>
void ForEachRow(F&& f) {
  // Each row is an empty-handed default object, so callers recover its type with decltype. The
  // comma fold runs f strictly left to right, from String to Position, which fixes the order in
  // which the nested loops below overwrite a shared name.
  std::apply([&](auto... row) { (f(row), ...); }, Rows{});
}

// A running script of the zone bound to `unit`; exposes the size of its
// local-variable map.
class VariableScript : public EventTriggerAdapter {
 public:
  // Both pointers are borrowed, not owned, so the zone and the unit must outlive the script.
  VariableScript(InstanceZone* zone, InstanceUnit* unit)
      : EventTriggerAdapter(New<ZoneEvent>(), nullptr), mZone(zone), mUnit(unit) {}
  InstanceZone* ZoneAPI() const override { return mZone; }
  InstanceUnit* UnitAPI() const override { return mUnit; }
  // Counts names, not writes: storing a second value under the same name leaves the count as it
  // was.
  size_t LocalCount() const { return mLocalVarMap.size(); }

 private:
  InstanceZone* mZone;
  InstanceUnit* mUnit;
};

// An expression that yields its value and notes its name in a shared log.
template <class Family>
class Logged : public Family {
 public:
  using T = typename Family::ValueType;
  // The log is kept by address. The vector must live as long as the expression, and several
  // expressions can share one to record their relative order.
  Logged(std::vector<std::string>& log, const char* name, T v)
      : log(&log), name(name), value(std::move(v)) {}
  T GetValue(IEditorValueAdapter&, const EventArguments&) override {
    // The name goes into the log before the value is handed back, so the order of entries is the
    // order of evaluation.
    log->push_back(name);
    return value;
  }
  std::vector<std::string>* log;
  std::string name;
  T value;
};

// Row cannot be deduced from the argument, so callers name it, as in GivenOf<S>(...). The returned
// expression counts its runs in `evaluations`, which the tests read to prove whether an operand
// was touched.
template <class Row>
Ref<Given<typename Row::Family>> GivenOf(typename Row::T v) {
  return New<Given<typename Row::Family>>(std::move(v));
}
Ref<Given<StringValue>> GivenKey(Str key) {
  return New<Given<StringValue>>(std::move(key));
}

class ScriptVariables : public ::testing::Test {
 protected:
  // The zone comes first because the units, the flag and the item are all created in it. `unit`
  // becomes the triggering unit of the arguments, which the unit setters and getters fall back on
  // when no Unit is set; `other` stays a bystander, so a value or write aimed at it cannot be
  // confused with that fallback.
  ScriptVariables() {
    zone = New<TestZone>();
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 10, 10);
    other = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "o", 2, 20, 20);
    RegionData d;
    d.X = 50;
    d.Y = 50;
    d.W = 20;
    flag = New<ZoneRegion>(*zone, d);
    item = New<InstanceItem>(*zone, New<ItemTemplate>(), Str("i"), 1, nullptr);
    position = New<Vector2>(3.0f, 4.0f);
    script = New<VariableScript>(zone.get(), unit);
    args.TriggingUnit = CommonLang::RefOf(unit);
  }
  // The script goes before the zone, since it still holds plain pointers to the zone and to a unit
  // in it.
  ~ScriptVariables() override {
    script->Dispose();
    zone->Dispose();
  }

  // A value of the row's type that is not its default (objects: one
  // instance each, so reads can be compared by identity).
  template <class Row>
  typename Row::T Sample() const {
    using T = typename Row::T;
    // Chosen at compile time by the row's value type. The final branch takes whatever is left,
    // which is only the position today; a new value type needs its own branch before it.
    if constexpr (std::is_same_v<T, Str>) {
      return Str("x");
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return 5;
    } else if constexpr (std::is_same_v<T, float>) {
      return 1.5f;
    } else if constexpr (std::is_same_v<T, bool>) {
      return true;
    } else if constexpr (std::is_same_v<T, Ref<InstanceUnit>>) {
      return CommonLang::RefOf(other);
    } else if constexpr (std::is_same_v<T, Ref<InstanceFlag>>) {
      return flag;
    } else if constexpr (std::is_same_v<T, Ref<InstanceItem>>) {
      return item;
    } else {
      return position;
    }
  }

  // Declared ahead of the zone, so it is constructed before the zone and destroyed after the zone
  // reference is released.
  testing::FormulaScope rules;
  Ref<TestZone> zone;
  InstanceUnit* unit = nullptr;
  InstanceUnit* other = nullptr;
  Ref<InstanceFlag> flag;
  Ref<InstanceItem> item;
  Ref<Vector2> position;
  Ref<VariableScript> script;
  EventArguments args;
};

// ---- Local scope ----

TEST_F(ScriptVariables, ALocalValueReadsOnlyAsItsOwnTypeAndAnyTypeReplacesIt) {
  // One name, written with each type in turn: each write replaces the
  // last, and only the getter of the written type sees it.
  ForEachRow([&](auto set) {
    using S = decltype(set);
    // A fresh setter for each type, always aimed at the name "v", so the value left by the
    // previous type is still there when this one runs.
    KeyedSetter<LocalScope, FixedKey, S> setter;
    setter.Key = Str("v");
    setter.Value = GivenOf<S>(Sample<S>());
    setter.DoAction(*script, args);
    // Reads the one stored value back through the getters of all eight types, giving 64 pairs,
    // each tried with a fixed key and with a key expression.
    ForEachRow([&](auto get) {
      using G = decltype(get);
      SCOPED_TRACE(std::string(S::kSetWord) + " read as " + G::kGetWord);
      KeyedGetter<LocalScope, FixedKey, G> fixed;
      fixed.Key = Str("v");
      KeyedGetter<LocalScope, ExprKey, G> keyed;
      keyed.Key = GivenKey(Str("v"));
      // Only the matching pair expects the sample. After the integer 5 is written, the integer
      // getter must give 5 while the real getter gives 0.0, not 5.0: there is no conversion
      // between numeric types. For object types the default is a null reference.
      const typename G::T expected = std::is_same_v<S, G> ? Sample<G>() : typename G::T{};
      EXPECT_EQ(fixed.GetValue(*script, args), expected);
      EXPECT_EQ(keyed.GetValue(*script, args), expected);
    });
  });
  // Eight writes went to one name, so exactly one entry remains.
  EXPECT_EQ(script->LocalCount(), 1u);
}

// A null text, an empty text and an unknown name end alike for a reader, but a stored none is
// different underneath: it takes up an entry in the map.
TEST_F(ScriptVariables, AbsentEmptyAndUnknownLocalKeysGiveDefaultsAndStoreNothing) {
  SetLocalInteger empty;
  empty.Key = Str("");
  empty.DoAction(*script, args);
  SetLocalIntegerSV none;
  // Kept in a variable so that its evaluation count can be read after the setter has run.
  auto value = GivenOf<variable_rows::Integer>(3);
  // Str() is the null text, as opposed to the empty text Str("") used above; the setter stores
  // nothing for either.
  none.Key = GivenKey(Str());
  none.Value = value;
  none.DoAction(*script, args);
  EXPECT_EQ(value->evaluations, 1);  // the value runs before the key is known
  EXPECT_EQ(script->LocalCount(), 0u);

  GetLocalAsInteger read;
  read.Key = Str("");
  EXPECT_EQ(read.GetValue(*script, args), 0);
  read.Key = Str("missing");
  EXPECT_EQ(read.GetValue(*script, args), 0);
  GetLocalAsBooleanSV noKey;
  noKey.Key = GivenKey(Str());
  EXPECT_FALSE(noKey.GetValue(*script, args));

  // None stored: the reference types read none, the numbers their default.
  SetLocalUnit nobody;
  nobody.Key = Str("u");
  nobody.DoAction(*script, args);  // default value: no unit
  // The entry exists although it holds no unit, so the count goes from 0 to 1.
  EXPECT_EQ(script->LocalCount(), 1u);
  GetLocalAsUnit asUnit;
  asUnit.Key = Str("u");
  EXPECT_EQ(asUnit.GetValue(*script, args), nullptr);
  // A none read through a numeric getter falls back to 0.0 instead of failing; the unit scope
  // behaves differently, as a later test shows.
  GetLocalAsReal asReal;
  asReal.Key = Str("u");
  EXPECT_EQ(asReal.GetValue(*script, args), 0.0f);
}

// The order matters when operands have side effects or can fail: by the time the key is known, the
// value has already been computed.
TEST_F(ScriptVariables, LocalSettersEvaluateTheValueBeforeTheKey) {
  std::vector<std::string> log;
  SetLocalRealSV set;
  set.Value = New<Logged<RealValue>>(log, "value", 2.5f);
  set.Key = New<Logged<StringValue>>(log, "key", Str("r"));
  set.DoAction(*script, args);
  EXPECT_EQ(log, (std::vector<std::string>{"value", "key"}));
  // Reads the map directly by name, so the result does not depend on a getter action.
  EXPECT_EQ(script->GetLocalVarAs<float>("r"), 2.5f);
}

TEST_F(ScriptVariables, GettersReturnTheStoredObjectAndTheDefaultPositionIsNewAtEveryRun) {
  SetLocalPosition set;
  set.Key = Str("p");
  GetLocalAsPosition get;
  get.Key = Str("p");
  // No Value was assigned, so the setter uses its built-in default expression, which yields a
  // position at 0, 0.
  set.DoAction(*script, args);
  const Ref<Vector2> first = get.GetValue(*script, args);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, get.GetValue(*script, args));  // the same object, not a copy
  EXPECT_EQ(first->X(), 0.0f);
  EXPECT_EQ(first->Y(), 0.0f);
  // Running the same setter again must create another object. If the default were shared, a script
  // changing one stored position would change the others too.
  set.DoAction(*script, args);
  EXPECT_NE(get.GetValue(*script, args), first);
}

// ---- Declarations in a running script ----

// Notes what GetLocalAsString of `key` gives when it runs.
class ProbeAction : public AbstractAction {
 public:
  // The key is fixed here, and the list is kept by address, so it must outlive the action.
  explicit ProbeAction(std::vector<Str>& seen) : seen(&seen) { read.Key = Str("made"); }
  // Records the state at the moment the action is reached, so its place in the action list decides
  // what it sees.
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override {
    seen->push_back(read.GetValue(api, args));
  }
  GetLocalAsString read;
  std::vector<Str>* seen;
};

// Builds one declaration; the same key may be used for several, and the list order then decides
// which value survives.
Ref<LocalVarInteger> DeclareInt(const char* key, Ref<IntegerValue> value) {
  auto d = New<LocalVarInteger>();
  d->Key = Str(key);
  d->Value = std::move(value);
  return d;
}
// Builds an expression that reads a local integer when evaluated, not when built, so its result
// depends on which declarations have run by then.
Ref<IntegerValue> ReadInt(const char* key) {
  auto g = New<GetLocalAsInteger>();
  g->Key = Str(key);
  return g;
}

// Two runs of one script are needed: the first shows the order of declarations, the second shows
// that nothing is carried over. The variable c makes a carry-over visible, because it is computed
// from its own earlier value.
TEST_F(ScriptVariables, DeclarationsRunInListOrderAtEveryRunAndSeeOnlyEarlierOnes) {
  auto e = New<UnitEvent>();
  e->Name = Str("s");
  // Empties the three lists so that only the declarations and actions added below take part in the
  // run.
  e->Triggers->Datas->Clear();
  e->Conditions->Datas->Clear();
  e->Actions->Datas->Clear();
  auto& decls = *e->LocalVars->Datas;
  decls.Add(DeclareInt("n", New<IntegerValue::VALUE>(5)));
  decls.Add(DeclareInt("m", ReadInt("n")));         // declared before: 5
  decls.Add(DeclareInt("early", ReadInt("late")));  // declared after: 0
  decls.Add(DeclareInt("late", New<IntegerValue::VALUE>(7)));
  decls.Add(DeclareInt("n", New<IntegerValue::VALUE>(9)));  // the later one counts
  // Reads c while c is being declared. In a fresh run it is absent and reads 0, so the declaration
  // stores 0 + 1 = 1; a leftover 2 would give 3.
  auto plusOne = New<IntegerValue::IntegerOP>();
  plusOne->Value1 = ReadInt("c");
  plusOne->Value2 = New<IntegerValue::VALUE>(1);
  decls.Add(DeclareInt("c", plusOne));  // nothing from the last run: 1

  std::vector<Str> seen;
  // Added ahead of the action that makes the name, so it can only find a text if one survived from
  // an earlier run.
  e->Actions->Datas->Add(New<ProbeAction>(seen));
  auto make = New<SetLocalString>();
  make->Key = Str("made");  // no declaration made it
  e->Actions->Datas->Add(make);
  // Raises c once more from within the actions: the declaration left 1, so this stores 2. It shows
  // that actions see the declared values.
  auto bump = New<SetLocalInteger>();
  bump->Key = Str("c");
  auto cPlusOne = New<IntegerValue::IntegerOP>();
  cPlusOne->Value1 = ReadInt("c");
  cPlusOne->Value2 = New<IntegerValue::VALUE>(1);
  bump->Value = cPlusOne;
  e->Actions->Datas->Add(bump);

  auto group = New<UnitEventTriggerCollection>(*unit);
  auto list = New<List<Ref<UnitEvent>>>();
  list->Add(e);
  group->Bind(list);
  // The adapter belongs to the group and is fetched once, so both runs go through the same object.
  // The reference must not be used after the group is disposed.
  EventTriggerAdapter& api = *group->GetEditEvent(Str("s"));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // Stops the test if the script did not run, as the values checked below would then say
    // nothing.
    ASSERT_TRUE(api.TestAndDoAction(args));
    EXPECT_EQ(api.GetLocalVarAs<int32_t>("n"), 9);
    // Stays 5 although n ends as 9: m copied n when its own declaration ran, before the second
    // declaration of n.
    EXPECT_EQ(api.GetLocalVarAs<int32_t>("m"), 5);
    EXPECT_EQ(api.GetLocalVarAs<int32_t>("early"), 0);
    EXPECT_EQ(api.GetLocalVarAs<int32_t>("late"), 7);
    // 1 from the declaration plus 1 from the action, in both runs. Without a fresh start the
    // second run would end at 4.
    EXPECT_EQ(api.GetLocalVarAs<int32_t>("c"), 2);
    EXPECT_EQ(api.GetLocalVarAs<Str>("made"), Str("text"));
  }
  // The name the action made is gone again when the next run starts.
  EXPECT_EQ(seen, (std::vector<Str>{Str(), Str()}));
  group->Dispose();
}

// Besides being run, a declaration exposes its type tag and its expression, and it refuses to run
// without one.
TEST_F(ScriptVariables, ADeclarationTagsItsValueAndHandsOutItsExpression) {
  LocalVarReal real;
  real.Value = New<RealValue::VALUE>(2.0f);
  const CommonLang::Dyn v = real.GetValue(*script, args);
  ASSERT_TRUE(v.IsPrimitive());
  // The tag is what the local getters compare, so a real must be stored as Float32 for the real
  // getter to find it.
  EXPECT_EQ(v.Primitive(), CommonLang::PrimitiveId::Float32);
  // Both sides are brought to the same base pointer before comparing, so this checks identity: the
  // declaration's own expression is returned, not a copy.
  EXPECT_EQ(real.GetAbstractValue().get(), static_cast<IEditorValue*>(real.Value.get()));
  LocalVarBool missing;
  missing.Value = nullptr;  // what the stored form gives for an empty child
  // A missing expression raises a script error instead of quietly storing false.
  EXPECT_THROW(missing.GetValue(*script, args), EventScriptException);
}

// ---- Environment scope ----

TEST_F(ScriptVariables, EnvironmentKindsEvaluateNothingAndGetterGiveConstants) {
  ForEachRow([&](auto row) {
    using R = decltype(row);
    using T = typename R::T;
    SCOPED_TRACE(R::kSetWord);
    auto value = GivenOf<R>(Sample<R>());
    // The key and value expressions are shared by the setters and getters below, so one count at
    // the end covers them all.
    auto key = GivenKey(Str("v"));
    KeyedSetter<EnvironmentScope, FixedKey, R> set;
    set.Key = Str("v");
    set.Value = value;
    KeyedSetter<EnvironmentScope, ExprKey, R> setSV;
    setSV.Key = key;
    setSV.Value = value;
    set.DoAction(*script, args);
    setSV.DoAction(*script, args);

    KeyedGetter<EnvironmentScope, FixedKey, R> get;
    get.Key = Str("v");
    KeyedGetter<EnvironmentScope, ExprKey, R> getSV;
    getSV.Key = key;
    // The integer getter with a fixed key is the one exception: it gives -1, while its counterpart
    // with a key expression gives 0, like the defaults of the other types.
    if constexpr (std::is_same_v<T, int32_t>) {
      EXPECT_EQ(get.GetValue(*script, args), -1);
    } else {
      EXPECT_EQ(get.GetValue(*script, args), T{});
    }
    EXPECT_EQ(getSV.GetValue(*script, args), T{});
    // Counts cannot be negative, so a sum of 0 means that neither the key nor the value was ever
    // run.
    EXPECT_EQ(value->evaluations + key->evaluations, 0);
  });
  // Nothing may spill into the other two scopes either.
  EXPECT_EQ(script->LocalCount(), 0u);
  EXPECT_EQ(unit->ListEnvironmentVars()->Count(), 0);
}

// ---- Unit scope ----

TEST_F(ScriptVariables, AUnitValueReadsAsItsOwnTypeAndAnyOtherTypeIsACastError) {
  // Mirrors the local test, with one name rewritten by each type in turn, but here a mismatched
  // read fails instead of giving a default.
  ForEachRow([&](auto set) {
    using S = decltype(set);
    UnitSetter<FixedKey, S> setter;
    setter.Key = Str("v");
    setter.Value = GivenOf<S>(Sample<S>());
    setter.DoAction(*script, args);  // on the triggering unit
    ForEachRow([&](auto get) {
      using G = decltype(get);
      SCOPED_TRACE(std::string(S::kSetWord) + " read as " + G::kGetWord);
      UnitGetter<FixedKey, G> fixed;
      fixed.Key = Str("v");
      UnitGetter<ExprKey, G> keyed;
      keyed.Key = GivenKey(Str("v"));
      // Names the same unit that the fixed form reaches through the triggering unit, so both
      // getters look at one variable.
      keyed.Unit = New<Given<UnitValue>>(CommonLang::RefOf(unit));
      if constexpr (std::is_same_v<S, G>) {
        EXPECT_EQ(fixed.GetValue(*script, args), Sample<G>());
        EXPECT_EQ(keyed.GetValue(*script, args), Sample<G>());
      } else {
        // For example, the stored integer 5 read as a real throws; it becomes neither 5.0 nor 0.0.
        // A script must therefore read a unit variable with the type that was last written.
        EXPECT_THROW(fixed.GetValue(*script, args), InvalidCastException);
        EXPECT_THROW(keyed.GetValue(*script, args), InvalidCastException);
      }
    });
  });
  EXPECT_EQ(unit->ListEnvironmentVars()->Count(), 1);
  EXPECT_EQ(script->LocalCount(), 0u);

  // A variable holding none: none for texts and objects, an error for the
  // numbers and truth values.
  SetUnitItem none;
  none.Key = Str("none");
  none.DoAction(*script, args);
  GetUnitAsString asText;
  asText.Key = Str("none");
  EXPECT_TRUE(asText.GetValue(*script, args).IsNull());
  GetUnitAsBoolean asBool;
  asBool.Key = Str("none");
  // Written out instead of EXPECT_THROW so that the message can be checked as well; the explicit
  // failure covers the case where nothing is thrown.
  try {
    asBool.GetValue(*script, args);
    ADD_FAILURE() << "no error";
  } catch (const InvalidCastException& e) {
    EXPECT_STREQ(e.what(), "Specified cast is not valid.");
  }
  // An unknown name and an empty key give the default.
  asBool.Key = Str("missing");
  // Absent and holding none differ in this scope: the absent name reads false, while the same
  // getter has just thrown on the stored none.
  EXPECT_FALSE(asBool.GetValue(*script, args));
  asBool.Key = Str("");
  EXPECT_FALSE(asBool.GetValue(*script, args));
}

// The counters are shared across the steps of one row, so each expected number is a running total.
TEST_F(ScriptVariables, WithoutAUnitOrAKeyTextUnitKindsStopBeforeTheValue) {
  ForEachRow([&](auto row) {
    using R = decltype(row);
    using T = typename R::T;
    SCOPED_TRACE(R::kSetWord);
    auto nobody = New<Given<UnitValue>>(nullptr);
    auto value = GivenOf<R>(Sample<R>());
    auto key = GivenKey(Str("v"));

    UnitSetter<FixedKey, R> set;
    set.Unit = nobody;
    set.Value = value;
    // With a fixed key there is no key expression to run; the missing unit alone stops the setter.
    set.DoAction(*script, args);
    UnitSetter<ExprKey, R> setSV;
    setSV.Unit = nobody;
    setSV.Key = key;
    setSV.Value = value;
    setSV.DoAction(*script, args);
    EXPECT_EQ(key->evaluations, 1);  // the key runs even without a unit
    // A unit, but the key gives no text.
    setSV.Unit = New<Given<UnitValue>>(CommonLang::RefOf(unit));
    // A new key expression replaces the counted one, so `key` stays at 1 while the null text is
    // tried.
    setSV.Key = GivenKey(Str());
    setSV.DoAction(*script, args);
    // Covers three setter runs: two without a unit and one without a key text.
    EXPECT_EQ(value->evaluations, 0);

    UnitGetter<FixedKey, R> get;
    get.Unit = nobody;
    EXPECT_EQ(get.GetValue(*script, args), T{});
    UnitGetter<ExprKey, R> getSV;
    getSV.Unit = nobody;
    getSV.Key = key;
    EXPECT_EQ(getSV.GetValue(*script, args), T{});
    // One run from the setter without a unit and one from this getter.
    EXPECT_EQ(key->evaluations, 2);
    // Two setters and two getters asked for the missing unit once each; the setter run with a real
    // unit used another expression.
    EXPECT_EQ(nobody->evaluations, 4);
  });
  EXPECT_EQ(unit->ListEnvironmentVars()->Count(), 0);

  // An empty key text does reach the unit, which keeps nothing.
  SetUnitIntegerStringValueKey empty;
  // The contrast with the null key text above: an empty text lets the setter go on and run its
  // value once, and only the storing fails to take place.
  auto value = GivenOf<variable_rows::Integer>(1);
  empty.Key = GivenKey(Str(""));
  empty.Value = value;
  empty.DoAction(*script, args);
  EXPECT_EQ(value->evaluations, 1);
  EXPECT_EQ(unit->ListEnvironmentVars()->Count(), 0);
}

// The reverse of the local setters, where the value runs before the key.
TEST_F(ScriptVariables, UnitKindsEvaluateUnitKeyValueInThatOrderAndPassTheSyncFlag) {
  std::vector<std::string> log;
  SetUnitIntegerStringValueKey set;
  // Deliberately not the triggering unit, so the final checks can tell that Unit was honoured and
  // the fallback was not used.
  set.Unit = New<Logged<UnitValue>>(log, "unit", CommonLang::RefOf(other));
  set.Key = New<Logged<StringValue>>(log, "key", Str("hp"));
  set.Value = New<Logged<IntegerValue>>(log, "value", 40);
  set.SyncToClient = false;
  set.DoAction(*script, args);
  EXPECT_EQ(log, (std::vector<std::string>{"unit", "key", "value"}));

  GetUnitAsIntegerStringValueKey get;
  // Reuses the setter's logging expressions, which is why the log has to be cleared before the
  // read.
  get.Unit = set.Unit;
  get.Key = set.Key;
  log.clear();
  EXPECT_EQ(get.GetValue(*script, args), 40);
  EXPECT_EQ(log, (std::vector<std::string>{"unit", "key"}));

  const auto vars = other->ListEnvironmentVars();
  // Guards the indexing below: with an empty list, element 0 would not exist.
  ASSERT_EQ(vars->Count(), 1);
  EXPECT_EQ((*vars)[0]->Key, Str("hp"));
  EXPECT_FALSE((*vars)[0]->SyncToClient);
  EXPECT_EQ(unit->ListEnvironmentVars()->Count(), 0);
}

// ---- Stored form and editor texts ----

TEST_F(ScriptVariables, FieldsMarkersAndTextsFollowTheScopeAndKeyForm) {
  // Keeps the order in which the type lists its fields, so the comparisons below fix the order as
  // well as the names.
  const auto names = [](const CommonLang::TypeMeta& type) {
    std::vector<std::string> out;
    for (const auto* f : type.Fields()) out.push_back(f->Name());
    return out;
  };
  EXPECT_EQ(names(SetUnitReal::StaticType()),
            (std::vector<std::string>{"Key", "Unit", "SyncToClient", "Value"}));
  EXPECT_EQ(names(SetLocalFlagSV::StaticType()), (std::vector<std::string>{"Key", "Value"}));
  EXPECT_EQ(names(GetUnitAsItem::StaticType()), (std::vector<std::string>{"Key", "Unit"}));

  using CommonLang::PropertyUtil;
  // Gives null when the key field carries no such marker; the checks below use that to tell the
  // key forms apart.
  const auto local = [](const CommonLang::TypeMeta& type) {
    return PropertyUtil::GetAttribute<LocalVarIDAttribute>(*type.GetField("Key"));
  };
  const auto scene = [](const CommonLang::TypeMeta& type) {
    return PropertyUtil::GetAttribute<SceneVarIDAttribute>(*type.GetField("Key"));
  };
  ASSERT_NE(local(SetLocalInteger::StaticType()), nullptr);
  // Compared by address: the marker must point at the very type object of the value expression.
  EXPECT_EQ(local(SetLocalInteger::StaticType())->VarType, &IntegerValue::StaticType());
  ASSERT_NE(local(GetLocalAsPosition::StaticType()), nullptr);
  EXPECT_EQ(local(GetLocalAsPosition::StaticType())->VarType, &PositionValue::StaticType());
  ASSERT_NE(scene(GetEnvironmentAsReal::StaticType()), nullptr);
  EXPECT_EQ(scene(GetEnvironmentAsReal::StaticType())->VarType, &RealValue::StaticType());
  // Only a fixed key in the local or environment scope is marked in these checks. A key given by
  // an expression has no marker, and neither does the fixed key of a unit variable have the local
  // one.
  EXPECT_EQ(local(SetLocalIntegerSV::StaticType()), nullptr);
  EXPECT_EQ(scene(SetEnvironmentBoolSV::StaticType()), nullptr);
  EXPECT_EQ(local(SetUnitInteger::StaticType()), nullptr);

  const auto desc = [](const CommonLang::TypeMeta& type) {
    const auto d = PropertyUtil::GetAttribute<CommonLang::DescAttribute>(type);
    return d->Desc().str() + "|" + d->Category().str();
  };
  // The key form shows up in different places: local and environment kinds note it in the
  // description, unit kinds in the category.
  EXPECT_EQ(desc(SetLocalStringSV::StaticType()), "设置字符串型(变量)|设置 - 临时变量");
  EXPECT_EQ(desc(SetUnitFlagStringValueKey::StaticType()), "设置Flag|设置 - 单位变量(变量索引)");
  EXPECT_EQ(desc(GetEnvironmentAsItemSV::StaticType()), "环境变量(变量)|环境变量");
  EXPECT_EQ(desc(GetUnitAsUnitStringValueKey::StaticType()), "单位变量|单位 - 变量(变量索引)");
  EXPECT_EQ(desc(LocalVarPosition::StaticType()), "设置位置坐标|临时变量");

  GetUnitAsRealStringValueKey get;
  get.Unit = New<Given<UnitValue>>(nullptr);
  get.Key = GivenKey(Str("k"));
  // The text is put together from the texts of the child expressions, so the key shows as "given",
  // not as the k it would yield, and a unit expression yielding null still prints normally.
  EXPECT_EQ(get.ToString().str(), "获取单位(given)变量\"given\"");
  SetUnitBool set;
  set.Key = Str("k");
  set.Value = GivenOf<variable_rows::Bool>(false);
  // A fixed key prints its own text, and the Unit left unset prints as the triggering unit,
  // matching the fallback used when the action runs.
  EXPECT_EQ(set.ToString().str(), "单位(触发的单位)设置变量\"k\"=given");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
