// The parts of the zone test kit a mistake would break without any test
// noticing: hand-over order of the recording listener, the counting random
// source's records and replay, the scripted rules' call order and answer,
// and the test zone building real units through the installed factory.

#include <gtest/gtest.h>

#include <typeinfo>

#include "base/math/random.h"
#include "zone/formula/attack_source.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_player.h"

namespace CommonAI::Zone::testing {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using CommonLang::testing::RandomDraw;
using Instance::InstanceUnit;

// Carries a number so that a test can tell one queued event from another. The stream methods do
// nothing, so the number lives only in the object itself.
class NumberedEvent : public ZoneEvent {
 public:
  explicit NumberedEvent(int n) : number(n) {}
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
  int number;
};

// A second kind that shares only the base with NumberedEvent, which gives the filter by kind
// something to leave out.
class OtherEvent : public ZoneEvent {
 public:
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

TEST(ZoneTestKitTest, RecorderKeepsHandOverOrderAndFiltersByKind) {
  auto zone = New<TestZone>();
  zone->queueEvent(New<NumberedEvent>(1));
  zone->queueEvent(New<OtherEvent>());
  zone->queueEvent(New<NumberedEvent>(2));
  // One step has to be enough for all three queued events to reach the recorder.
  zone->Step();
  std::vector<NumberedEvent*> numbered = zone->Recorder().Of<NumberedEvent>();
  // A fatal check, because the indexing below would run past the end of a shorter vector.
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_EQ(numbered[0]->number, 1);
  EXPECT_EQ(numbered[1]->number, 2);
  // The zone's own events may come along; ours keep their order among them.
  std::vector<int> order;
  // Maps a NumberedEvent to its number and an OtherEvent to 0, and passes over other kinds, so the
  // queue above must read 1, 0, 2.
  for (const Ref<Event>& e : zone->Recorder().events) {
    if (auto* n = dynamic_cast<NumberedEvent*>(e.get())) order.push_back(n->number);
    if (dynamic_cast<OtherEvent*>(e.get()) != nullptr) order.push_back(0);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}

TEST(ZoneTestKitTest, AddUnitBuildsTheTemplatesKindThroughTheZone) {
  auto zone = New<TestZone>();
  InstanceUnit* guard = zone->AddUnit(UnitBuilder(3).HP(250), "g", 2, 5, 6);
  InstanceUnit* player = zone->AddUnit(UnitBuilder(4).Type(UnitInfo::UnitType::TYPE_PLAYER), "p", 1, 0, 0);
  ASSERT_NE(guard, nullptr);
  ASSERT_NE(player, nullptr);
  // typeid compares the exact dynamic type, so a class derived from InstanceGuard would fail here
  // where a dynamic_cast would accept it.
  EXPECT_EQ(typeid(*guard), typeid(Instance::InstanceGuard));
  EXPECT_EQ(typeid(*player), typeid(Instance::InstancePlayer));
  EXPECT_EQ(guard->CurrentHP(), 250);
  EXPECT_EQ(guard->Force(), 2);
  EXPECT_EQ(guard->X(), 5);
  EXPECT_EQ(guard->Y(), 6);
  // Finding the same pointer by ID shows that the unit was entered in the zone and not merely
  // constructed.
  EXPECT_EQ(zone->getUnit(guard->ID()), guard);
}

TEST(ZoneTestKitTest, FactoryScopeBuildsTheTestsKindAndHandsOutItsRandom) {
  // The scope and both of its hooks are set up before the zone is made, so that the zone gets its
  // random source and its units from this factory.
  KitFactoryScope scope;
  auto random = New<CountingRandom>(3);
  scope.factory->random = random;
  // The template below sets no type, and such a template gives a guard in the test above, so
  // getting a player shows that this hook built the unit.
  scope.factory->makeUnit = [](Instance::InstanceZone& zone, const Ref<UnitInfo>& info,
                               const CommonLang::Str& name, uint8_t force, int32_t level) {
    return InstanceUnit::Create<Instance::InstancePlayer>(zone, info, name, force, level);
  };
  auto zone = New<TestZone>();
  EXPECT_EQ(zone->RandomN(), random);
  InstanceUnit* u = zone->AddUnit(UnitBuilder(), "u", 1, 0, 0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(typeid(*u), typeid(Instance::InstancePlayer));
  EXPECT_EQ(scope.factory->unitsMade, 1);
}

TEST(ZoneTestKitTest, CountingRandomRecordsWhatTheSourceDrewAndReplaysIt) {
  // Both sources start from seed 11 and are called in step. A hidden extra draw in the counting
  // one would shift the later values and break the comparisons.
  CountingRandom counting(11);
  CommonLang::Random reference(11);
  EXPECT_EQ(counting.Next(), reference.Next());
  EXPECT_EQ(counting.Next(10), reference.Next(10));
  EXPECT_EQ(counting.Next(-5, 5), reference.Next(-5, 5));
  EXPECT_EQ(counting.NextDouble(), reference.NextDouble());
  EXPECT_EQ(counting.Calls(), (std::vector<RandomCall>{RandomCall::Raw(), RandomCall::Max(10),
                                                       RandomCall::Range(-5, 5), RandomCall::Double()}));

  // Replay is fed the recorded draws and no seed. The calls below repeat the same overloads and
  // bounds in the same order, and the replay's own record must then equal the first.
  Ref<CountingRandom> replay = CountingRandom::Replaying(counting.Draws());
  replay->Next();
  replay->Next(10);
  replay->Next(-5, 5);
  replay->NextDouble();
  EXPECT_EQ(replay->Draws(), counting.Draws());
}

TEST(ZoneTestKitTest, ScriptedFormulaRecordsHooksInOrderAndAnswersTheHit) {
  auto zone = New<TestZone>();
  InstanceUnit* a = zone->AddUnit(UnitBuilder(), "a", 1, 0, 0);
  InstanceUnit* b = zone->AddUnit(UnitBuilder(), "b", 2, 0, 0);
  Formula::AttackSource source;
  source.Attack = AttackOf(9);
  {
    // Lives in an inner block so that its destructor has run before the final check looks at the
    // installed formula.
    FormulaScope rules;
    // Differs from the attack of 9, so a result of -40 can come only from the script.
    rules.formula->hitAnswer = -40;
    Formula::IFormula& installed = TemplateManager::Formula();
    EXPECT_EQ(installed.OnHit(*a, source, *b), -40);
    installed.OnUnitDead(*b, a, &source);
    EXPECT_EQ(rules.formula->calls,
              (std::vector<FormulaCall>{{"OnHit", "a,b"}, {"OnUnitDead", "b,a"}}));
    // With no scripted answer, the hit falls back to the source's attack, here 9.
    rules.formula->hitAnswer.reset();
    EXPECT_EQ(installed.OnHit(*a, source, *b), 9);
  }
  // The engine's rules are back once the scope ends.
  EXPECT_EQ(dynamic_cast<ScriptedFormula*>(&TemplateManager::Formula()), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::testing
