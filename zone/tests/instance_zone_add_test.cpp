// Adding and removing zone objects, the unit callbacks and the context
// registers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "base/math/random.h"
#include "base/math/vector2.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/formula/simple_formula.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/instance_building.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_summon.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Logs the rule hooks the zone calls and picks `pick` as a custom target.
class RecordingFormula : public Formula::SimpleFormula {
 public:
  // Not owned. While null, the two hooks below write nothing, so a test that needs no log can
  // leave it unset.
  std::vector<std::string>* log = nullptr;
  InstanceUnit* pick = nullptr;
  bool byScenePos = false;

  // With the killer's money at that point.
  void OnUnitDead(InstanceUnit&, InstanceUnit* killer, Formula::AttackSource*) override {
    // The killer is dereferenced without a null check. That relies on the zone naming the dead
    // unit itself as killer when there was no attacker.
    if (log != nullptr) log->push_back("formula dead, money " + std::to_string(killer->CurrentMoney()));
  }
  void OnUnitRemoved(InstanceUnit&) override {
    if (log != nullptr) log->push_back("formula removed");
  }
  bool IsTargetByScenePosByTargetProperties(ITargetProperties*) override { return byScenePos; }
  InstanceUnit* TryGetTargetForTargetProperties(InstanceUnit&, ITargetProperties*,
                                                ModeSelectTargetEnum mode) override {
    // Checked on each call, so a zone that asks in another mode fails the running test, whatever
    // that test is about.
    EXPECT_EQ(mode, ModeSelectTargetEnum::ModeSpell);
    return pick;
  }
};

// Builds units with `make` (null: the zone chooses) and counts the calls.
// Zones made while it is installed use its formula.
class TestUnitFactory : public SimpleInstanceZoneFactory {
 public:
  // Receives just the zone and the unit info. The name, force and level given to AddUnit are
  // dropped by CreateUnit below, so a lambda must choose its own.
  std::function<Ref<InstanceUnit>(InstanceZone&, const Ref<UnitInfo>&)> make;
  int32_t calls = 0;
  // Held here so that a test can set log, pick or byScenePos after its zone exists; the zone reads
  // the same object through Formula().
  Ref<RecordingFormula> formula = New<RecordingFormula>();

  Formula::IFormula& Formula() override { return *formula; }

  Ref<InstanceUnit> CreateUnit(InstanceZone& zone, const Ref<UnitInfo>& info, const Str&, uint8_t,
                               int32_t) override {
    // Counted before the build, so a call that returns null counts too. A count that stays put
    // proves the zone never got as far as the factory.
    ++calls;
    return make ? make(zone, info) : nullptr;
  }
};

// Installs a TestUnitFactory for the test and puts the engine's back.
class FactoryScope {
 public:
  // The factory is installed globally, so the scope must be declared before the zone that should
  // use it. Locals are destroyed in reverse order, which means such a zone is gone before the
  // destructor swaps the factory back.
  FactoryScope() : factory(InstanceZoneFactory::Create<TestUnitFactory>()) {
    TemplateManager::setFactory(factory);
  }
  ~FactoryScope() {
    TemplateManager::setFactory(InstanceZoneFactory::Create<SimpleInstanceZoneFactory>());
  }
  Ref<TestUnitFactory> factory;
};

Ref<UnitInfo> MakeUnitInfo(UnitInfo::UnitType type = UnitInfo::UnitType::TYPE_MONSTER,
                           int32_t dropMoney = 0) {
  auto info = New<UnitInfo>();
  info->UType = type;
  info->DropMoney = dropMoney;
  return info;
}

// A unit that writes its death handling and its own death event into a
// shared log.
class RecordingUnit : public TestUnit {
 public:
  RecordingUnit(CreateKey key, InstanceZone& zone, std::vector<std::string>& log, uint8_t force,
                const Ref<UnitInfo>& info)
      : TestUnit(key, zone, info, "stub", force, 1), mLog(log) {
    // The handler captures this and is stored in the unit's own event, so it writes to the log of
    // the unit that died and to no other.
    OnDead().Add([this](InstanceUnit&, InstanceUnit*) { mLog.push_back("onDead"); });
  }

  // Replaces the inherited death handling and records only whether the unit was passed as its own
  // attacker.
  void doDead(InstanceUnit* attacker) override {
    mLog.push_back(attacker == this ? "doDead(self)" : "doDead(other)");
  }
  void deadDropItems(uint8_t force) override {
    mLog.push_back("drop(force " + std::to_string(force) + ")");
  }

 private:
  // A reference to the test's vector, which therefore has to be declared before the unit so that
  // it outlives it.
  std::vector<std::string>& mLog;
};

// Returns the queued events of type E in queue order. The pointers are borrowed from the queue, so
// they must not be used after an update has delivered the events.
template <class E>
std::vector<E*> Queued(const InstanceZone& zone) {
  std::vector<E*> out;
  for (const auto& e : zone.SendingEvents()) {
    if (auto* t = dynamic_cast<E*>(e.get())) out.push_back(t);
  }
  return out;
}

TEST(InstanceZoneAddTest, FullZoneThrowsBeforeBuildingAUnit) {
  FactoryScope scope;
  scope.factory->make = [](InstanceZone& zone, const Ref<UnitInfo>& info) -> Ref<InstanceUnit> {
    return InstanceUnit::Create<InstanceGuard>(zone, info, "g", 1, 1);
  };
  // The 2 is the unit cap, as the message below shows, and the 7 seeds the random generator.
  auto zone = New<InstanceZone>(nullptr, nullptr, nullptr, 1, 2, 7);
  auto info = MakeUnitInfo();
  InstanceUnit* first = zone->AddUnit(info, "a", 1, 1, 0, 0, 0);
  ASSERT_NE(zone->AddUnit(info, "b", 1, 1, 0, 0, 0), nullptr);
  // A dead unit that was not removed still counts.
  first->CurrentHP(0);
  try {
    zone->AddUnit(info, "c", 1, 1, 0, 0, 0);
    FAIL() << "no failure";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "Zone Unit is full, MaxUnit=2");
  }
  // Three adds but two factory calls: the cap is checked first, so a refused unit is never built
  // and needs no cleanup.
  EXPECT_EQ(scope.factory->calls, 2);
  EXPECT_EQ(zone->AllUnitsCount(), 2);
}

TEST(InstanceZoneAddTest, UnitTypeChoosesTheKindWhenTheFactoryBuildsNone) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  using T = UnitInfo::UnitType;
  struct Case {
    T type;
    const std::type_info& kind;
  };
  // The last row casts a number that has no named row here and still expects a guard, so an
  // unlisted type falls back to the same kind as NPC, monster, trigger and neutrality.
  const Case cases[] = {
      {T::TYPE_PLAYER, typeid(InstancePlayer)},   {T::TYPE_NPC, typeid(InstanceGuard)},
      {T::TYPE_MONSTER, typeid(InstanceGuard)},   {T::TYPE_PET, typeid(InstancePet)},
      {T::TYPE_SUMMON, typeid(InstanceSummon)},   {T::TYPE_BUILDING, typeid(InstanceBuilding)},
      {T::TYPE_MANUAL, typeid(InstanceManual)},   {T::TYPE_TRIGGER, typeid(InstanceGuard)},
      {T::TYPE_NEUTRALITY, typeid(InstanceGuard)}, {static_cast<T>(42), typeid(InstanceGuard)},
  };
  for (const Case& c : cases) {
    // The scope's make is empty, so the factory returns null and the zone chooses by type.
    // CreateUnit only builds: the unit is not yet in the zone, as the last check of the loop
    // confirms.
    Ref<InstanceUnit> unit = zone->CreateUnit(MakeUnitInfo(c.type), "u", 2, 3);
    ASSERT_NE(unit, nullptr);
    // Applied to a reference to a polymorphic type, typeid gives the dynamic type. The comparison
    // is exact, so a class derived from the expected kind would not pass.
    const InstanceUnit& made = *unit;
    EXPECT_EQ(typeid(made), c.kind) << static_cast<int>(c.type);
    EXPECT_EQ(unit->Force(), 2);
    EXPECT_EQ(unit->Level(), 3);
    EXPECT_FALSE(unit->IsInZone());
  }
}

TEST(InstanceZoneAddTest, AddUnitRegistersAnnouncesAndLinksTheSummoner) {
  auto zone = MakeTestZone();
  InstanceUnit* master = zone->AddUnit(MakeUnitInfo(), "m", 1, 1, 1, 2, 0.5f);
  ASSERT_NE(master, nullptr);
  int32_t raised = 0;
  // Added after the master went in, so the count covers the summon alone. The lookup inside proves
  // that a unit is registered before its handlers run.
  zone->OnUnitAdded().Add([&](InstanceZone&, InstanceUnit& u) {
    ++raised;
    EXPECT_EQ(zone->GetObject(u.ID()), &u);
  });
  Ref<AddUnitEvent> add;
  InstanceUnit* summon = zone->AddUnit(MakeUnitInfo(UnitInfo::UnitType::TYPE_SUMMON), "s", 1, 1,
                                       3, 4, 1.0f, &add, master);
  ASSERT_NE(summon, nullptr);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(summon->X(), 3.0f);
  EXPECT_EQ(summon->Direction(), 1.0f);
  EXPECT_EQ(zone->LastAddedUnit().get(), summon);
  EXPECT_EQ(dynamic_cast<ISummonedUnit&>(*summon).SummonerUnit().get(), master);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->sender, summon);
  std::vector<AddUnitEvent*> queued = Queued<AddUnitEvent>(*zone);
  // One event for the master and one for the summon. The second is the very object handed out
  // through the add parameter, not a copy.
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[1], add.get());
}

TEST(InstanceZoneAddTest, UnitAlreadyAddedGivesNoneAndNoEvent) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  // Because this unit already counts as added, the zone cannot add it again. AddUnit then returns
  // null and leaves no trace: no event, no registered object.
  auto unit = MakeUnit<TestUnit>(*zone, 5);  // counts as added
  scope.factory->make = [&](InstanceZone&, const Ref<UnitInfo>&) { return unit; };
  Ref<AddUnitEvent> add;
  EXPECT_EQ(zone->AddUnit(MakeUnitInfo(), "x", 1, 1, 0, 0, 0, &add), nullptr);
  EXPECT_EQ(add, nullptr);
  EXPECT_EQ(zone->AllObjectsCount(), 0);
  EXPECT_TRUE(zone->SendingEvents().empty());
}

TEST(InstanceZoneAddTest, ClosedQueueDropsUnitEventsButNotItemEvents) {
  auto zone = MakeTestZone();
  zone->CloseQueueEvent(true);
  // Starts out non-null on purpose. The null found afterwards shows that AddUnit clears the
  // caller's reference when the closed queue yields no event, so a stale event cannot be mistaken
  // for a new one.
  Ref<AddUnitEvent> addUnit = New<AddUnitEvent>();
  InstanceUnit* unit = zone->AddUnit(MakeUnitInfo(), "u", 1, 1, 0, 0, 0, &addUnit);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(addUnit, nullptr);
  EXPECT_TRUE(zone->SendingEvents().empty());

  Ref<AddItemEvent> addItem;
  // Item events ignore the closed queue: this one is both handed back and queued, which makes it
  // the single entry in the queue.
  InstanceItem* item = zone->AddItem(New<ItemTemplate>(), "i", 5, 6, 0, 2, &addItem, unit);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->X(), 5.0f);
  EXPECT_EQ(item->ItemCreater(), unit);
  EXPECT_EQ(zone->LastCreatedInstanceItem().get(), item);
  ASSERT_NE(addItem, nullptr);
  EXPECT_EQ(addItem->sender, item);
  ASSERT_EQ(zone->SendingEvents().size(), 1u);
  EXPECT_EQ(zone->SendingEvents().front().get(), addItem.get());

  // The removal succeeds, yet the queue still holds just the item event, so a closed queue drops
  // the unit's remove event as well.
  EXPECT_TRUE(zone->RemoveObject(*unit));
  EXPECT_EQ(zone->SendingEvents().size(), 1u);
}

TEST(InstanceZoneAddTest, HiddenUnitGetsAnEventThatIsNotQueued) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  scope.factory->make = [](InstanceZone& z, const Ref<UnitInfo>&) -> Ref<InstanceUnit> {
    // NotAdded is needed here: a unit made without it counts as added already, and AddUnit would
    // return null.
    auto u = MakeUnit<TestUnit>(z, TestUnit::NotAdded{});
    u->clientVisible = false;
    return u;
  };
  Ref<AddUnitEvent> add;
  ASSERT_NE(zone->AddUnit(MakeUnitInfo(), "h", 1, 1, 0, 0, 0, &add), nullptr);
  // Visibility decides only about queueing. The caller still receives the event for a hidden unit,
  // whereas a closed queue gives the caller none.
  EXPECT_NE(add, nullptr);
  EXPECT_TRUE(zone->SendingEvents().empty());
}

// Its snapshot shows its hit points when the snapshot was taken.
class SnapshotUnit : public TestUnit {
 public:
  using TestUnit::TestUnit;
  Ref<SyncObjectInfo> GenSyncInfo(bool) override {
    auto info = New<SyncUnitInfo>();
    // Level merely carries the hit points out, so the test can read from the event when the
    // snapshot was taken.
    info->Level = static_cast<int32_t>(CurrentHP());
    return info;
  }
};

TEST(InstanceZoneAddTest, AddEventSnapshotIsTakenAfterTheAddedHandlers) {
  FactoryScope scope;
  scope.factory->make = [](InstanceZone& z, const Ref<UnitInfo>&) -> Ref<InstanceUnit> {
    return MakeUnit<SnapshotUnit>(z, TestUnit::NotAdded{});
  };
  auto zone = MakeTestZone();
  // The handler changes the hit points and then throws. Finding 55 in the snapshot shows that it
  // was taken after the handler ran, and that the exception did not prevent it.
  zone->OnUnitAdded().Add([](InstanceZone&, InstanceUnit& u) {
    u.CurrentHP(55);
    throw CommonLang::InvalidOperationException("late failure");
  });
  // Filled even though AddUnit throws, so a caller that catches the exception can still read the
  // event and its error message.
  Ref<AddUnitEvent> add;
  EXPECT_THROW(zone->AddUnit(MakeUnitInfo(), "s", 1, 1, 0, 0, 0, &add),
               CommonLang::InvalidOperationException);
  ASSERT_NE(add, nullptr);
  ASSERT_NE(add->Sync, nullptr);
  EXPECT_EQ(add->Sync->Level, 55);
  EXPECT_EQ(add->ErrorMessage, "late failure");
}

TEST(InstanceZoneAddTest, FailingAddedHandlerKeepsTheUnitAndMarksItsEvent) {
  auto zone = MakeTestZone();
  zone->OnUnitAdded().Add([](InstanceZone&, InstanceUnit&) {
    throw CommonLang::InvalidOperationException("handler broke");
  });
  int32_t later = 0;
  // Registered after the failing handler and never reached: an exception ends the round of
  // handlers before it gets to the caller.
  zone->OnUnitAdded().Add([&](InstanceZone&, InstanceUnit&) { ++later; });
  Ref<AddUnitEvent> add;
  EXPECT_THROW(zone->AddUnit(MakeUnitInfo(), "u", 1, 1, 0, 0, 0, &add),
               CommonLang::InvalidOperationException);
  EXPECT_EQ(later, 0);
  // Adding is not rolled back. The unit stays registered and its event stays queued with the
  // handler's message, so a caller that catches the exception must not assume the add was undone.
  EXPECT_EQ(zone->AllUnitsCount(), 1);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->ErrorMessage, "handler broke");
  ASSERT_EQ(zone->SendingEvents().size(), 1u);
  EXPECT_EQ(zone->SendingEvents().front().get(), add.get());
}

TEST(InstanceZoneAddTest, FailingItemHandlerKeepsTheItemAndMarksItsEvent) {
  auto zone = MakeTestZone();
  InstanceUnit* seen = nullptr;
  // No creator is passed to AddItem below, so the handler receives null and has to cope with it.
  zone->OnItemAdded().Add([&](InstanceZone&, InstanceItem&, InstanceUnit* creator) {
    seen = creator;
    throw CommonLang::InvalidOperationException("item handler broke");
  });
  Ref<AddItemEvent> add;
  EXPECT_THROW(zone->AddItem(New<ItemTemplate>(), "i", 0, 0, 0, 1, &add),
               CommonLang::InvalidOperationException);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(zone->AllObjectsCount(), 1);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->ErrorMessage, "item handler broke");
}

TEST(InstanceZoneAddTest, CatalogueIdsAddUnitsAndItems) {
  // The zone receives a bare pointer to this local, so it is declared first and outlives the zone.
  TemplateManager templates;
  auto info = MakeUnitInfo(UnitInfo::UnitType::TYPE_PLAYER);
  info->ID = 11;
  templates.addUnit(info);
  auto item = New<ItemTemplate>();
  item->ID = 21;
  templates.addItem(item);
  auto zone = New<InstanceZone>(&templates, nullptr, nullptr, 1, 100, 7);

  // Ids missing from the catalogue, 12 and 22 here, give null instead of an exception.
  EXPECT_EQ(zone->AddUnit(12, "none", 1, 1, 0, 0, 0), nullptr);
  EXPECT_EQ(zone->add_item(22, "none", 1, 0, 0), nullptr);
  InstanceUnit* unit = zone->add_unit(11, "p", 2, 3, 4, 5, 0);
  ASSERT_NE(unit, nullptr);
  const InstanceUnit& made = *unit;
  EXPECT_EQ(typeid(made), typeid(InstancePlayer));

  // The item faces a direction drawn from the zone's generator.
  CommonLang::Random same(7);
  const float expected = CommonLang::CMath::RandomAngle(same);
  // The numbers are force 4, then x 6 and y 7. No creator can be given this way, so ItemCreater()
  // is null.
  InstanceItem* placed = zone->add_item(21, "i", 4, 6, 7);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Direction(), expected);
  EXPECT_EQ(placed->Force(), 4);
  EXPECT_EQ(placed->ItemCreater(), nullptr);
  EXPECT_EQ(placed->Y(), 7.0f);
}

TEST(InstanceZoneAddTest, RemoveObjectOnceThenFalse) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  InstanceUnit* unit = zone->AddUnit(MakeUnitInfo(), "u", 1, 1, 0, 0, 0);
  ASSERT_NE(unit, nullptr);
  // The unit is used again after its removal, so the test needs a reference of its own. The id is
  // copied beforehand for the same kind of late lookup.
  Ref<InstanceUnit> keep = CommonLang::RefOf(unit);
  const uint32_t id = unit->ID();
  std::vector<std::string> log;
  scope.factory->formula->log = &log;
  zone->OnUnitRemoved().Add([&](InstanceZone&, InstanceUnit& u) {
    log.push_back(u.Enable() ? "raised while enabled" : "raised after onRemoved");
  });
  EXPECT_TRUE(zone->RemoveObject(*unit));
  // The rules hear of the removal first. By the time the zone's event is raised the unit is
  // already disabled, so handlers must not expect an enabled unit.
  EXPECT_EQ(log, (std::vector<std::string>{"formula removed", "raised after onRemoved"}));
  EXPECT_EQ(zone->GetObject(id), nullptr);
  std::vector<RemoveObjectEvent*> removed = Queued<RemoveObjectEvent>(*zone);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]->object_id, id);
  EXPECT_TRUE(keep->IsDesposed());
  // The second call returns false and has no side effects: the log keeps its two lines and the
  // queue its single remove event.
  EXPECT_FALSE(zone->RemoveObject(*unit));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(Queued<RemoveObjectEvent>(*zone).size(), 1u);
  EXPECT_EQ(zone->RemoveObjectByID(id), nullptr);
}

TEST(InstanceZoneAddTest, ARemovedObjectStaysReadableAsItsEventsSenderUntilDelivery) {
  auto zone = MakeTestZone();
  InstanceUnit* first = zone->AddUnit(MakeUnitInfo(), "a", 1, 1, 0, 0, 0);
  InstanceUnit* second = zone->AddUnit(MakeUnitInfo(), "b", 1, 1, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::vector<uint32_t> ids{first->ID(), second->ID()};
  // Watches the unit without keeping it alive, so expired() tells when the last owner has let go.
  std::weak_ptr<CommonLang::Object> watch = first->weak_from_this();
  // The second removal takes the zone's last-removed register off the
  // first, and reading the lists drops the registry's hold.
  ASSERT_TRUE(zone->RemoveObject(*first));
  ASSERT_TRUE(zone->RemoveObject(*second));
  // Called only for the side effect described above; the returned lists are not needed.
  zone->AllObjects();
  zone->AllUnits();
  EXPECT_FALSE(watch.expired());
  std::vector<uint32_t> senders;
  // The sender is read as a live object here. If the queued event did not keep it alive, this
  // would touch a destroyed unit.
  zone->OnPostEvent().Add([&](InstanceZone&, const Ref<Event>& e) {
    if (dynamic_cast<RemoveObjectEvent*>(e.get()) == nullptr) return;
    auto* sender = dynamic_cast<InstanceZoneObject*>(e->sender);
    ASSERT_NE(sender, nullptr);
    senders.push_back(sender->ID());
  });
  // Delivers the queued events. The senders come out in the order of removal, and the first unit
  // is freed once its event has been handled.
  zone->Update(33);
  EXPECT_EQ(senders, ids);
  EXPECT_TRUE(watch.expired());  // let go once delivered
}

TEST(InstanceZoneAddTest, RemoveObjectByIDReturnsTheRemovedObject) {
  auto zone = MakeTestZone();
  InstanceItem* item = zone->AddItem(New<ItemTemplate>(), "i", 0, 0, 0, 1);
  ASSERT_NE(item, nullptr);
  // The returned reference keeps the item alive although the zone no longer lists it, which is why
  // comparing it with the earlier pointer is valid.
  Ref<InstanceZoneObject> removed = zone->RemoveObjectByID(item->ID());
  EXPECT_EQ(removed.get(), item);
  EXPECT_EQ(zone->AllObjectsCount(), 0);
}

TEST(InstanceZoneAddTest, DeathWithoutAttackerMakesTheUnitItsOwnKiller) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  std::vector<std::string> log;
  scope.factory->formula->log = &log;
  auto dead = MakeUnit<RecordingUnit>(*zone, log, 3, MakeUnitInfo(UnitInfo::UnitType::TYPE_MONSTER, 25));
  // Starting from 10, the unit receives its own drop money of 25 and ends at 35. The formula's log
  // line already shows 35, which fixes the order of payment and rule hook.
  dead->CurrentMoney(10);
  zone->OnUnitDead().Add([&](InstanceZone&, InstanceUnit& u, InstanceUnit* attacker) {
    log.push_back(attacker == &u ? "OnUnitDead(self)" : "OnUnitDead(other)");
  });
  // With a null attacker the zone puts the dead unit in its place for the rest of the call. Drops
  // then use its own force, 3, and all three registers below name it.
  zone->cb_unitDeadCallBack(*dead, nullptr, nullptr);
  // The drop money is paid before the rules hear of the death.
  const std::vector<std::string> expected = {"doDead(self)", "drop(force 3)", "formula dead, money 35",
                                             "onDead", "OnUnitDead(self)"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(dead->CurrentMoney(), 35);
  EXPECT_EQ(zone->LastKilledUnit(), dead);
  EXPECT_EQ(zone->LastHittedUnit(), dead);
  EXPECT_EQ(zone->LastAttackUnit(), dead);
  EXPECT_EQ(zone->GetTotalForceDead(3), 1);
}

TEST(InstanceZoneAddTest, DeathPaysTheKillerAndDropsForItsForce) {
  auto zone = MakeTestZone();
  std::vector<std::string> deadLog;
  std::vector<std::string> killerLog;
  auto dead = MakeUnit<RecordingUnit>(*zone, deadLog, 3, MakeUnitInfo(UnitInfo::UnitType::TYPE_MONSTER, 25));
  auto killer = MakeUnit<RecordingUnit>(*zone, killerLog, 1, MakeUnitInfo());
  zone->cb_unitDeadCallBack(*dead, killer.get(), nullptr);
  // The drop uses the killer's force, 1, not the victim's 3. No formula line appears because this
  // test installs no recording formula.
  EXPECT_EQ(deadLog, (std::vector<std::string>{"doDead(other)", "drop(force 1)", "onDead"}));
  EXPECT_TRUE(killerLog.empty());
  EXPECT_EQ(killer->CurrentMoney(), 25);
  EXPECT_EQ(dead->CurrentMoney(), 0);
  EXPECT_EQ(zone->LastAttackUnit(), killer);
  EXPECT_EQ(zone->LastKilledUnit(), dead);
  // Deaths are counted for the victim's force, so the killer's force stays at 0.
  EXPECT_EQ(zone->GetTotalForceDead(3), 1);
  EXPECT_EQ(zone->GetTotalForceDead(1), 0);
}

TEST(InstanceZoneAddTest, DamageRaisesAttackerThenTargetThenZone) {
  auto zone = MakeTestZone();
  auto target = MakeUnit<TestUnit>(*zone, 1);
  auto attacker = MakeUnit<TestUnit>(*zone, 2);
  std::vector<std::string> log;
  attacker->OnAttack().Add([&](InstanceUnit&, InstanceUnit* t, int64_t hp, Formula::AttackSource*) {
    EXPECT_EQ(t, target.get());
    log.push_back("attack " + std::to_string(hp));
  });
  target->OnDamage().Add([&](InstanceUnit&, InstanceUnit* a, int64_t hp, Formula::AttackSource*) {
    EXPECT_EQ(a, attacker.get());
    log.push_back("damage " + std::to_string(hp));
  });
  zone->OnUnitDamage().Add(
      [&](InstanceZone&, InstanceUnit&, InstanceUnit*, int64_t hp, Formula::AttackSource*) {
        log.push_back("zone " + std::to_string(hp));
      });
  // The order matters to handlers: the attacker's event comes first, then the target's, then the
  // zone's, each with the same 7 hit points.
  zone->cb_unitDamageCallBack(*target, attacker.get(), 7, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"attack 7", "damage 7", "zone 7"}));
  EXPECT_EQ(zone->LastHittedUnit(), target);
  EXPECT_EQ(zone->LastAttackUnit(), attacker);

  // Without an attacker the attack register keeps its unit.
  zone->cb_unitDamageCallBack(*attacker, nullptr, 1, nullptr);
  EXPECT_EQ(zone->LastHittedUnit(), attacker);
  EXPECT_EQ(zone->LastAttackUnit(), attacker);
}

TEST(InstanceZoneAddTest, TryPickItemAsksEveryHandler) {
  auto zone = MakeTestZone();
  auto unit = MakeUnit<TestUnit>(*zone, 1);
  InstanceItem* item = zone->AddItem(New<ItemTemplate>(), "i", 0, 0, 0, 1);
  ASSERT_NE(item, nullptr);
  // With no handler registered the pick is allowed, and both picking registers are set.
  EXPECT_TRUE(zone->cb_unitTryPickItem(*unit, *item));
  EXPECT_EQ(zone->LastPickingItem().get(), item);
  EXPECT_EQ(zone->LastPickingItemUnit(), unit);

  std::vector<int> asked;
  zone->OnTryPickItem().Add([&](InstanceZone&, InstanceUnit&, InstanceItem&) {
    asked.push_back(1);
    return false;
  });
  zone->OnTryPickItem().Add([&](InstanceZone&, InstanceUnit&, InstanceItem&) {
    asked.push_back(2);
    return true;
  });
  // One refusal decides the result, and the later true does not overturn it. The remaining
  // handlers are still asked, so they may not take being called as a sign that the pick will
  // succeed.
  EXPECT_FALSE(zone->cb_unitTryPickItem(*unit, *item));
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

TEST(InstanceZoneAddTest, SpellsNeedingATargetRefuseWithoutOne) {
  auto zone = MakeTestZone();
  auto sender = MakeUnit<TestUnit>(*zone, TestUnit::NotAdded{});
  // Puts the sender in without going through AddUnit, so it neither queues an event nor counts as
  // a registered object. That is what lets the checks at the end expect zero and empty.
  ASSERT_TRUE(sender->tryAdd(0, 0, 0));
  auto launch = New<LaunchSpell>();
  using M = SpellTemplate::MotionType;
  // These two motion types cannot start without a target, and the target id of 0 finds none. The
  // refusal is a null result, with nothing registered or queued.
  for (M type : {M::BindingTarget, M::Chain}) {
    auto spell = New<SpellTemplate>();
    spell->MType = type;
    EXPECT_EQ(zone->AddSpell(spell, launch, sender.get(), sender.get(), 0, nullptr, 0, 0, 0, nullptr),
              nullptr);
  }
  EXPECT_EQ(zone->AddSpell(nullptr, launch, sender.get(), sender.get(), 0, nullptr, 0, 0, 0, nullptr),
            nullptr);
  EXPECT_EQ(zone->AddSpell(New<SpellTemplate>(), launch, nullptr, sender.get(), 0, nullptr, 0, 0, 0,
                           nullptr),
            nullptr);
  EXPECT_EQ(zone->AllObjectsCount(), 0);
  EXPECT_TRUE(zone->SendingEvents().empty());
}

TEST(InstanceZoneAddTest, SpellStartsByItsMotionType) {
  auto zone = MakeTestZone();
  // The launcher stands at (1, 2), the target at (8, 9), and the aimed point is (5, 6). All three
  // differ, so a spell's start tells which of them its motion type used.
  InstanceUnit* launcher = zone->AddUnit(MakeUnitInfo(), "l", 1, 1, 1, 2, 0);
  InstanceUnit* target = zone->AddUnit(MakeUnitInfo(), "t", 2, 1, 8, 9, 0);
  ASSERT_NE(target, nullptr);
  auto launch = New<LaunchSpell>();
  auto point = New<CommonLang::Vector::Vector2>(5.0f, 6.0f);
  using M = SpellTemplate::MotionType;
  struct Case {
    M type;
    uint32_t targetID;
    float x, y;
    InstanceUnit* aimedAt;
  };
  // Placed spells start at the point, a bound one starts on its target, and the moving ones start
  // at the launch position (1, 2). SelectTarget also starts at the point when given no target id.
  const Case cases[] = {
      {M::Immovability, 0, 5, 6, nullptr},
      {M::AOE, 0, 5, 6, nullptr},
      {M::BindingTarget, target->ID(), 8, 9, target},
      {M::SelectTarget, 0, 5, 6, nullptr},
      {M::Straight, target->ID(), 1, 2, target},
      // Seekers find their own target.
      {M::SeekerMissile, target->ID(), 1, 2, nullptr},
      {M::SeekerSelectTarget, target->ID(), 1, 2, nullptr},
      {M::Chain, target->ID(), 1, 2, target},
  };
  for (const Case& c : cases) {
    auto spell = New<SpellTemplate>();
    spell->MType = c.type;
    InstanceSpell* s =
        zone->AddSpell(spell, launch, launcher, launcher, c.targetID, point, 1, 2, 0.25f, nullptr);
    ASSERT_NE(s, nullptr) << static_cast<int>(c.type);
    EXPECT_EQ(s->X(), c.x) << static_cast<int>(c.type);
    EXPECT_EQ(s->Y(), c.y) << static_cast<int>(c.type);
    EXPECT_EQ(s->Direction(), 0.25f);
    EXPECT_EQ(s->Target(), c.aimedAt) << static_cast<int>(c.type);
    EXPECT_EQ(s->TargetPos(), point);
    EXPECT_EQ(zone->LastLaunchSpell(), spell);
    EXPECT_EQ(zone->GetObject(s->ID()), s);
  }
  std::vector<AddSpellEvent*> added = Queued<AddSpellEvent>(*zone);
  ASSERT_EQ(added.size(), std::size(cases));
  for (size_t i = 0; i < added.size(); ++i) {
    // The event reports the target the spell really has: for the two seekers it carries 0, even
    // though a target id was passed in.
    EXPECT_EQ(added[i]->target_obj_id, cases[i].aimedAt != nullptr ? target->ID() : 0u) << i;
    EXPECT_TRUE(added[i]->IsLauncherSender());
    EXPECT_EQ(added[i]->launcher_unit_id, launcher->ID());
  }

  // A closed queue announces no spell.
  zone->CloseQueueEvent(true);
  // The spell itself is still created; only its event is left out, so the count below stays at the
  // number of cases.
  ASSERT_NE(zone->AddSpell(New<SpellTemplate>(), launch, launcher, launcher, 0, nullptr, 0, 0, 0,
                           nullptr),
            nullptr);
  EXPECT_EQ(Queued<AddSpellEvent>(*zone).size(), std::size(cases));
}

// Spells from data (a launch count, a key frame) stop at the zone's cap
// instead of filling the memory.
TEST(InstanceZoneAddTest, AFullZoneRefusesMoreSpells) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  // Keeps the loop below from queueing an event for each of its thousands of spells.
  zone->CloseQueueEvent(true);
  InstanceUnit* launcher = zone->AddUnit(MakeUnitInfo(), "l", 1, 1, 1, 2, 0);
  auto launch = New<LaunchSpell>();
  auto spell = New<SpellTemplate>();
  for (int32_t i = 0; i < InstanceZone::kMaxSpellCount; ++i)
    ASSERT_NE(zone->AddSpell(spell, launch, launcher, launcher, 0, nullptr, 1, 2, 0, nullptr), nullptr);
  // The spell past the cap raises an exception, unlike a missing target, which gives null. Callers
  // have to be ready for both.
  try {
    zone->AddSpell(spell, launch, launcher, launcher, 0, nullptr, 1, 2, 0, nullptr);
    FAIL() << "no failure";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "Zone Spell is full, MaxSpell=16384");
  }
  EXPECT_EQ(zone->AllSpellsCount(), InstanceZone::kMaxSpellCount);
}

TEST(InstanceZoneAddTest, CustomTargetSelectionAimsAtTheChosenUnit) {
  FactoryScope scope;
  auto zone = MakeTestZone();
  InstanceUnit* launcher = zone->AddUnit(MakeUnitInfo(), "l", 1, 1, 1, 2, 0);
  InstanceUnit* chosen = zone->AddUnit(MakeUnitInfo(), "c", 2, 1, 7, 8, 0);
  ASSERT_NE(chosen, nullptr);
  // Set after the zone was made, which works because the zone asks the factory's shared formula
  // object.
  scope.factory->formula->pick = chosen;
  auto launch = New<LaunchSpell>();
  launch->PType = LaunchSpell::PosType::POS_TYPE_TARGET_SELECT;
  auto spell = New<SpellTemplate>();
  spell->MType = SpellTemplate::MotionType::Straight;

  // The target id is 0 and the point is null, so the target and the aimed position (7, 8) can come
  // only from the unit the formula picked.
  InstanceSpell* s = zone->AddSpell(spell, launch, launcher, launcher, 0, nullptr, 1, 2, 0, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Target(), chosen);
  ASSERT_NE(s->TargetPos(), nullptr);
  EXPECT_EQ(s->TargetPos()->X(), 7.0f);
  EXPECT_EQ(s->TargetPos()->Y(), 8.0f);

  // A selection by scene position picks no unit here.
  scope.factory->formula->byScenePos = true;
  // The pick is still set but is not used now. The spell is launched all the same, with neither a
  // target nor a position, so code that handles spells must accept both being null.
  s = zone->AddSpell(spell, launch, launcher, launcher, 0, nullptr, 1, 2, 0, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Target(), nullptr);
  EXPECT_EQ(s->TargetPos(), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
