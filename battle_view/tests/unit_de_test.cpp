/*
 * Runs zone events through a UnitDE and checks which of its delegates are raised, in which order
 * and with what values. The event tests add a unit to the mirror, wrap it, send messages and
 * compare the strings that the recording delegates pushed into `calls`. State the wrapper keeps,
 * such as buff records or `isWin`, is read from it directly. A wrapper must be initialised and
 * recorded before the message under test is sent, and the loops that reuse one fixture clear
 * `calls` for each row. The last tests read derived properties, with and without a zone unit
 * behind the wrapper.
 */
#include "battle_view/unit_de.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/placement_math.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/unit_events.h"
#include "zone_client/unit/zone_unit.h"

namespace BattleViewTesting {
namespace {

namespace Zone = CommonAI::Zone;
namespace Halvo = HalvoCommon;
using Platform::Engine::LogCapture;
using Platform::Engine::LogType;

// For event kinds where only the receiver matters: the event is default-constructed and nothing
// but its object id is filled in.
template <class T>
Ref<T> Event(uint32_t id) {
  auto e = New<T>();
  e->object_id = id;
  return e;
}

// A position entry for `id`, as a position batch of the zone delivers it.
void Report(CommonAIClient::ZoneObject& object, float x, float y) {
  // Only the id and the two coordinates are set, and the entry goes straight to the object, so no
  // batch message is built or sent.
  Zone::SyncPosEvent::UnitPos pos;
  pos.m_ID = object.ObjectID();
  pos.m_X = x;
  pos.m_Y = y;
  object.SyncPos(pos);
}

// The time and level come back as `buffTimeMS` and `overlayLevel` of the buff record:
// LaunchBuff(id, 41, 900, 2) must leave a record of buff 41 with 900 and 2.
Ref<Zone::UnitLaunchBuffEvent> LaunchBuff(uint32_t id, int32_t buff, int32_t timeMS, uint8_t level) {
  return New<Zone::UnitLaunchBuffEvent>(id, buff, 0, timeMS, false, level, 0);
}

class UnitDETest : public WrapperTest {
 protected:
  // A wrapper made and initialised as the battle control does when the
  // unit enters the mirror, with every delegate recording into `calls`.
  Ref<UnitDE> Wrap(const Ref<CommonAIClient::ZoneUnit>& unit) {
    auto de = New<UnitDE>();
    // Init runs before the delegates are set, so whatever it might raise does not show up in
    // `calls`.
    de->Init(unit);
    Record(*de);
    return de;
  }

  // Assigned delegates hold one handler, so a test can replace the recording one later. The two
  // Add calls append instead: a handler a test adds afterwards runs behind the recorder and does
  // not replace it.
  void Record(UnitDE& de) {
    // Each delegate below keeps its own copy of `note`, which points back at the fixture. The
    // delegates may outlive this call but must not be raised once the fixture is gone.
    auto note = [this](std::string s) { calls.push_back(std::move(s)); };
    de.OnRebirchEvent = [note] { note("OnRebirchEvent"); };
    de.OnSkillEvent = [note](const Zone::UnitLaunchSkillEvent&) { note("OnSkillEvent"); };
    // Where a delegate carries a simple value it becomes part of the string, so a wrong value
    // fails the same comparison as a wrong delegate.
    de.OnSkillBlockedEvent = [note](int32_t id) { note("OnSkillBlockedEvent " + std::to_string(id)); };
    de.OnSkillStopEvent = [note](int32_t id) { note("OnSkillStopEvent " + std::to_string(id)); };
    de.OnHurtEvent = [note](const Zone::UnitHitEvent&) { note("OnHurtEvent"); };
    de.OnEffectEvent = [note](const Zone::UnitEffectEvent&) { note("OnEffectEvent"); };
    de.OnDeadEvent = [note](const Zone::UnitDeadEvent&) { note("OnDeadEvent"); };
    de.OnBuffBeginEvent = [note](const Zone::UnitLaunchBuffEvent& e) {
      note("OnBuffBeginEvent " + std::to_string(e.buffTemplateID));
    };
    de.AddOnBuffEndEvent([note](const Zone::UnitStopBuffEvent& e) {
      note("OnBuffEndEvent " + std::to_string(e.buffTemplateID));
    });
    de.OnBuffChangedEvent = [note](const Zone::UnitBuffAddLifeTimeEvent& e) {
      note("OnBuffChangedEvent " + std::to_string(e.addTimeMS));
    };
    de.OnUnitDamageEvent = [note](const Zone::UnitDamageEvent&) { note("OnUnitDamageEvent"); };
    de.OnFieldChangedEvent = [note](const Zone::UnitFieldChangedEvent&) { note("OnFieldChangedEvent"); };
    de.OnConSkillEvent = [note] { note("OnConSkillEvent"); };
    // std::to_string turns the bool into 1 or 0, so `on` true with id 31 is recorded as
    // "OnFeatureAction 1 31".
    de.OnFeatureAction = [note](bool on, int32_t id) {
      note("OnFeatureAction " + std::to_string(on) + " " + std::to_string(id));
    };
    de.OnDisplayerFeatureAction = [note](int32_t id) { note("OnDisplayerFeatureAction " + std::to_string(id)); };
    de.OnModifyHPEvent = [note](int64_t hp) { note("OnModifyHPEvent " + std::to_string(hp)); };
    de.OnModifyMPEvent = [note](int32_t mp, bool kill) {
      note("OnModifyMPEvent " + std::to_string(mp) + " " + std::to_string(kill));
    };
    de.OnShieldEvent = [note](int32_t v) { note("OnShieldEvent " + std::to_string(v)); };
    de.OnFlyWordEvent = [note](Halvo::FlyWordType type, int32_t v) {
      note("OnFlyWordEvent " + std::to_string(static_cast<int32_t>(type)) + " " + std::to_string(v));
    };
    de.OnSkillActionChangeEvent = [note](const Zone::UnitSkillActionChangeEvent& e) {
      note("OnSkillActionChangeEvent " + std::to_string(e.ActionIndex));
    };
    // std::to_string prints a float with six decimals, which is why 1.5 is expected as "1.500000".
    de.OnAttackSpeedChangeEvent = [note](float v) { note("OnAttackSpeedChangeEvent " + std::to_string(v)); };
    de.OnPlayActEvent = [note](const Halvo::HalvoPlayActEvent& e) { note("OnPlayActEvent " + e.actionName.str()); };
    de.OnHpChangedEvent = [note](int64_t hp) { note("OnHpChangedEvent " + std::to_string(hp)); };
    de.OnActionChangeEvent = [note] { note("OnActionChangeEvent"); };
    de.OnSyncPosAction = [note] { note("OnSyncPosAction"); };
    de.AddOnClearAllEffectEvent([note] { note("OnClearAllEffectEvent"); });
  }

  // The calls that answer an event kind, without the unit's own state and
  // HP changes the mirror makes while it applies some of them.
  std::vector<std::string> DispatchCalls() const {
    std::vector<std::string> out;
    // rfind with start position 0 can match only at the beginning, so it acts as a prefix test:
    // "OnHpChangedEvent 40" is dropped whatever its number, while "OnModifyHPEvent 5" stays. The
    // order of the rest is kept.
    for (const auto& c : calls)
      if (c != "OnActionChangeEvent" && c.rfind("OnHpChangedEvent", 0) != 0) out.push_back(c);
    return out;
  }

  // Filled in the order the delegates are raised and shared by all wrappers recorded in one test,
  // so a loop over several units has to clear it between rows.
  std::vector<std::string> calls;
};

// One event kind with the calls it must cause. The rows are independent, because the test gives
// each of them a unit and wrapper of its own.
struct DispatchRow {
  const char* kind;
  // Null marks the row that needs a running buff first; the test then sends the launch and the
  // extension itself.
  std::function<Ref<Zone::ObjectEvent>(uint32_t id)> make;
  // An empty list means that the event raises none of the recorded delegates, leaving aside the
  // two kinds that DispatchCalls filters out.
  std::vector<std::string> expected;
  std::function<void(const UnitDE&)> check = nullptr;  // the state the event leaves, or none
};

// Besides the delegate call, a row may check what the event leaves in the wrapper. That is the
// only proof of arrival for a kind such as HalvoSkillEvent, which raises nothing.
TEST_F(UnitDETest, EachEventKindRaisesItsOwnDelegateOnce) {
  const std::vector<DispatchRow> rows = {
      {"UnitRebirthEvent", [](uint32_t id) { return Event<Zone::UnitRebirthEvent>(id); }, {"OnRebirchEvent"},
       [](const UnitDE& de) { EXPECT_FALSE(de.isWin); }},
      {"UnitLaunchSkillEvent", [](uint32_t id) { return Event<Zone::UnitLaunchSkillEvent>(id); }, {"OnSkillEvent"}},
      {"PlayerSkillBlockEvent", [](uint32_t id) { return New<Zone::PlayerSkillBlockEvent>(id, 7); },
       {"OnSkillBlockedEvent 7"}},
      {"PlayerSkillStopEvent", [](uint32_t id) { return New<Zone::PlayerSkillStopEvent>(id, 8); },
       {"OnSkillStopEvent 8"}},
      {"UnitHitEvent", [](uint32_t id) { return Event<Zone::UnitHitEvent>(id); }, {"OnHurtEvent"}},
      {"UnitEffectEvent", [](uint32_t id) { return Event<Zone::UnitEffectEvent>(id); }, {"OnEffectEvent"}},
      {"UnitDeadEvent", [](uint32_t id) { return New<Zone::UnitDeadEvent>(id, 0, false, 0); }, {"OnDeadEvent"}},
      {"UnitLaunchBuffEvent", [](uint32_t id) { return LaunchBuff(id, 41, 900, 2); }, {"OnBuffBeginEvent 41"},
       [](const UnitDE& de) {
         // A failed ASSERT returns from this lambda only, which compiles because the lambda
         // returns void. It keeps the two lines below from reading through a null record.
         ASSERT_NE(de.GetBuffDE(41), nullptr);
         EXPECT_EQ(de.GetBuffDE(41)->buffTimeMS, 900);
         EXPECT_EQ(de.GetBuffDE(41)->overlayLevel, 2);
       }},
      {"UnitStopBuffEvent", [](uint32_t id) { return New<Zone::UnitStopBuffEvent>(id, 41, 0); },
       {"OnBuffEndEvent 41"}},
      {"UnitBuffAddLifeTimeEvent (held)", nullptr, {"OnBuffBeginEvent 42", "OnBuffChangedEvent 250"},
       [](const UnitDE& de) { EXPECT_EQ(de.GetBuffDE(42)->buffTimeMS, 1250); }},
      {"UnitDamageEvent", [](uint32_t id) { return Event<Zone::UnitDamageEvent>(id); }, {"OnUnitDamageEvent"}},
      {"UnitFieldChangedEvent", [](uint32_t id) { return New<Zone::UnitFieldChangedEvent>(id, 0); },
       {"OnFieldChangedEvent"}},
      {"HalvoConSkillEvent", [](uint32_t id) { return New<Halvo::HalvoConSkillEvent>(id, true); }, {"OnConSkillEvent"},
       [](const UnitDE& de) { EXPECT_TRUE(de.CanLanuch); }},
      {"HalvoFeatureEvent", [](uint32_t id) { return New<Halvo::HalvoFeatureEvent>(id, true, 31); },
       {"OnFeatureAction 1 31"}, [](const UnitDE& de) { EXPECT_TRUE(de.IsFeature); }},
      {"HalvoDisplayerFeatureEvent", [](uint32_t id) { return New<Halvo::HalvoDisplayerFeatureEvent>(id, 32); },
       {"OnDisplayerFeatureAction 32"}},
      {"HalvoModifyHPEvent", [](uint32_t id) { return New<Halvo::HalvoModifyHPEvent>(id, -6000000000LL); },
       {"OnModifyHPEvent -6000000000"}},
      {"HalvoModifyMPEvent", [](uint32_t id) { return New<Halvo::HalvoModifyMPEvent>(id, 12, true); },
       {"OnModifyMPEvent 12 1"}},
      {"HalvoShieldEvent", [](uint32_t id) { return New<Halvo::HalvoShieldEvent>(id, 33); }, {"OnShieldEvent 33"}},
      {"HalvoFlyWordEvent",
       [](uint32_t id) { return New<Halvo::HalvoFlyWordEvent>(id, static_cast<Halvo::FlyWordType>(3), 40); },
       {"OnFlyWordEvent 3 40"}},
      {"HalvoSkillEvent", [](uint32_t id) { return New<Halvo::HalvoSkillEvent>(id, 4.5f, 60.0f); }, {},
       [](const UnitDE& de) {
         // The values are stored and not computed, so an exact float comparison holds here.
         EXPECT_EQ(de.AttackRange, 4.5f);
         EXPECT_EQ(de.AttackAngle, 60.0f);
       }},
      {"UnitSkillActionChangeEvent", [](uint32_t id) { return New<Zone::UnitSkillActionChangeEvent>(id, 2); },
       {"OnSkillActionChangeEvent 2"}},
      {"HalvoAttackSpeedChangeEvent", [](uint32_t id) { return New<Halvo::HalvoAttackSpeedChangeEvent>(id, 1.5f); },
       {"OnAttackSpeedChangeEvent 1.500000"}},
      {"HalvoPlayActEvent", [](uint32_t id) { return New<Halvo::HalvoPlayActEvent>(id, Str("Cheer"), 1.0f); },
       {"OnPlayActEvent Cheer"}},
      {"UnitBuffResetLifeTimeEvent", [](uint32_t id) { return New<Zone::UnitBuffResetLifeTimeEvent>(id, 41); }, {}},
      {"UnitBuffAddLifeTimeEvent (not held)", [](uint32_t id) { return New<Zone::UnitBuffAddLifeTimeEvent>(id, 43, 5); },
       {}},
  };
  uint32_t id = 0;
  for (const DispatchRow& row : rows) {
    SCOPED_TRACE(row.kind);
    // A new unit for each row: the buff 41 begun in the UnitLaunchBuffEvent row is not held in the
    // UnitStopBuffEvent row that follows, which still expects its delegate to be raised.
    auto unit = AddUnit(++id);
    ASSERT_NE(unit, nullptr);
    auto de = Wrap(unit);
    // Set to true so that the rebirth row can see the event switch it back to false.
    de->isWin = true;
    calls.clear();
    if (row.make != nullptr) {
      Send(row.make(id));
    } else {
      // The launch gives 1000 ms and the extension adds 250, hence the 1250 that this row checks.
      // Both sends are recorded, so the row expects two calls.
      Send(LaunchBuff(id, 42, 1000, 1));
      Send(New<Zone::UnitBuffAddLifeTimeEvent>(id, 42, 250));
    }
    // EXPECT and not ASSERT, so that the state check and the remaining rows still run after a
    // mismatch.
    EXPECT_EQ(DispatchCalls(), row.expected);
    if (row.check) row.check(*de);
  }
}

// Compares `calls` itself and not DispatchCalls(), because the HP and action changes that the
// filter removes are part of what is tested here.
TEST_F(UnitDETest, UnitChangesOutsideTheEventsReachTheirDelegates) {
  auto unit = AddUnit(1);
  auto de = Wrap(unit);
  using Fields = Zone::UnitFieldChangedEvent;
  // The mask says which fields of the message count as changed; with MASK_HP alone the unit's
  // maximum HP stays as it was.
  auto hp = New<Fields>(1, Fields::MASK_HP);
  hp->currentHP = 40;
  Send(hp);
  unit->SetCurrentState(Zone::UnitActionStatus::Move);
  Report(*unit, 3, 4);
  de->ExcClearAllEffect();
  // The order matters: the single field message raises the HP delegate first and the general one
  // after it. State, position and clearing then follow in the order of the statements above.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnHpChangedEvent 40", "OnFieldChangedEvent", "OnActionChangeEvent",
                                             "OnSyncPosAction", "OnClearAllEffectEvent"}));
  EXPECT_EQ(de->ActionStatus, Zone::UnitActionStatus::Move);
  // 40 HP against a maximum of 100 gives 0.4.
  EXPECT_FLOAT_EQ(de->HPPercent(), 0.4f);
}

// Four events go to one unit. The first three meet a throwing delegate and the fourth does not,
// which shows that the wrapper still answers after the faults.
TEST_F(UnitDETest, AThrowingDelegateIsLoggedAndTheDispatchGoesOn) {
  auto unit = AddUnit(1);
  auto de = Wrap(unit);
  int32_t laterSubscriber = 0;
  // Subscribed on the unit itself, after the wrapper. It can count all four events only if no
  // exception leaves the wrapper's own handler.
  unit->AddOnDoEvent([&](CommonAIClient::ZoneObject&, const Zone::ObjectEvent&) { ++laterSubscriber; });
  // This assignment replaces the recorder, so neither the hurt nor the buff-begin call appears in
  // `calls`; only the log shows that they were attempted.
  de->OnHurtEvent = [](const Zone::UnitHitEvent&) { throw std::runtime_error("hurt view broke"); };
  de->OnBuffBeginEvent = [](const Zone::UnitLaunchBuffEvent&) { throw std::runtime_error("icon broke"); };
  int32_t secondBuffEnd = 0;
  // The buff-end handlers run in the order they were added: the recorder from Wrap, this one, then
  // the counter. The recorder therefore notes the event, while the counter is never reached.
  de->AddOnBuffEndEvent([](const Zone::UnitStopBuffEvent&) { throw std::runtime_error("end broke"); });
  de->AddOnBuffEndEvent([&](const Zone::UnitStopBuffEvent&) { ++secondBuffEnd; });
  LogCapture log;

  EXPECT_NO_THROW(Send(Event<Zone::UnitHitEvent>(1)));
  EXPECT_NO_THROW(Send(LaunchBuff(1, 41, 500, 1)));
  EXPECT_NO_THROW(Send(New<Zone::UnitStopBuffEvent>(1, 41, 0)));
  Send(New<Halvo::HalvoShieldEvent>(1, 9));

  EXPECT_EQ(laterSubscriber, 4);
  EXPECT_EQ(secondBuffEnd, 0);  // a throw ends that raise
  // The launch sets up the record although its delegate throws, and the stop removes it although
  // one of its handlers throws, so a faulty view cannot leave a buff behind.
  EXPECT_EQ(de->GetBuffDE(41), nullptr);  // begun and ended despite the faults
  EXPECT_EQ(calls, (std::vector<std::string>{"OnBuffEndEvent 41", "OnShieldEvent 9"}));
  std::vector<std::string> errors;
  for (const auto& e : log.Entries())
    if (e.type == LogType::Error) errors.push_back(e.text);
  // One error entry for each throw, other log types not counted. ASSERT is needed because the
  // lines below index into the vector.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("OnHurtEvent"), std::string::npos);
  EXPECT_NE(errors[0].find("hurt view broke"), std::string::npos);
  EXPECT_NE(errors[1].find("OnBuffBeginEvent"), std::string::npos);
  EXPECT_NE(errors[2].find("OnBuffEndEvent"), std::string::npos);
}

// Starting a running buff again updates its record in place, so code that holds a BuffDE sees the
// new time and level.
TEST_F(UnitDETest, ABuffStartedTwiceKeepsOneRecord) {
  auto unit = AddUnit(1);
  auto de = Wrap(unit);
  Send(LaunchBuff(1, 41, 500, 1));
  // Kept as a Ref so that the identity of the record can be compared after the second launch and
  // its contents read after the buff has ended.
  const Ref<BuffDE> first = de->GetBuffDE(41);
  Send(LaunchBuff(1, 41, 800, 3));
  EXPECT_EQ(de->allBuffs.Count(), 1);
  EXPECT_EQ(de->GetBuffDE(41), first);
  EXPECT_EQ(first->templateId, 41);
  // The second launch overwrites and does not add up: 500 followed by 800 leaves 800, not 1300.
  EXPECT_EQ(first->buffTimeMS, 800);
  EXPECT_EQ(first->overlayLevel, 3);
  // Both launches raise the begin delegate although there is one record, so a listener must cope
  // with a repeated begin for the same buff.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnBuffBeginEvent 41", "OnBuffBeginEvent 41"}));

  // Ending it hands the record back to the shared queue; ending a buff
  // not held still tells the owner.
  const int32_t freeBefore = BuffDE::FreeCount();
  Send(New<Zone::UnitStopBuffEvent>(1, 41, 0));
  Send(New<Zone::UnitStopBuffEvent>(1, 41, 0));
  // Two stops return one record, because the second finds nothing to hand back.
  EXPECT_EQ(BuffDE::FreeCount(), freeBefore + 1);
  // `first` still points at the returned record, whose template id is now 0. Code that keeps a
  // BuffDE beyond the end of its buff no longer sees that buff.
  EXPECT_EQ(first->templateId, 0);
  // Two begins and two ends: the second stop raises the delegate even without a record.
  EXPECT_EQ(DispatchCalls().size(), 4u);
}

TEST_F(UnitDETest, NothingArrivesAfterDeathOrDispose) {
  // Two ways to cut a wrapper off, run through the same checks: a message that reaches it through
  // the zone, and a direct call by its owner.
  const std::vector<std::pair<const char*, std::function<void(UnitDE&, uint32_t)>>> stops = {
      {"death", [this](UnitDE&, uint32_t id) { Send(New<Zone::UnitDeadEvent>(id, 0, false, 0)); }},
      {"Dispose", [](UnitDE& de, uint32_t) { de.Dispose(); }},
  };
  uint32_t id = 0;
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    auto unit = AddUnit(++id);
    auto de = Wrap(unit);
    stop(*de, id);
    // Clearing comes after the stop, since the death itself raises delegates that are not under
    // test here.
    calls.clear();
    Send(Event<Zone::UnitHitEvent>(id));
    Send(New<Halvo::HalvoModifyHPEvent>(id, 5));
    using Fields = Zone::UnitFieldChangedEvent;
    // An event, an HP change, a state change and a position report are tried in turn, because they
    // reach the wrapper's delegates in different ways and each has to be silent.
    auto hp = New<Fields>(id, Fields::MASK_HP);
    hp->currentHP = 7;
    Send(hp);
    unit->SetCurrentState(Zone::UnitActionStatus::Move);
    Report(*unit, 1, 2);
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(calls.empty()) << calls.front();
    // The wrapper still shows the unit's last state.
    EXPECT_EQ(de->ID(), id);
    EXPECT_EQ(de->Name(), "Knight");
  }
}

TEST_F(UnitDETest, UnitNameJoinsSideTemplateNameAndId) {
  const struct {
    // 4000000000 does not fit into an int32_t, so the last row shows that the id is printed
    // unsigned.
    uint32_t id;
    // Force 0 gets the prefix 我方; 1 and 2 both get 敌方, so the name does not tell the other sides
    // apart.
    uint8_t force;
    const char* expected;
  } rows[] = {{7, 1, "敌方Knight_7"}, {12, 0, "我方Knight_12"}, {4000000000u, 2, "敌方Knight_4000000000"}};
  for (const auto& row : rows) {
    auto de = Wrap(AddUnit(row.id, row.force));
    EXPECT_EQ(de->UnitName(), row.expected);
  }
}

TEST_F(UnitDETest, PropertiesFollowTheUnitAndItsSide) {
  auto prop = New<Halvo::HalvoActorProp>();
  unitProperties = prop;
  // The third argument is the current HP: 25 of 100 gives the 0.25 below, and the 0 of the next
  // unit makes it inactive.
  auto ours = Wrap(AddUnit(1, 0, 25));
  auto theirs = Wrap(AddUnit(2, 1, 0));

  EXPECT_FLOAT_EQ(ours->HPPercent(), 0.25f);
  EXPECT_FLOAT_EQ(ours->MPPercent(), 0.5f);
  EXPECT_FLOAT_EQ(theirs->MPPercent(), 0.0f);  // an inactive unit shows no MP
  EXPECT_TRUE(ours->IsActive());
  EXPECT_FALSE(theirs->IsActive());
  EXPECT_EQ(ours->SyncInfo()->index, 3);
  EXPECT_NE(ours->Prop(), nullptr);
  EXPECT_EQ(ours->Height(), 2.5f);
  EXPECT_EQ(ours->BodyScale(), 1.25f);
  EXPECT_EQ(ours->UnitTemplateID(), 1001);
  EXPECT_EQ(ours->Scale(), (BaseDE::Vector3{1, 1, 1}));
  // The side shows in the sign of x alone: force 0 keeps 1 and force 1 gets -1, which mirrors the
  // unit without changing its size.
  EXPECT_EQ(theirs->Scale(), (BaseDE::Vector3{-1, 1, 1}));
  theirs->isWin = true;
  // Read after `isWin` is set; for a winning unit of force 1 the rotation has to be 270 degrees
  // about y.
  EXPECT_EQ(theirs->Rotation(), Platform::Engine::QuaternionFromEuler({0, 270, 0}));

  // A Prop set before Init is replaced by its own copy.
  auto de = New<UnitDE>();
  // Prop is both setter and getter. Init must end with a property object that is neither null nor
  // the one handed in here, so later edits of `prop` are not edits of the wrapper's object.
  de->Prop(prop);
  de->Init(layer->GetUnit(1) != nullptr ? CommonLang::RefIfHeld(layer->GetUnit(1)) : nullptr);
  EXPECT_NE(de->Prop(), nullptr);
  EXPECT_NE(de->Prop(), prop);
}

// A wrapper initialised with null stays usable: its getters answer from values of its own or with
// zero, and callers need no null check of the unit first.
TEST_F(UnitDETest, WithoutAZoneUnitTheKeptValuesAnswer) {
  auto de = New<UnitDE>();
  de->Init(nullptr);
  // Stores the value that the getter returns while there is no zone unit to compute a share from.
  de->HPPercent(0.75f);
  EXPECT_FLOAT_EQ(de->HPPercent(), 0.75f);
  EXPECT_FLOAT_EQ(de->MPPercent(), 0.0f);
  EXPECT_EQ(de->GetSkillCD(100), 0.0f);
  EXPECT_EQ(de->ZoneUnit(), nullptr);
  EXPECT_EQ(de->Position(), (BaseDE::Vector3{}));
}

}  // namespace
}  // namespace BattleViewTesting
