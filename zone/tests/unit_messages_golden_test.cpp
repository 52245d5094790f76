// One table over a unit's object events: each sample encodes to the
// generator's frame (testdata/gen/zone_messages_unit.py), the frame decodes
// through the shared registry to the same class with the same members but
// those that stay in the process, and encodes to the same bytes again.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/time/multi_time_line.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/unit_message_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Array;
using CommonLang::New;
using CommonLang::Vector::Vector2;
using testing::UnitMessageCatalog;

using Members = std::vector<std::string>;

// One row of the table. `name` also picks the golden frame, so it must match an entry in unit.hex.
// `memoryOnly` is compared for equality with the list of differing members: a member that
// unexpectedly survives the round trip fails the case just as a lost one does, and the names must
// stand in the order in which the comparison reports them.
struct GoldenCase {
  const char* name;
  // Called once by each of the two tests, so it has to build a new event every time and may use
  // nothing but the catalogue it is handed.
  std::function<Ref<Event>(const UnitMessageCatalog&)> make;
  // Members whose values do not cross the stream.
  Members memoryOnly;
};

// The generator's values, set only for the fields `mask` marks, as a unit
// fills its pending event.
Ref<Event> FieldChanged(uint32_t unit, uint32_t mask) {
  // The whole mask is stored before any field is filled, so a bit that matches none of the tests
  // below still reaches the frame, with no value set for it.
  auto e = New<UnitFieldChangedEvent>(unit, 0);
  e->mask = mask;
  using F = UnitFieldChangedEvent;
  // This value and the one for maxHP exceed 4294967295, so a codec that wrote only 32 bits would
  // not reproduce them.
  if (mask & F::MASK_HP) e->currentHP = 123456789012;
  if (mask & F::MASK_MP) e->currentMP = 77;
  if (mask & F::MASK_MAX_HP) e->maxHP = 200000000000;
  if (mask & F::MASK_MAX_MP) e->maxMP = 150;
  // 2.5 and 0.25 have exact binary forms, so the byte comparison does not depend on rounding.
  if (mask & F::MASK_SPEED) e->currentSpeed = 2.5f;
  if (mask & F::MASK_SP) e->currentSP = -5;
  if (mask & F::MASK_MAX_SP) e->maxSP = 60;
  if (mask & F::MASK_FCR) e->currentFCR = 0.25f;
  if (mask & F::MASK_MONEY) e->currentMoney = 9000;
  if (mask & F::MASK_LEVEL) e->level = 42;
  if (mask & F::MASK_DUMMY_0) e->dummy_0 = 1;
  if (mask & F::MASK_DUMMY_1) e->dummy_1 = 2;
  if (mask & F::MASK_DUMMY_2) e->dummy_2 = 3;
  if (mask & F::MASK_DUMMY_3) e->dummy_3 = 4;
  if (mask & F::MASK_DUMMY_4) e->dummy_4 = 5;
  if (mask & F::MASK_DUMMY_5) e->dummy_5 = 6;
  return e;
}

// The array gets exactly as many slots as there are values, filled in the order given.
Ref<Array<int32_t>> Times(std::initializer_list<int32_t> values) {
  auto a = New<Array<int32_t>>(static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (const int32_t v : values) (*a)[i++] = v;
  return a;
}

// Template times and cool-down are not sent; the reader takes them from
// its own template.
const Members kTemplateTimes = {"action_time_array", "TotalCDTimeMS", "TotalActionTimeMS"};

const GoldenCase kCases[] = {
    {"field_changed_hp_sp", [](const auto&) { return FieldChanged(7, 0x0021); }, {}},
    {"field_changed_sp_speed", [](const auto&) { return FieldChanged(7, 0x0030); }, {}},
    {"field_changed_all", [](const auto&) { return FieldChanged(300, 0xFFFF); }, {}},
    {"field_changed_high_bit", [](const auto&) { return FieldChanged(7, 0x10001); }, {}},
    {"chant_skill",
     [](const UnitMessageCatalog& c) {
       // The catalogue leaves the chant time unset, so it is put on the template before the event
       // is built from it. The reference is const but the skill behind it is shared, so the change
       // stays for as long as that catalogue is in use.
       c.multi->ChantTimeMS = 750;
       return New<UnitChantSkillEvent>(12, *c.multi);
     },
     {}},
    {"launch_skill_plain",
     [](const UnitMessageCatalog& c) {
       return New<UnitLaunchSkillEvent>(12, *c.multi, 0, 1.0f, 1000, true, nullptr, 0);
     },
     kTemplateTimes},
    {"launch_skill_times_changed",
     [](const UnitMessageCatalog& c) {
       auto e = New<UnitLaunchSkillEvent>(12, *c.multi, 0, 1.0f, 1000, true, nullptr, 0);
       // 450 replaces the template's 400. With times that differ from the skill's own, the
       // expected list shrinks to the cool-down: the array and the total action time now survive
       // the round trip.
       e->action_time_array(Times({300, 450, 500}));
       return e;
     },
     {"TotalCDTimeMS"}},
    {"launch_skill_single",
     [](const UnitMessageCatalog& c) {
       // Everything here departs from skill 2002: a cool-down of -20 instead of 800, and below a
       // time of 360 that is neither 200 nor 350. No member may therefore be lost. The four
       // different bytes of 0x01020304 would expose a swapped byte order.
       auto e = New<UnitLaunchSkillEvent>(12, *c.single, 1, 1.5f, -20, false,
                                          New<Vector2>(3.5f, -2.25f), 0x01020304u);
       e->action_time_array(Times({360}));
       return e;
     },
     {}},
    {"launch_skill_single_template_time",
     [](const UnitMessageCatalog& c) {
       // The counterpart of the case above: 800 is the template's own cool-down and no times are
       // set, so the three template members are again expected to differ after decoding.
       return New<UnitLaunchSkillEvent>(12, *c.single, 1, 1.0f, 800, false, nullptr, 0);
     },
     kTemplateTimes},
    {"effect",
     [](const UnitMessageCatalog& c) {
       // The skill id given here exists only on the sending side; the decoded event is expected to
       // differ in it.
       auto e = New<UnitEffectEvent>(5, c.castEffect, 2001);
       e->targetId = 9;
       return e;
     },
     {"skillId"}},
    {"do_action", [](const auto&) { return New<UnitDoActionEvent>(5, "施法"); }, {}},
    {"do_action_none",
     [](const auto&) { return New<UnitDoActionEvent>(5, CommonLang::Str()); },
     {}},
    {"hit_plain",
     [](const auto&) {
       auto e = New<UnitHitEvent>(20);
       e->senderId = 44;
       e->hp = 1500;
       e->client_state = 2;
       e->isCritical(true);
       return e;
     },
     {}},
    {"hit_full",
     [](const UnitMessageCatalog& c) {
       // The effect and the attack are catalogue records and must come back equal, since the
       // decoder works with the same templates. The list of further effects is not sent, and the
       // comparison reports it under two member names.
       auto e = New<UnitHitEvent>(20);
       e->senderId = 44;
       e->hp = -250;
       e->client_state = 7;
       e->isDead(true);
       e->effect(c.hitEffect);
       e->SourceAttack(c.hitAttack);
       auto more = New<CommonLang::List<Ref<LaunchEffect>>>();
       more->Add(c.castEffect);
       e->TargetEffects(more);
       return e;
     },
     {"targeteffects", "TargetEffects"}},
    {"dead", [](const auto&) { return New<UnitDeadEvent>(20, 88, true, 5000); }, {}},
    {"rebirth", [](const auto&) { return New<UnitRebirthEvent>(20); }, {}},
    {"damage_knock_down",
     [](const UnitMessageCatalog& c) {
       // The numbers are all zero, but the attack carries the action name "knock", which is
       // expected to be missing on the decoded side.
       return New<UnitDamageEvent>(20, 0, 0, 0.0f, 0.0f, 0.0f, true, c.knockAttack);
     },
     {"DamageActionName"}},
    {"damage_full",
     [](const UnitMessageCatalog& c) {
       return New<UnitDamageEvent>(20, 400, 250, 6.0f, 20.0f, 2.5f, false, c.knockAttack);
     },
     {"DamageActionName"}},
    {"damage_no_source",
     [](const auto&) {
       // Without an attack there is no action name to lose, so DamageActionName is not listed. The
       // last float is -1 instead of the 2.5 of the case above, and ZLimit does not come back
       // equal.
       return New<UnitDamageEvent>(20, 100, 0, 0.0f, 0.0f, -1.0f, false, nullptr);
     },
     {"ZLimit"}},
    {"skill_action_change", [](const auto&) { return New<UnitSkillActionChangeEvent>(20, 2); }, {}},
    {"jump", [](const auto&) { return New<UnitJumpEvent>(20, 8.0f, 30.0f, 4.0f); }, {}},
    {"launch_buff_equip",
     [](const auto&) { return New<UnitLaunchBuffEvent>(31, 4001, 500, 9999, true, 0, 55); },
     {"buffTimeMS", "linkTargetID"}},
    {"launch_buff_timed_level3",
     [](const auto&) { return New<UnitLaunchBuffEvent>(31, 4001, 500, 3000, false, 3, 0); },
     {}},
    {"launch_buff_timed",
     [](const auto&) { return New<UnitLaunchBuffEvent>(31, 4002, 0, 150, false, 0, 0); },
     {}},
    {"stop_buff", [](const auto&) { return New<UnitStopBuffEvent>(31, 4001, 500); }, {}},
    {"buff_add_life_time",
     [](const auto&) { return New<UnitBuffAddLifeTimeEvent>(31, 4001, 1500); },
     {}},
    {"buff_reset_life_time",
     [](const auto&) { return New<UnitBuffResetLifeTimeEvent>(31, 4001); },
     {}},
    {"sync_inventory_item",
     [](const auto&) { return New<UnitSyncInventoryItemEvent>(31, 5001, 3, 12); },
     {}},
    {"use_item", [](const auto&) { return New<UnitUseItemEvent>(31, 5001); }, {}},
    {"sync_time_lines",
     [](const auto&) {
       auto e = New<UnitSyncMultiTimeLine>(31);
       e->timelines = New<CommonLang::List<bool>>(std::initializer_list<bool>{true, false, true});
       return e;
     },
     {}},
    {"sync_time_lines_none", [](const auto&) { return New<UnitSyncMultiTimeLine>(31); }, {}},
    {"start_pick",
     [](const auto&) { return New<UnitStartPickObjectEvent>(31, 1200, 77, "采集中"); },
     {}},
    {"stop_pick", [](const auto&) { return New<UnitStopPickObjectEvent>(31, "interrupted"); }, {}},
    {"got_instance_item",
     [](const auto&) { return New<UnitGotInstanceItemEvent>(31, 0x00ABCDEFu); },
     {}},
    {"unit_force_sync_pos",
     [](const auto&) { return New<UnitForceSyncPosEvent>(31, 10.5f, -3.25f, 1.5f, 3, 1); },
     {}},
    {"object_force_sync_pos",
     [](const auto&) { return New<ObjectForceSyncPosEvent>(902, -1.0f, 64.0f, 3.0f); },
     {}},
    {"spell_lock_target",
     [](const auto&) { return New<SpellLockTargetEvent>(901, 17, 4.5f, 6.5f); },
     {"x", "y"}},
    {"spell_pause", [](const auto&) { return New<SpellPauseEvent>(900, true); }, {}},
};

TEST(UnitMessagesGoldenTest, EncodesToGoldenFramesAndDecodesBack) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new catalogue for each case keeps a template changed by one factory, such as the chant
    // time, out of the next case.
    const UnitMessageCatalog catalog;
    const Ref<Event> value = c.make(catalog);
    const auto golden = testing::UnitMessageGolden(c.name);
    const auto bytes = testing::EncodeFrame(*value, *catalog.templates);
    EXPECT_EQ(bytes, golden) << CommonLang::testing::Hex(bytes);

    // The golden frame is decoded, not the bytes just written, so a fault in writing does not
    // distort the check of reading.
    const Ref<Event> back = std::dynamic_pointer_cast<Event>(testing::DecodeFrame(golden, *catalog.templates));
    // A failed assertion leaves the whole test, so the cases after this one are not run.
    ASSERT_NE(back, nullptr);
    // The addresses are compared: both events must share the same type record, which a base class
    // or a sibling would not.
    EXPECT_EQ(&back->GetTypeMeta(), &value->GetTypeMeta());
    EXPECT_EQ(testing::DifferingMembers(*value, *back), c.memoryOnly);
    // Writing the decoded event again shows that the members listed as memory-only have no effect
    // on the bytes.
    EXPECT_EQ(testing::EncodeFrame(*back, *catalog.templates), golden);
  }
}

TEST(UnitMessagesGoldenTest, TableCoversEveryEventClass) {
  // Every class of both families has a case (and its own type id).
  std::set<const CommonLang::TypeMeta*> covered;
  // One catalogue serves all factories here. Changes they make to its templates do no harm,
  // because only the type of each event is looked at.
  const UnitMessageCatalog catalog;
  for (const GoldenCase& c : kCases) covered.insert(&c.make(catalog)->GetTypeMeta());
  // Several cases for one class count once: the 38 rows give 25 classes. A row for a new class
  // needs this number raised as well.
  EXPECT_EQ(covered.size(), 25u);
}

}  // namespace
}  // namespace CommonAI::Zone
