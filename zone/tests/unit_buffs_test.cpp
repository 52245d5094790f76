// A unit's buffs: adding and category exclusion, life time and key frames,
// the periodic hit, senders, status periods, clears and removals.

#include "zone/units/instance_unit_buffs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using testing::BuffBuilder;
using testing::FormulaCall;
using testing::UnitBuilder;

// Milliseconds per update. The life times in the tests are chosen against it: 330 ms is exactly
// ten updates, while 1000 ms falls between 30 updates (990) and 31 (1023).
constexpr int32_t kTick = 33;

// Takes a hit's attack value off its hit points and, once dead, clears
// its buffs as a death does; records the attack values it took.
class BuffUnit : public InstanceGuard {
 public:
  BuffUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
           uint8_t force, int32_t level)
      : InstanceGuard(key, zone, info, name, force, level) {}

  bool doHitAttack(InstanceUnit& attacker, Formula::AttackSource& source) override {
    hits.push_back(source.Attack->Attack);
    // The ID is copied out, since the source goes back to a pool after a periodic hit and a kept
    // pointer to it could later describe another hit. Zero stands for a hit that no buff made.
    fromBuff = source.FromBuffState != nullptr ? source.FromBuffState->ID() : 0;
    // A hit of 0 is recorded above but takes no hit points, so tests can count periodic hits
    // without wearing the unit down.
    if (source.Attack->Attack > 0) ReduceHP(source.Attack->Attack, &attacker, false);
    // For a periodic hit this runs inside the owner's own pass over its buffs, so that pass has to
    // cope with its buffs being ended under it. The kill test below depends on it.
    if (IsDead()) clearBuffs(BuffState::EndResult_ByCode);
    return true;
  }

  std::vector<int32_t> hits;
  std::vector<int32_t> energies;
  int32_t fromBuff = 0;

 protected:
  void onBuffEnergy(int32_t energyValue) override { energies.push_back(energyValue); }
};

class UnitBuffsTest : public ::testing::Test {
 protected:
  UnitBuffsTest() {
    // Set before the zone and its units are made. AddUnitAs<BuffUnit> needs units of this class,
    // since the tests read their recorded hits.
    rules.factory->makeUnit = [](InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                                 uint8_t force, int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<BuffUnit>(zone, info, name, force, level);
    };
    zone = New<testing::TestZone>();
    owner = Add("owner");
    other = Add("other");
  }
  // The zone is disposed while the members are still there. After that they are destroyed in
  // reverse order, so the zone goes before the rules it calls.
  ~UnitBuffsTest() override { zone->Dispose(); }

  BuffUnit* Add(const Str& name, int32_t hp = 1000) {
    // Units get the same template, force and position. They differ in name and hit points, and the
    // name is what shows up in the recorded formula calls.
    return zone->AddUnitAs<BuffUnit>(UnitBuilder(1).HP(hp).Build(), name, 1, 10, 10);
  }
  // The OnBuffEnd calls, as "id:reason".
  std::vector<std::string> Ends() const {
    std::vector<std::string> ret;
    for (const FormulaCall& c : rules.formula->calls) {
      if (c.hook != "OnBuffEnd") continue;
      // The first comma ends the owner's name. With args such as "owner,1,time_up" a is 5, the ID
      // is the text from 6 up to the next comma, and the reason follows the last comma, which
      // gives "1:time_up". Fields in between are skipped, but a unit name with a comma would break
      // this.
      const size_t a = c.args.find(',');
      ret.push_back(c.args.substr(a + 1, c.args.find(',', a + 1) - a - 1) + ":" +
                    c.args.substr(c.args.rfind(',') + 1));
    }
    return ret;
  }
  static Ref<BuffTemplate> Periodic(int32_t id, int32_t life, int32_t intervalMS, bool firstTime,
                                    int32_t attack) {
    return BuffBuilder(id)
        .LifeTime(life)
        .HitInterval(intervalMS)
        .With([&](BuffTemplate& t) {
          t.FirstTimeEnable = firstTime;
          t.HitKeyFrame = New<BuffTemplate::KeyFrame>();
          t.HitKeyFrame->Attack = testing::AttackOf(attack);
        })
        .Build();
  }

  testing::FormulaScope rules;
  Ref<testing::TestZone> zone;
  BuffUnit* owner = nullptr;
  BuffUnit* other = nullptr;
};

TEST_F(UnitBuffsTest, CategoryExclusionTable) {
  struct Case {
    const char* name;
    // Within one category the newcomer wins if its priority is at least that of the buff already
    // held: 1 against 1 replaces, 1 against 2 is refused. Category 0 never compares priorities, so
    // even 1 against 9 is added.
    int32_t catA, prioA, catB, prioB;
    bool bAdded, aStays;
  };
  const Case cases[] = {
      {"equal priority replaces", 5, 1, 5, 1, true, false},
      {"higher priority replaces", 5, 1, 5, 2, true, false},
      {"lower priority is refused", 5, 2, 5, 1, false, true},
      {"category 0 excludes nothing", 0, 9, 0, 1, true, true},
      {"other categories coexist", 5, 1, 6, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both removals come first because the cases share one owner. In the first case there is
    // nothing to remove, and the calls must put up with that.
    owner->removeBuff(1, "code");
    owner->removeBuff(2, "code");
    zone->Step(1, kTick);  // hands the last case's events over
    rules.formula->calls.clear();
    zone->Recorder().Clear();
    auto a = BuffBuilder(1).LifeTime(5000).With([&](BuffTemplate& t) {
      t.ExclusiveCatgory = c.catA;
      t.ExclusivePriority = c.prioA;
    });
    auto b = BuffBuilder(2).LifeTime(5000).With([&](BuffTemplate& t) {
      t.ExclusiveCatgory = c.catB;
      t.ExclusivePriority = c.prioB;
    });
    ASSERT_TRUE(owner->addBuff(a.Build(), other, nullptr, false, 0));
    EXPECT_EQ(owner->addBuff(b.Build(), other, nullptr, false, 0), c.bAdded);
    EXPECT_EQ(owner->has_buff(1), c.aStays);
    EXPECT_EQ(owner->has_buff(2), c.bAdded);
    // The stop event reaches the recorder on a tick, so the zone steps before it is looked for.
    // The formula call in Ends needs no such step.
    zone->Step(1, kTick);
    const auto stops = zone->Recorder().Of<UnitStopBuffEvent>();
    if (c.aStays) {
      EXPECT_TRUE(Ends().empty());
      EXPECT_TRUE(stops.empty());
    } else {
      EXPECT_EQ(Ends(), (std::vector<std::string>{"1:catgory_exclusive"}));
      ASSERT_EQ(stops.size(), 1u);
      EXPECT_EQ(stops[0]->buffTemplateID, 1);
    }
  }
}

TEST_F(UnitBuffsTest, LifeTimeEndsAfter31UpdatesAndTheLastKeyFrameNeverRuns) {
  auto buff = BuffBuilder(1).LifeTime(1000).Frame(0, 1).Frame(1000, 100);
  ASSERT_TRUE(owner->addBuff(buff.Build(), other, nullptr, false, 0));
  // Thirty updates make 990 ms, just short of the life of 1000.
  zone->Step(30, kTick);
  ASSERT_TRUE(owner->has_buff(1));
  EXPECT_EQ(owner->GetBuffByID(1)->PassTimeMS(), 990);
  zone->Step(1, kTick);
  // Update 31 brings the time to 1023 ms, past both the end of life and the key frame at 1000. The
  // end wins, so the attack of 100 is missing from the hits below.
  EXPECT_FALSE(owner->has_buff(1));
  EXPECT_EQ(Ends(), (std::vector<std::string>{"1:time_up"}));
  EXPECT_EQ(owner->hits, (std::vector<int32_t>{1}));  // the frame at 0, once
}

TEST_F(UnitBuffsTest, PeriodicHitTable) {
  struct Case {
    const char* name;
    int32_t intervalMS;
    bool firstTime;
    // The interval runs from the first update on. At 100 ms an update, 300 ms have passed at
    // update 4 and not at update 3. With firstTime there is one more hit at update 1, which makes
    // two by update 4.
    int32_t updates;
    size_t hits;
  };
  const Case cases[] = {
      {"first time fires at once", 300, true, 1, 1},
      {"first time, then each interval", 300, true, 4, 2},
      {"without first time: not before the interval", 300, false, 3, 0},
      {"without first time: at the interval", 300, false, 4, 1},
      {"interval 0 with first time never fires", 0, true, 10, 0},
      {"interval 0 without first time never fires", 0, false, 10, 0},
  };
  int32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner->hits.clear();
    rules.formula->calls.clear();
    // A new ID for each case, from 11 to 16, keeps the states of different cases apart.
    ++id;
    // The life of 100000 ms is far beyond the longest case of 1000 ms, so only the interval
    // decides the number of hits.
    ASSERT_TRUE(owner->addBuff(Periodic(id, 100000, c.intervalMS, c.firstTime, 0), other, nullptr,
                               false, 0));
    zone->Step(c.updates, 100);
    EXPECT_EQ(owner->hits.size(), c.hits);
    // The hook is called with the periodic hits, not on every update of the buff.
    EXPECT_EQ(static_cast<size_t>(rules.formula->Count("OnBuffUpdate")), c.hits);
    // Otherwise this buff would go on hitting during the next case and spoil its count.
    owner->removeBuff(id, "code");
  }
}

TEST_F(UnitBuffsTest, DuplicatingSendersEachHoldAStateAndRemovalBySenderUncoversTheOlder) {
  BuffUnit* third = Add("third");
  auto dup = BuffBuilder(1).LifeTime(5000).With([](BuffTemplate& t) { t.IsDuplicating = true; });
  ASSERT_TRUE(owner->addBuff(dup.Build(), other, nullptr, false, 0));
  ASSERT_TRUE(owner->addBuff(dup.Build(), third, nullptr, false, 0));
  std::vector<Ref<InstanceUnit::BuffState>> all;
  owner->GetAllBuffStatus(all);
  ASSERT_EQ(all.size(), 2u);
  // Looked up by ID alone, the newest state is the one found. The older one can be reached by
  // giving its sender too.
  EXPECT_EQ(owner->GetBuffByID(1)->SenderID(), third->ID());
  EXPECT_EQ(owner->GetBuffByIDAndSender(1, other->ID())->SenderID(), other->ID());

  owner->removeBuffBySender(1, third->ID(), "code");
  ASSERT_NE(owner->GetBuffByID(1), nullptr);
  EXPECT_EQ(owner->GetBuffByID(1)->SenderID(), other->ID());
  EXPECT_EQ(Ends(), (std::vector<std::string>{"1:code"}));
  owner->removeBuffBySender(1, third->ID(), "code");  // nothing left of that sender
  EXPECT_EQ(Ends().size(), 1u);
}

TEST_F(UnitBuffsTest, SenderLossEndsItsBuffsOnTheNextPass) {
  auto tied =
      BuffBuilder(1).LifeTime(5000).With([](BuffTemplate& t) { t.IsRemoveOnSenderRemoved = true; });
  auto loose = BuffBuilder(2).LifeTime(5000);
  ASSERT_TRUE(owner->addBuff(tied.Build(), other, nullptr, false, 0));
  ASSERT_TRUE(owner->addBuff(loose.Build(), other, nullptr, false, 0));
  zone->Step(2, kTick);
  EXPECT_TRUE(Ends().empty());
  // The 5000 is well over the sender's 1000 hit points. The sender dies but is not taken out of
  // the zone, and that already counts as its loss.
  other->ReduceHP(5000, nullptr, false);
  ASSERT_TRUE(other->IsDead());
  zone->Step(1, kTick);
  // Only about 99 of the 5000 ms have passed, yet the reason is the same as for a life that ran
  // out.
  EXPECT_EQ(Ends(), (std::vector<std::string>{"1:time_up"}));
  EXPECT_TRUE(owner->has_buff(2));
}

TEST_F(UnitBuffsTest, AKillDuringThePassEndsEveryBuffOnceAndUpdatesNoneAfter) {
  BuffUnit* victim = Add("victim", 10);
  // With firstTime set, this buff hits on the very first update, and 50 is more than the victim's
  // 10 hit points.
  ASSERT_TRUE(victim->addBuff(Periodic(1, 5000, 100, true, 50), other, nullptr, false, 0));
  ASSERT_TRUE(victim->addBuff(Periodic(2, 5000, 100, true, 0), other, nullptr, false, 0));
  // Its life of 33 ms would also be up on this tick. Its end reason therefore tells which came
  // first: "code" means that the death cleared it before its own time check.
  ASSERT_TRUE(victim->addBuff(BuffBuilder(3).LifeTime(33).Build(), other, nullptr, false, 0));
  zone->Step(1, kTick);
  EXPECT_TRUE(victim->IsDead());
  EXPECT_EQ(victim->hits, (std::vector<int32_t>{50}));  // buff 2 never hit
  // Only the killing buff's own update completes; buff 2 is never updated.
  std::vector<std::string> updates;
  for (const FormulaCall& c : rules.formula->calls)
    if (c.hook == "OnBuffUpdate") updates.push_back(c.args.substr(0, c.args.rfind(',')));
  EXPECT_EQ(updates, (std::vector<std::string>{"victim,1"}));
  EXPECT_EQ(Ends(), (std::vector<std::string>{"1:code", "2:code", "3:code"}));
  // Further ticks must not end the cleared buffs a second time.
  zone->Step(2, kTick);
  EXPECT_EQ(Ends().size(), 3u);
}

TEST_F(UnitBuffsTest, EquipmentAndPassiveBuffsSurviveClearBuffs) {
  auto equip = BuffBuilder(1).LifeTime(0);
  auto passive = BuffBuilder(2).LifeTime(100).With([](BuffTemplate& t) { t.IsPassive = true; });
  auto plain = BuffBuilder(3).LifeTime(5000);
  // A life time of 0 is refused for an ordinary buff. The same life is accepted on the next line,
  // where the fourth argument marks the buff as equipment.
  EXPECT_FALSE(owner->addBuff(BuffBuilder(4).LifeTime(0).Build(), other, nullptr, false, 0));
  ASSERT_TRUE(owner->addBuff(equip.Build(), other, nullptr, true, 0));
  ASSERT_TRUE(owner->addBuff(passive.Build(), other, nullptr, false, 0));
  ASSERT_TRUE(owner->addBuff(plain.Build(), other, nullptr, false, 0));
  owner->clear_buff();
  EXPECT_TRUE(owner->has_buff(1));
  EXPECT_TRUE(owner->has_buff(2));
  EXPECT_FALSE(owner->has_buff(3));
  zone->Step(20, kTick);  // the passive one runs out, the equipment one does not
  EXPECT_TRUE(owner->has_buff(1));
  EXPECT_FALSE(owner->has_buff(2));
  // The passive buff escaped the clearing but not its own life of 100 ms, which is over after four
  // updates of 33 ms.
  EXPECT_EQ(Ends(), (std::vector<std::string>{"3:code", "2:time_up"}));
  owner->removeBuff(1, "code");
  EXPECT_FALSE(owner->has_buff(1));
}

// Two states of one non-duplicating template share the list under sender
// 0: removing one ends that one and leaves the other held and running.
TEST_F(UnitBuffsTest, RemovingOneStateOfASharedListKeepsTheOther) {
  auto shared = BuffBuilder(1).LifeTime(330);
  ASSERT_TRUE(owner->addBuff(shared.Build(), other, nullptr, false, 0));
  // Five updates put the two states 165 ms apart, so that each runs out at its own time.
  zone->Step(5, kTick);
  ASSERT_TRUE(owner->addBuff(shared.Build(), owner, nullptr, false, 0));
  // The pointer is kept to check identity: both states have the same ID, so has_buff alone could
  // not tell which of them is left.
  InstanceUnit::BuffState* newer = owner->GetBuffByID(1);
  ASSERT_EQ(newer->SenderID(), owner->ID());

  zone->Step(5, kTick);  // the older one runs out
  EXPECT_EQ(Ends(), (std::vector<std::string>{"1:time_up"}));
  // The older state has had its ten updates, the newer one only five. The end of the first must
  // neither remove the second nor reset its time.
  EXPECT_EQ(owner->GetBuffByID(1), newer);
  zone->Step(5, kTick);
  EXPECT_EQ(Ends(), (std::vector<std::string>{"1:time_up", "1:time_up"}));
  EXPECT_FALSE(owner->has_buff(1));

  ASSERT_TRUE(owner->addBuff(shared.Build(), other, nullptr, false, 0));
  ASSERT_TRUE(owner->addBuff(shared.Build(), owner, nullptr, false, 0));
  newer = owner->GetBuffByID(1);
  // Sender 0 names the shared list of a non-duplicating buff, though both states do have real
  // senders.
  owner->removeBuffBySender(1, 0, "code");  // the oldest goes
  EXPECT_EQ(owner->GetBuffByID(1), newer);
  EXPECT_EQ(Ends().back(), "1:code");
  EXPECT_EQ(Ends().size(), 3u);
}

TEST_F(UnitBuffsTest, StatusPeriodsLastForTheBuffAndLeaveWithIt) {
  struct Case {
    const char* name;
    // Switches on one flag of the template. The function beside it reads the matching status from
    // the unit and is asked while the buff is held and again after its removal.
    std::function<void(BuffTemplate&)> edit;
    std::function<bool(const InstanceUnit&)> holds;
  };
  const Case cases[] = {
      {"stun", [](BuffTemplate& t) { t.MakeStun = true; },
       [](const InstanceUnit& u) { return u.IsStun(); }},
      {"invisible", [](BuffTemplate& t) { t.IsInvisible = true; },
       [](const InstanceUnit& u) { return !u.IsVisible(); }},
      {"invincible", [](BuffTemplate& t) { t.IsInvincible = true; },
       [](const InstanceUnit& u) { return u.IsInvincible(); }},
      {"silent", [](BuffTemplate& t) { t.IsSilent = true; },
       [](const InstanceUnit& u) { return u.IsSilent(); }},
  };
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    ASSERT_TRUE(owner->addBuff(BuffBuilder(id).LifeTime(5000).With(c.edit).Build(), other, nullptr,
                               false, 0));
    zone->Step(1, kTick);
    EXPECT_TRUE(c.holds(*owner));
    owner->removeBuff(id, "code");
    // The status is read one update after the removal, when the period tied to the buff has been
    // dropped.
    zone->Step(1, kTick);
    EXPECT_FALSE(c.holds(*owner));
  }
}

TEST_F(UnitBuffsTest, LongerLifeKeepsTheStunLengthAndTheStatusReportsTheTemplateLife) {
  auto stun = BuffBuilder(1).LifeTime(330).Stun();
  auto hidden =
      BuffBuilder(2).LifeTime(5000).With([](BuffTemplate& t) { t.ClientVisible = false; });
  ASSERT_TRUE(owner->addBuff(stun.Build(), other, nullptr, false, 3));
  ASSERT_TRUE(owner->addBuff(hidden.Build(), other, nullptr, false, 0));
  // Raises the buff's life to 1330 ms, while the stun keeps the 330 ms it was started with.
  owner->GetBuffByID(1)->AddLifeTimeMS(1000);
  // Twelve updates are 396 ms: past the stun, but well within the longer life.
  zone->Step(12, kTick);
  EXPECT_FALSE(owner->IsStun());
  EXPECT_TRUE(owner->has_buff(1));
  const auto status = owner->GetCurrentBuffStatus();
  // Only the visible buff is listed. The hidden one is held as well but left out of the status.
  ASSERT_EQ(status->Length(), 1);
  EXPECT_EQ((*status)[0].BuffTemplateID, 1);
  EXPECT_EQ((*status)[0].SenderID, other->ID());
  // The template's life, not the 1330 ms the state now has, whereas the pass time just below is
  // the real one.
  EXPECT_EQ((*status)[0].TotalTime, 330);
  EXPECT_EQ((*status)[0].PassTime, 12 * kTick);
  EXPECT_EQ((*status)[0].OverlayLevel, 3);
  const auto launched = zone->Recorder().Of<UnitLaunchBuffEvent>();
  ASSERT_EQ(launched.size(), 1u);  // the hidden one sends nothing
  EXPECT_EQ(launched[0]->buffTemplateID, 1);
  EXPECT_EQ(launched[0]->buffTimeMS, 330);
}

TEST_F(UnitBuffsTest, RefusalsAddNothing) {
  rules.formula->refused.insert("TryAddBuff");
  EXPECT_FALSE(owner->addBuff(BuffBuilder(1).LifeTime(100).Build(), other, nullptr, false, 0));
  EXPECT_FALSE(owner->has_buff(1));
  // A refused buff must not get as far as its begin hook.
  EXPECT_EQ(rules.formula->Count("OnBuffBegin"), 0);
  rules.formula->refused.clear();
  EXPECT_FALSE(owner->AddBuff(77));  // the zone has no such template
  int32_t got = 0;
  owner->OnGotBuff().Add([&](InstanceUnit&, InstanceUnit::BuffState& b) { got += b.Data()->ID; });
  EXPECT_TRUE(owner->addBuff(BuffBuilder(5).LifeTime(100).Build(), nullptr, nullptr, false, 0));
  EXPECT_EQ(got, 5);
  EXPECT_EQ(owner->GetBuffByID(5)->SenderID(), owner->ID());  // no sender: the unit itself
}

TEST_F(UnitBuffsTest, APeriodicHitComesFromTheBuffAndItsSourceGoesBackToThePool) {
  ASSERT_TRUE(owner->addBuff(Periodic(9, 5000, 100, true, 0), other, nullptr, false, 0));
  zone->Step(1, 100);  // the pool now holds a source to reuse
  // The pool is shared by the whole program and may already hold sources from other tests, so only
  // the change in its count means something.
  const int32_t pooled = Formula::AttackSource::PoolCount();
  zone->Step(5, 100);
  // One hit in the first update and one in each of the five that follow.
  EXPECT_EQ(owner->hits.size(), 6u);  // every 100 ms
  EXPECT_EQ(owner->fromBuff, 9);
  EXPECT_EQ(Formula::AttackSource::PoolCount(), pooled);
}

TEST_F(UnitBuffsTest, LifeChangesReachClientsOnlyForVisibleBuffs) {
  ASSERT_TRUE(owner->addBuff(BuffBuilder(1).LifeTime(500).Build(), other, nullptr, false, 0));
  auto hidden = BuffBuilder(2).LifeTime(500).With([](BuffTemplate& t) { t.ClientVisible = false; });
  ASSERT_TRUE(owner->addBuff(hidden.Build(), other, nullptr, false, 0));
  // Ten updates leave 330 ms on the clock, so the reset below has something to undo.
  zone->Step(10, kTick);
  for (int32_t id : {1, 2}) {
    owner->GetBuffByID(id)->AddLifeTimeMS(200);
    owner->GetBuffByID(id)->ResetPassTime();
  }
  zone->Step(1, kTick);
  const auto added = zone->Recorder().Of<UnitBuffAddLifeTimeEvent>();
  const auto reset = zone->Recorder().Of<UnitBuffResetLifeTimeEvent>();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->buffTemplateID, 1);
  EXPECT_EQ(added[0]->addTimeMS, 200);
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0]->buffTemplateID, 1);
  EXPECT_EQ(owner->GetBuffByID(1)->LifeTimeMS(), 700);
  // The reset set the time back to zero, and the single update since then added one tick.
  EXPECT_EQ(owner->GetBuffByID(1)->PassTimeMS(), kTick);
}

// Rules that put template 2 in place of template 1 and tag the state.
class SwappingFormula : public testing::ScriptedFormula {
 public:
  bool TryAddBuff(Unit& owner, Unit* sender, Ref<BuffTemplate>& buff,
                  Ref<CommonLang::Object>& tag) override {
    // The base class is called for its recording alone: its answer is ignored, and the tag is set
    // after it so that the marker is what the caller gets.
    ScriptedFormula::TryAddBuff(owner, sender, buff, tag);
    // buff is passed by reference, so this assignment changes which template the caller goes on to
    // add.
    if (buff->ID == 1) buff = BuffBuilder(2).LifeTime(700).Build();
    tag = marker;
    return true;
  }
  // Held as a member so that the test can check that the state carries this very object.
  Ref<CommonLang::Object> marker = New<CommonLang::Object>();
};

TEST_F(UnitBuffsTest, TheAddHookMayReplaceTheTemplateAndGivesTheTag) {
  auto swapping = New<SwappingFormula>();
  // The formula is exchanged before a second zone is made. The fixture's own zone was built with
  // the earlier one.
  rules.factory->formula = swapping;
  testing::TestZone swapZone;
  BuffUnit* unit = swapZone.AddUnitAs<BuffUnit>(UnitBuilder(1).HP(100).Build(), "u", 1, 5, 5);
  ASSERT_TRUE(unit->addBuff(BuffBuilder(1).LifeTime(100).Build(), nullptr, nullptr, false, 0));
  EXPECT_FALSE(unit->has_buff(1));
  ASSERT_TRUE(unit->has_buff(2));
  EXPECT_EQ(unit->GetBuffByID(2)->LifeTimeMS(), 700);
  EXPECT_EQ(unit->GetBuffByID(2)->Tag(), swapping->marker);
  // The fixture disposes only its own zone, so this one is disposed by hand.
  swapZone.Dispose();
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::Instance {
namespace {

TEST_F(UnitBuffsTest, AnEnergyKeyFrameGivesTheOwnerItsEnergy) {
  auto buff = BuffBuilder(1).LifeTime(1000).With([](BuffTemplate& t) {
    auto k = New<BuffTemplate::KeyFrame>();
    k->FrameMS = 0;
    k->Energy = New<EnergyProp>();
    k->Energy->EnergyValue = 7;
    t.KeyFrames->Add(k);
  });
  ASSERT_TRUE(owner->addBuff(buff.Build(), other, nullptr, false, 0));
  // The frame at 0 runs in the first update. The second one shows that it does not run again.
  zone->Step(2, kTick);
  EXPECT_EQ(owner->energies, (std::vector<int32_t>{7}));
}

// A buff that changes the skills: the book becomes the buff's base skill,
// the kept skills (in book order) and the buff's own; its end rebuilds the
// book from the unit's template.
TEST(UnitBuffSkillChange, TheBuffsSkillsReplaceTheBookUntilItEnds) {
  testing::FormulaScope rules;
  auto zone = New<testing::CatalogueZone>();
  // The unit and the buff refer to skills by ID, so the catalogue has to hold all five before
  // either is used.
  for (int32_t id : {101, 102, 103, 201, 202}) zone->Catalogue().addSkill(testing::SkillBuilder(id).Build());
  InstanceUnit* u =
      zone->AddUnit(UnitBuilder(1).HP(100).BaseSkill(101).Skill(102).Skill(103).Build(), "u", 1, 1, 10, 10, 0);
  InstanceUnit* sender =
      zone->AddUnit(UnitBuilder(2).HP(100).Build(), "s", 1, 1, 12, 10, 0);
  zone->Step(1, kTick);
  // Reads the book anew at each call and keeps its order, since the order is part of what is
  // checked.
  auto book = [&] {
    std::vector<int32_t> ids;
    for (const auto& ss : u->SkillStatus()) ids.push_back(ss->ID());
    return ids;
  };
  ASSERT_EQ(book(), (std::vector<int32_t>{101, 102, 103}));

  auto buff = BuffBuilder(7).LifeTime(10000).With([](BuffTemplate& t) {
    t.UnitChangeSkills = true;
    t.UnitBaseSkillID = New<LaunchSkill>(201);
    t.UnitSkills = New<CommonLang::List<Ref<LaunchSkill>>>();
    t.UnitSkills->Add(New<LaunchSkill>(202));
    t.UnitKeepSkillsID = New<CommonLang::List<int32_t>>();
    t.UnitKeepSkillsID->Add(103);
  });
  ASSERT_TRUE(u->addBuff(buff.Build(), sender, nullptr, false, 0));
  // Skill 201 is the buff's base, 103 the one it keeps and 202 its own. Skill 102 is not on the
  // keep list and drops out. The change is in force at once, without a tick.
  EXPECT_EQ(book(), (std::vector<int32_t>{201, 103, 202}));
  EXPECT_EQ(u->DefaultSkill()->ID, 201);

  u->removeBuff(7, "test");
  zone->Step(1, kTick);
  EXPECT_EQ(book(), (std::vector<int32_t>{101, 102, 103}));
  EXPECT_EQ(u->DefaultSkill()->ID, 101);
  zone->Dispose();
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
