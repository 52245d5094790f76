// Object expressions of event scripts: the unit, position, flag and item
// kinds. Each one's read (firing arguments, zone records, the bound unit,
// lookups by name, the editor flags with their class filter), the random
// picks with their draws, the offsets that move their source's own
// position, the polar arithmetic, and nothing for every missing input.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "zone/data/item_template.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_decoration.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/space/astar_manhattan.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/named_flags.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/i_editor_value_adapter.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using CommonLang::testing::RandomDraw;
using CommonLang::Vector::Vector2;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Zone::testing::KitFactoryScope;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using Log = std::vector<std::string>;
using Zone::testing::ValueAdapter;

using NamedFlagZone = Zone::testing::NamedFlags<TestZone>;

// Operands that log their evaluation: a stored position (the same object
// at every read, as a variable read gives), a unit and a real.
class StoredPosition : public PositionValue {
 public:
  // A null `pos` makes the operand stand for a missing source, and leaving out `log` turns logging
  // off for tests that check only the moved values.
  explicit StoredPosition(Ref<Vector2> pos, Log* log = nullptr) : mPos(std::move(pos)), mLog(log) {}
  Ref<Vector2> GetValue(IEditorValueAdapter&, const EventArguments&) override {
    if (mLog != nullptr) mLog->push_back("src");
    // Returns the same reference on each read, so a kind that changes its source in place leaves
    // the change visible to the test and to the next read.
    return mPos;
  }
  Str ToString() const override { return "stored"; }

 private:
  Ref<Vector2> mPos;
  // Not owned: the log is a local of the test and has to outlive the last read of this operand.
  Log* mLog;
};

// Logs "unit" before it answers, even when it holds no unit, so a test can tell that the unit was
// asked for and then found missing.
class LoggedUnit : public UnitValue {
 public:
  LoggedUnit(InstanceUnit* unit, Log& log) : mUnit(unit), mLog(log) {}
  Ref<InstanceUnit> GetValue(IEditorValueAdapter&, const EventArguments&) override {
    mLog.push_back("unit");
    // The null check comes first so that a missing unit becomes an empty reference without `RefOf`
    // being called on null.
    return mUnit != nullptr ? CommonLang::RefOf(mUnit) : nullptr;
  }
  Str ToString() const override { return "unit"; }

 private:
  // A plain pointer that keeps nothing alive; the unit has to stay in its zone while the operand
  // is in use.
  InstanceUnit* mUnit;
  Log& mLog;
};

// Logs its own name at each read, so the order of names in the shared log is the order in which a
// kind evaluated its operands.
class LoggedReal : public RealValue {
 public:
  LoggedReal(const char* name, float value, Log& log) : mName(name), mValue(value), mLog(log) {}
  float GetValue(IEditorValueAdapter&, const EventArguments&) override {
    mLog.push_back(mName);
    return mValue;
  }
  Str ToString() const override { return mName; }

 private:
  // The pointer is kept, not the text, so pass a string literal or something that lives as long as
  // the operand.
  const char* mName;
  float mValue;
  Log& mLog;
};

// cos/sin of the f32 angle in double, times the radius, rounded to f32.
float StepX(float radians, float radius) {
  // The tests compare the result with exact equality. Taking the cosine or multiplying in f32
  // instead could change the last bit and fail them.
  return static_cast<float>(std::cos(static_cast<double>(radians)) * static_cast<double>(radius));
}
float StepY(float radians, float radius) {
  return static_cast<float>(std::sin(static_cast<double>(radians)) * static_cast<double>(radius));
}

// Gives each test a fresh zone and an adapter that reads from it. The adapter starts out detached,
// so a test calls `Bind` before `Value`; units, flags and the random source can be set up before
// or after that, but before the read that depends on them.
class ObjectValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { zone = New<NamedFlagZone>(); }
  void TearDown() override {
    zone->flags.clear();
    zone->Dispose();
  }

  // Adds a 100 HP unit, by default of force 1 at (10, 10) with facing 0. The result is a plain
  // pointer, so a test that needs the unit after its removal takes its own reference first.
  InstanceUnit* Add(const char* name, uint8_t force = 1, float x = 10, float y = 10,
                    float direction = 0) {
    return zone->AddUnit(UnitBuilder(1).HP(100), Str(name), force, 1, x, y, direction);
  }
  // The item is built for the zone but is not put into any record or list here; a test that wants
  // it found has to store it itself.
  Ref<InstanceItem> Item(const char* name) {
    return New<InstanceItem>(*zone, New<ItemTemplate>(), Str(name), 1, nullptr);
  }
  // Without a second argument the kind sees empty arguments, which is the case outside a firing.
  // The fixture's `args` are not picked up by themselves and have to be passed.
  template <class V>
  auto Value(V& kind, const EventArguments& a = EventArguments()) {
    return kind.GetValue(adapter, a);
  }

  // The script is bound to `unit` (null: a scene script) in `zone`.
  void Bind(InstanceUnit* unit = nullptr) {
    // Can be called again within a test to change the bound unit; the next read then sees the new
    // one.
    adapter.zone = zone.get();
    adapter.unit = unit;
  }

  // Declared before `zone` so that it is constructed first and destroyed last, and the zone lives
  // entirely inside the scope. Keep this order.
  KitFactoryScope scope;
  Ref<NamedFlagZone> zone;
  ValueAdapter adapter{nullptr};
  EventArguments args;
};

// --- Reads ---

TEST_F(ObjectValuesTest, EachUnitRecordKindReadsItsOwnZoneRecord) {
  Bind();
  using Setter = void (InstanceZone::*)(Ref<InstanceUnit>);
  // A pointer to the setter in each table row lets one loop drive all the records. The signature
  // also fixes which overload is taken if a name has several.
  struct Case {
    Ref<UnitValue> kind;
    Setter set;
  };
  const std::vector<Case> cases = {
      {New<UnitValue::LastAdded>(), &InstanceZone::LastAddedUnit},
      {New<UnitValue::LastActivated>(), &InstanceZone::LastActivatedUnit},
      {New<UnitValue::LastRebirth>(), &InstanceZone::LastRebirthUnit},
      {New<UnitValue::LastAttack>(), &InstanceZone::LastAttackUnit},
      {New<UnitValue::LastHitted>(), &InstanceZone::LastHittedUnit},
      {New<UnitValue::LastKilled>(), &InstanceZone::LastKilledUnit},
      {New<UnitValue::LastPickingItemUnit>(), &InstanceZone::LastPickingItemUnit},
      {New<UnitValue::LastPickableUnit>(), &InstanceZone::LastPickableUnit},
      {New<UnitValue::LastLaunchSkillUnit>(), &InstanceZone::LastLaunchSkillUnit},
  };
  // Never set: nothing.
  for (const Case& c : cases) EXPECT_EQ(Value(*c.kind), nullptr) << c.kind->ToString().str();
  // Added after the checks for unset records, so that adding a unit can't influence them.
  const Ref<InstanceUnit> u = CommonLang::RefOf(Add("u"));
  for (size_t i = 0; i < cases.size(); ++i) {
    // Clears all the records, including whatever the previous round or `Add` left behind, so a
    // non-null read below can come only from the one setter called next.
    for (const Case& c : cases) ((*zone).*c.set)(nullptr);
    ((*zone).*cases[i].set)(u);
    // Reads all nine kinds after each single set. With the `LastAttack` record set, for example,
    // `LastHitted` has to give null, so two kinds that share a record or have theirs swapped would
    // fail.
    for (size_t j = 0; j < cases.size(); ++j)
      EXPECT_EQ(Value(*cases[j].kind), j == i ? u : nullptr)
          << "set " << cases[i].kind->ToString().str() << ", read "
          << cases[j].kind->ToString().str();
  }
}

TEST_F(ObjectValuesTest, LastKilledKeepsItsUnitAfterTheUnitLeftTheZone) {
  Bind();
  InstanceUnit* u = Add("u");
  // This reference keeps the object alive through the removal, so the comparison at the end is
  // with a live object and not with a dangling pointer.
  const Ref<InstanceUnit> held = CommonLang::RefOf(u);
  zone->LastKilledUnit(held);
  ASSERT_TRUE(zone->RemoveObject(*u));
  // Confirms that the unit is really gone from the zone; otherwise the read below would say
  // nothing about records outliving membership.
  ASSERT_EQ(zone->AllUnitsCount(), 0);
  UnitValue::LastKilled kind;
  EXPECT_EQ(Value(kind), held);
}

TEST_F(ObjectValuesTest, EachItemRecordKindReadsItsOwnZoneRecord) {
  Bind();
  using Setter = void (InstanceZone::*)(Ref<InstanceItem>);
  struct Case {
    Ref<ItemValue> kind;
    Setter set;
  };
  // The same scheme as for the units: each row pairs a kind with the setter of the record it
  // should read.
  const std::vector<Case> cases = {
      {New<ItemValue::LastCreated>(), &InstanceZone::LastCreatedInstanceItem},
      {New<ItemValue::LastGotInstance>(), &InstanceZone::LastUnitGotInstanceItem},
      {New<ItemValue::LastPickingInstance>(), &InstanceZone::LastPickingItem},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(*c.kind), nullptr);
  const Ref<InstanceItem> item = Item("chest");
  for (size_t i = 0; i < cases.size(); ++i) {
    // Reset before each set, so that the item from the previous round can't pass for a correct
    // read.
    for (const Case& c : cases) ((*zone).*c.set)(nullptr);
    ((*zone).*cases[i].set)(item);
    for (size_t j = 0; j < cases.size(); ++j)
      EXPECT_EQ(Value(*cases[j].kind), j == i ? item : nullptr) << i << " " << j;
  }
}

TEST_F(ObjectValuesTest, ArgumentKindsReadTheTriggeringOrTheIteratingObject) {
  Bind();
  const Ref<InstanceUnit> trig = CommonLang::RefOf(Add("t"));
  const Ref<InstanceUnit> iter = CommonLang::RefOf(Add("i"));
  // Two different items, as with the two units above, so a kind that reads the wrong argument
  // returns a wrong object and not a lucky match.
  const Ref<InstanceItem> trigItem = Item("a"), iterItem = Item("b");
  args.TriggingUnit = trig;
  args.IteratingUnit = iter;
  args.TriggingItem = trigItem;
  args.IteratingItem = iterItem;
  UnitValue::Trigging trigging;
  // `PickedUnit` and `PickingIteratingUnit` are separate kinds over the same argument; both are
  // expected to give `IteratingUnit`.
  UnitValue::PickedUnit picked;
  UnitValue::PickingIteratingUnit picking;
  ItemValue::Trigging triggingItem;
  ItemValue::PickingIteratingItem pickingItem;
  EXPECT_EQ(Value(trigging, args), trig);
  EXPECT_EQ(Value(picked, args), iter);
  EXPECT_EQ(Value(picking, args), iter);
  EXPECT_EQ(Value(triggingItem, args), trigItem);
  EXPECT_EQ(Value(pickingItem, args), iterItem);
  // Outside a firing or a loop: nothing.
  for (UnitValue* k : std::vector<UnitValue*>{&trigging, &picked, &picking})
    EXPECT_EQ(Value(*k), nullptr);
  // The arguments are left out here although `args` is still filled, which shows that the item
  // comes from the call and is not remembered from the earlier read.
  EXPECT_EQ(Value(pickingItem), nullptr);
}

TEST_F(ObjectValuesTest, TriggingFlagKindsKeepOnlyTheirOwnFlagClass) {
  Bind();
  const Ref<InstanceFlag> region = zone->Place<Instance::ZoneRegion, RegionData>("r", 0, 0);
  const Ref<InstanceFlag> deco = zone->Place<Instance::ZoneDecoration, DecorationData>("d", 0, 0);
  const Ref<InstanceFlag> area = zone->Place<Instance::ZoneArea, AreaData>("a", 0, 0);
  const Ref<InstanceFlag> point = zone->Place<Instance::ZoneWayPoint, PointData>("p", 0, 0);
  FlagValue::TriggingRegion tRegion;
  FlagValue::TriggingDecoration tDeco;
  FlagValue::TriggingArea tArea;
  std::vector<FlagValue*> kinds{&tRegion, &tDeco, &tArea};
  // The first three flags stand in the same order as `kinds`, so index k matches index f just for
  // a kind's own class. The way point at index 3 has no partner and has to give null from all
  // three.
  const std::vector<Ref<InstanceFlag>> flags{region, deco, area, point};
  for (size_t f = 0; f < flags.size(); ++f) {
    // One flag is offered to all the kinds in turn. With the decoration (f = 1), `tDeco` returns
    // it while `tRegion` and `tArea` give null.
    args.TriggingFlag = flags[f];
    for (size_t k = 0; k < kinds.size(); ++k)
      EXPECT_EQ(Value(*kinds[k], args), k == f ? flags[f] : nullptr) << f << " " << k;
  }
}

TEST_F(ObjectValuesTest, UnitAPIIsTheBoundUnitAndNothingForASceneScript) {
  InstanceUnit* u = Add("u");
  UnitValue::UnitAPI kind;
  // The same kind object is read under both bindings, so the differing results come from the
  // adapter and not from state kept in the kind.
  Bind(u);
  EXPECT_EQ(Value(kind).get(), u);
  Bind(nullptr);
  EXPECT_EQ(Value(kind), nullptr);
}

// --- Lookups by name ---

TEST_F(ObjectValuesTest, NamedUnitsAreTheFirstExactMatchAndAnEmptyNameFindsNothing) {
  Bind();
  Add("");
  // Two units are named "Boss" and this one is added first, so it is the one expected. The
  // lower-case "boss" added below has to stay unmatched.
  InstanceUnit* first = Add("Boss");
  Add("Boss");
  Add("boss");
  UnitValue::Editor editor;
  UnitValue::NamedUnit named;
  struct Case {
    Str name;
    InstanceUnit* expected;
  };
  // "BOSS" differs from the existing names only in case and has to find nothing, which pins the
  // lookup as case-sensitive.
  for (const Case& c :
       {Case{"Boss", first}, Case{"BOSS", nullptr}, Case{"", nullptr}, Case{Str(), nullptr}}) {
    editor.EditorName = c.name;
    // `NamedUnit` takes its name from a string expression while `Editor` holds it as a plain
    // field; both get the same text and have to agree.
    named.Name = New<StringValue::VALUE>(c.name);
    EXPECT_EQ(Value(editor).get(), c.expected) << c.name.str();
    EXPECT_EQ(Value(named).get(), c.expected) << c.name.str();
  }
}

TEST_F(ObjectValuesTest, NamedItemFindsNothingInAZoneThatKeepsNoItemList) {
  Bind();
  // The item exists under the very name looked up and is held for the whole test, so the null
  // result is not due to a missing item.
  const Ref<InstanceItem> item = Item("chest");
  ItemValue::NamedItem kind;
  kind.Name = New<StringValue::VALUE>(Str("chest"));
  EXPECT_EQ(Value(kind), nullptr);
}

TEST_F(ObjectValuesTest, EditorFlagKindsKeepTheRegisteredFlagOnlyWhenItIsOfTheirClass) {
  Bind();
  const std::vector<Ref<InstanceFlag>> flags{
      zone->Place<Instance::ZoneRegion, RegionData>("R", 1, 2),
      zone->Place<Instance::ZoneWayPoint, PointData>("P", 3, 4),
      zone->Place<Instance::ZoneDecoration, DecorationData>("D", 5, 6),
      zone->Place<Instance::ZoneArea, AreaData>("A", 7, 8)};
  FlagValue::EditorRegion region;
  FlagValue::EditorPoint point;
  FlagValue::EditorDecoration deco;
  FlagValue::EditorArea area;
  // Pointers to the name fields, so that one loop can give all four kinds the same name.
  const std::vector<Str*> names{&region.EditorName, &point.EditorName, &deco.EditorName,
                                &area.EditorName};
  const std::vector<FlagValue*> kinds{&region, &point, &deco, &area};
  for (size_t f = 0; f < flags.size(); ++f) {
    // All the kinds look up the same registered flag, and the class alone decides who keeps it.
    // With "P", `point` returns the way point and the other three give null, although the name was
    // found.
    for (Str* name : names) *name = flags[f]->Name();
    for (size_t k = 0; k < kinds.size(); ++k)
      EXPECT_EQ(Value(*kinds[k]), k == f ? flags[f] : nullptr) << kinds[k]->ToString().str();
  }
  // With an unregistered name even a kind of the right class gives null.
  for (Str* name : names) *name = "missing";
  for (FlagValue* k : kinds) EXPECT_EQ(Value(*k), nullptr);
}

TEST_F(ObjectValuesTest, TheEngineZoneRegistersNoEditorFlags) {
  // A plain `TestZone`, without the named flags of the fixture's zone, and with an adapter of its
  // own so that the fixture's zone plays no part.
  auto plain = New<TestZone>();
  ValueAdapter a(plain.get());
  auto data = New<RegionData>();
  data->Name = "R";
  // A region called "R" does exist in this zone, so the null results below show that existing is
  // not enough for a lookup by editor name.
  const auto region = New<Instance::ZoneRegion>(*plain, *data);
  FlagValue::EditorRegion byRegion;
  FlagValue::EditorPoint byPoint;
  FlagValue::EditorDecoration byDeco;
  FlagValue::EditorArea byArea;
  byRegion.EditorName = byPoint.EditorName = byDeco.EditorName = byArea.EditorName = "R";
  for (FlagValue* kind : std::vector<FlagValue*>{&byRegion, &byPoint, &byDeco, &byArea})
    EXPECT_EQ(kind->GetValue(a, args), nullptr) << kind->ToString().str();
  // `TearDown` disposes of the fixture's zone alone, so this one is disposed of here.
  plain->Dispose();
}

// --- Random units ---

TEST_F(ObjectValuesTest, RandomUnitDrawsOnceAmongAllUnitsAndNotAtAllInAnEmptyZone) {
  // Each pair is an expected call and its scripted answer. With one unit the draw is Max(1) and
  // index 0 gives `a`; with three it is Max(3) and index 2 gives `c`, the last one added.
  auto random = CountingRandom::Replaying({{RandomCall::Max(1), 0}, {RandomCall::Max(3), 2}});
  zone->UseRandom(random);
  Bind();
  UnitValue::RandomUnit kind;
  EXPECT_EQ(Value(kind), nullptr);
  // An empty zone has to return before drawing. An extra draw would shift the sequence for
  // everything that uses the zone's random source afterwards.
  EXPECT_EQ(random->Count(), 0u);
  InstanceUnit* a = Add("a");
  EXPECT_EQ(Value(kind).get(), a);
  // The units have different forces, so the bound of 3 in the next draw shows that this kind
  // doesn't filter by force.
  Add("b", 2);
  InstanceUnit* c = Add("c", 3);
  EXPECT_EQ(Value(kind).get(), c);
  // A single candidate still costs one draw, and adding units costs none.
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Max(1), RandomCall::Max(3)}));
}

TEST_F(ObjectValuesTest, RandomForceUnitDrawsAmongThatForceOnlyAndNothingOutsideTheForceRange) {
  // Force 1 has two members, `a` and `c`, so the bound is 2 and index 1 gives `c`. Picking index 1
  // among all three units would give `b` instead.
  auto random = CountingRandom::Replaying({{RandomCall::Max(2), 1}});
  zone->UseRandom(random);
  Bind();
  Add("a", 1);
  Add("b", 2);
  InstanceUnit* c = Add("c", 1);
  UnitValue::RandomForceUnit kind;
  kind.Force = New<IntegerValue::VALUE>(1);
  EXPECT_EQ(Value(kind).get(), c);
  // 257 would be force 1 in a byte; it matches no unit, without a draw.
  for (int32_t force : {257, -255, 0, 3}) {
    // -255 also wraps to 1 in a byte (-255 + 256), so it tests the same narrowing from below; 0
    // and 3 are ordinary forces without units here.
    kind.Force = New<IntegerValue::VALUE>(force);
    EXPECT_EQ(Value(kind), nullptr) << force;
  }
  // Still just the draw of the first read: a force without units returns before the random source
  // is touched.
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Max(2)}));
}

// --- Positions ---

TEST_F(ObjectValuesTest, PositionsOfAUnitAndOfAFlagAreNewPoints) {
  InstanceUnit* u = Add("u", 1, 3, 4);
  Bind(u);
  args.TriggingUnit = CommonLang::RefOf(u);
  PositionValue::PositionOfUnit ofUnit;
  EXPECT_EQ(Value(ofUnit, args), nullptr) << "the default names no unit";
  ofUnit.Unit = New<UnitValue::Trigging>();
  const Ref<Vector2> p = Value(ofUnit, args);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 3.0f);
  EXPECT_EQ(p->y, 4.0f);
  // A second read gives another object. `p` still holds the first point, so the new one can't have
  // reused its address.
  EXPECT_NE(Value(ofUnit, args), p);

  zone->Place<Instance::ZoneWayPoint, PointData>("P", 7, 8);
  PositionValue::CenterOfFlag center;
  EXPECT_EQ(Value(center), nullptr) << "the default way point has no name";
  // The cast relies on `Flag` holding an `EditorPoint` by default; if that default changes, this
  // line has to change with it.
  static_cast<FlagValue::EditorPoint&>(*center.Flag).EditorName = "P";
  const Ref<Vector2> c = Value(center);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->x, 7.0f);
  EXPECT_EQ(c->y, 8.0f);
}

TEST_F(ObjectValuesTest, RandomPointInFlagDrawsFromTheZoneSourceAsTheFlagDoes) {
  // The seed matters only in that `same` below uses it too.
  auto random = New<CountingRandom>(11);
  zone->UseRandom(random);
  Bind();
  const auto region = zone->Place<Instance::ZoneRegion, RegionData>(
      "R", 50, 60, [](RegionData& d) { d.W = 20, d.H = 10; });
  PositionValue::RandomPointInFlag kind;
  EXPECT_EQ(Value(kind), nullptr);
  // An unnamed region means no flag, and then nothing may be drawn.
  EXPECT_EQ(random->Count(), 0u);
  static_cast<FlagValue::EditorRegion&>(*kind.Flag).EditorName = "R";
  const Ref<Vector2> p = Value(kind);
  ASSERT_NE(p, nullptr);
  CountingRandom same(11);
  // The expected point comes from asking the flag directly with an equally seeded source, so the
  // test doesn't depend on how a region spreads its points.
  const CommonLang::TVector2 expected = region->getRandomPos(same);
  EXPECT_EQ(p->x, expected.x);
  EXPECT_EQ(p->y, expected.y);
  EXPECT_EQ(random->Calls(), same.Calls());
  // Without this the comparison of calls would also hold if neither side had drawn at all.
  EXPECT_GT(random->Count(), 0u);
}

TEST_F(ObjectValuesTest, OffsetsMoveTheStoredSourcePositionItself) {
  Bind();
  auto stored = New<Vector2>(5.0f, 5.0f);
  PositionValue::PointWithOffset kind;
  kind.SrcPosition = New<StoredPosition>(stored);
  kind.OffsetX = 1.0f;
  // Expects the source object itself back, not a copy, and the repeat below moves it again.
  EXPECT_EQ(Value(kind), stored);
  EXPECT_EQ(Value(kind), stored);
  // Two reads with an offset of 1 add up: 5 + 1 + 1 = 7. `OffsetY` was left at its default and y
  // stays at 5.
  EXPECT_EQ(stored->x, 7.0f);
  EXPECT_EQ(stored->y, 5.0f);

  PositionValue::PointWithOffsetVar var;
  var.SrcPosition = New<StoredPosition>(stored);
  var.OffsetX = New<RealValue::VALUE>(-0.5f);
  var.OffsetY = New<RealValue::VALUE>(0.25f);
  EXPECT_EQ(Value(var), stored);
  // Continues from the moved point: 7 - 0.5 = 6.5 and 5 + 0.25 = 5.25. These values are exact in
  // binary, so plain equality holds.
  EXPECT_EQ(stored->x, 6.5f);
  EXPECT_EQ(stored->y, 5.25f);
}

TEST_F(ObjectValuesTest, PolarOffsetsFollowTheAngleInDegreesAndMoveTheSource) {
  Bind();
  PositionValue::PointWithPolarOffset kind;
  kind.Radius = 1.0f;
  kind.Angle = 90.0f;
  const Ref<Vector2> up = Value(kind);
  ASSERT_NE(up, nullptr);
  // A tolerance is needed because 90 degrees in radians is rounded, so the cosine comes out close
  // to zero but not exactly zero.
  EXPECT_NEAR(up->x, 0.0f, 1e-4);
  EXPECT_NEAR(up->y, 1.0f, 1e-4);
  // No source is set in this part, and the exact (1, 0) expected below shows that the default
  // source is the origin again at this read, not the point moved by the previous one.
  kind.Angle = 0.0f;
  const Ref<Vector2> right = Value(kind);
  EXPECT_EQ(right->x, 1.0f);
  EXPECT_EQ(right->y, 0.0f);

  // Each step is rounded to f32 on its own before it is added.
  auto stored = New<Vector2>(1.0f, 2.0f);
  PositionValue::PointWithPolarOffsetVar var;
  var.SrcPosition = New<StoredPosition>(stored);
  var.Radius = New<RealValue::VALUE>(3.0f);
  var.Angle = New<RealValue::VALUE>(30.0f);
  EXPECT_EQ(Value(var), stored);
  // The conversion from degrees is done in f32 before the sine and cosine, and the expected values
  // have to repeat that to match exactly. The point ends near (3.598, 3.5).
  const float radians = 30.0f * 0.017453292f;
  EXPECT_EQ(stored->x, 1.0f + StepX(radians, 3.0f));
  EXPECT_EQ(stored->y, 2.0f + StepY(radians, 3.0f));
}

TEST_F(ObjectValuesTest, PolarOffsetOfAUnitTurnsWithTheUnitsFacing) {
  // About a quarter turn in radians, so straight ahead is along +y and a distance of 2 leads from
  // (10, 10) to (10, 12).
  const float facing = 1.5707964f;
  InstanceUnit* u = Add("u", 1, 10, 10, facing);
  Bind(u);
  args.TriggingUnit = CommonLang::RefOf(u);
  PositionValue::PointWithPolarOfUnit ahead;
  ahead.Radius = 2.0f;
  const Ref<Vector2> p = Value(ahead, args);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->x, 10.0f, 1e-4);
  EXPECT_NEAR(p->y, 12.0f, 1e-4);
  EXPECT_EQ(u->X(), 10.0f) << "the unit does not move";

  PositionValue::PointWithPolarOfUnitVar var;
  var.Radius = New<RealValue::VALUE>(4.0f);
  var.Angle = New<RealValue::VALUE>(-45.0f);
  const Ref<Vector2> q = Value(var, args);
  ASSERT_NE(q, nullptr);
  // The angle is converted first and the facing, already in radians, is added after it. -45
  // degrees plus a quarter turn gives 45 degrees, so both coordinates end near 12.83.
  const float radians = -45.0f * 0.017453292f + facing;
  EXPECT_EQ(q->x, 10.0f + StepX(radians, 4.0f));
  EXPECT_EQ(q->y, 10.0f + StepY(radians, 4.0f));
  EXPECT_EQ(Value(var), nullptr) << "no triggering unit";
}

TEST_F(ObjectValuesTest, OffsetOperandsAreReadInTheirStatedOrderAndNotWithoutASource) {
  InstanceUnit* u = Add("u");
  Bind(u);
  Log log;
  auto src = New<Vector2>(0.0f, 0.0f);
  PositionValue::PointWithOffsetVar offset;
  offset.SrcPosition = New<StoredPosition>(src, &log);
  offset.OffsetX = New<LoggedReal>("x", 1.0f, log);
  offset.OffsetY = New<LoggedReal>("y", 1.0f, log);
  PositionValue::PointWithPolarOffsetVar polar;
  polar.SrcPosition = New<StoredPosition>(src, &log);
  polar.Radius = New<LoggedReal>("radius", 1.0f, log);
  polar.Angle = New<LoggedReal>("angle", 0.0f, log);
  PositionValue::PointWithPolarOfUnitVar ofUnit;
  ofUnit.SrcUnit = New<LoggedUnit>(u, log);
  ofUnit.Radius = New<LoggedReal>("radius", 1.0f, log);
  ofUnit.Angle = New<LoggedReal>("angle", 0.0f, log);
  // The returned points are ignored here; the three reads serve to fill the log.
  Value(offset);
  Value(polar);
  Value(ofUnit);
  // The source comes first in each group. Both polar kinds read the angle before the radius,
  // although the fields above are filled the other way round; this order would show in a script
  // whose operands draw random numbers.
  EXPECT_EQ(log, (Log{"src", "x", "y", "src", "angle", "radius", "unit", "angle", "radius"}));

  log.clear();
  offset.SrcPosition = New<StoredPosition>(nullptr, &log);
  polar.SrcPosition = New<StoredPosition>(nullptr, &log);
  ofUnit.SrcUnit = New<LoggedUnit>(nullptr, log);
  EXPECT_EQ(Value(offset), nullptr);
  EXPECT_EQ(Value(polar), nullptr);
  EXPECT_EQ(Value(ofUnit), nullptr);
  // One entry per kind: a missing source ends the evaluation before the other operands are read,
  // so none of their side effects happen.
  EXPECT_EQ(log, (Log{"src", "src", "unit"}));
}

TEST_F(ObjectValuesTest, RandomMoveableInRangeDrawsTheStartCellAndGivesTheFirstOpenCellCentre) {
  auto random = CountingRandom::Replaying({{RandomCall::Max(7), 0}, {RandomCall::Max(7), 0}});
  zone->UseRandom(random);
  Bind();
  PositionValue::RandomMoveableInRange kind;
  kind.SrcPosition = New<PositionValue::VALUE>(50.0f, 50.0f);
  EXPECT_EQ(Value(kind), nullptr) << "no terrain";
  // Without terrain there are no cells to choose from, and the scripted draws have to be left for
  // the read below.
  EXPECT_EQ(random->Count(), 0u);

  // Cells 2..8 on both axes around (50, 50) with radius 20; (2, 2) blocked.
  zone->OpenTerrain(10, 10, 10, {{2, 2}});
  const Ref<Vector2> p = Value(kind);
  ASSERT_NE(p, nullptr);
  // The range 2..8 has seven cells per axis, hence two draws of Max(7). Both answer 0, so the
  // search starts at (2, 2), finds it blocked and takes its neighbour in x, (3, 2).
  const auto* cell = zone->PathFinder()->GetMapNode(3, 2);
  EXPECT_EQ(p->x, cell->PosX());
  EXPECT_EQ(p->y, cell->PosY());
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Max(7), RandomCall::Max(7)}));
}

TEST_F(ObjectValuesTest, RandomMoveableInRangeFindsNothingWhenEveryCellIsBlocked) {
  auto random = New<CountingRandom>();
  zone->UseRandom(random);
  Bind();
  // All four cells of the 2 by 2 map are blocked, so the search has to end by itself with nothing
  // found.
  zone->OpenTerrain(2, 2, 10, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
  PositionValue::RandomMoveableInRange kind;
  kind.SrcPosition = New<PositionValue::VALUE>(10.0f, 10.0f);
  kind.Radius = New<RealValue::VALUE>(5.0f);
  EXPECT_EQ(Value(kind), nullptr);
  // The start cell is drawn once per axis and not drawn again when the search fails.
  EXPECT_EQ(random->Count(), 2u);
}

// --- Areas ---

TEST_F(ObjectValuesTest, AreaKindsGiveNothingWithoutAreaOrTerrain) {
  InstanceUnit* u = Add("u");
  Bind(u);
  args.TriggingUnit = CommonLang::RefOf(u);
  FlagValue::UnitCurrentArea ofUnit;
  FlagValue::PositionArea ofPos;
  EXPECT_EQ(Value(ofUnit, args), nullptr);
  // Read without arguments, so here the unit itself is missing, not just its area.
  EXPECT_EQ(Value(ofUnit), nullptr);
  EXPECT_EQ(Value(ofPos), nullptr);
  zone->OpenTerrain(4, 4);
  EXPECT_EQ(Value(ofPos), nullptr) << "no area bound to the cell";
  // With terrain now present, the missing position is the one input that has changed since the
  // previous read.
  ofPos.Pos = New<StoredPosition>(nullptr);
  EXPECT_EQ(Value(ofPos), nullptr);
}

// --- Missing inputs ---

TEST_F(ObjectValuesTest, EveryDependentKindGivesNothingForAMissingInput) {
  Bind();
  // Builds a new operand at each call that evaluates to null. That differs from a null field,
  // which is an error.
  auto none = [] { return New<StoredPosition>(nullptr); };
  auto offset = New<PositionValue::PointWithOffset>();
  offset->SrcPosition = none();
  auto offsetVar = New<PositionValue::PointWithOffsetVar>();
  offsetVar->SrcPosition = none();
  auto polar = New<PositionValue::PointWithPolarOffset>();
  polar->SrcPosition = none();
  auto polarVar = New<PositionValue::PointWithPolarOffsetVar>();
  polarVar->SrcPosition = none();
  auto moveable = New<PositionValue::RandomMoveableInRange>();
  moveable->SrcPosition = none();
  // The first five are left at their defaults: they name no unit or flag, or look for a triggering
  // unit that the empty arguments lack. The others get an explicitly missing source.
  const std::vector<Ref<PositionValue>> positions{New<PositionValue::PositionOfUnit>(),
                                                  New<PositionValue::CenterOfFlag>(),
                                                  New<PositionValue::RandomPointInFlag>(),
                                                  New<PositionValue::PointWithPolarOfUnit>(),
                                                  New<PositionValue::PointWithPolarOfUnitVar>(),
                                                  offset,
                                                  offsetVar,
                                                  polar,
                                                  polarVar,
                                                  moveable};
  for (const auto& k : positions) EXPECT_EQ(Value(*k), nullptr) << k->ToString().str();
  const std::vector<Ref<FlagValue>> flags{New<FlagValue::NA>(), New<FlagValue::UnitCurrentArea>(),
                                          New<FlagValue::PositionArea>()};
  for (const auto& k : flags) EXPECT_EQ(Value(*k), nullptr) << k->ToString().str();
  EXPECT_EQ(Value(*New<UnitValue::NA>()), nullptr);
  EXPECT_EQ(Value(*New<ItemValue::NA>()), nullptr);
  EXPECT_EQ(Value(*New<UnitValue::NamedUnit>()), nullptr);
}

TEST_F(ObjectValuesTest, AnEmptyExpressionFieldIsAScriptError) {
  Bind();
  PositionValue::PointWithOffsetVar offset;
  offset.OffsetX = nullptr;
  // The field holds no expression at all, which throws, while an expression that evaluates to null
  // makes the kind return null.
  EXPECT_THROW(Value(offset), EventScriptException);
  UnitValue::RandomForceUnit force;
  force.Force = nullptr;
  // The zone has no units here, yet the error is still raised rather than hidden behind an empty
  // result.
  EXPECT_THROW(Value(force), EventScriptException);
  FlagValue::PositionArea area;
  area.Pos = nullptr;
  // This zone has no terrain, which would give null for a usable position; the null field has to
  // raise its error all the same.
  EXPECT_THROW(Value(area), EventScriptException);
}

TEST_F(ObjectValuesTest, KindsEvaluateWithoutAZone) {
  // An adapter with neither zone nor unit: a kind has to check for the zone before using it and
  // give null, not fail.
  ValueAdapter detached(nullptr);
  const EventArguments none;
  EXPECT_EQ(UnitValue::RandomUnit().GetValue(detached, none), nullptr);
  EXPECT_EQ(UnitValue::LastKilled().GetValue(detached, none), nullptr);
  EXPECT_EQ(FlagValue::EditorArea().GetValue(detached, none), nullptr);
  EXPECT_EQ(PositionValue::RandomMoveableInRange().GetValue(detached, none), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
