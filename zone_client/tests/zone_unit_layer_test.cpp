/*
 * Follows units from end to end: messages go into a layer, and the order of the events that come
 * out is logged and compared. The first test feeds the layer by hand through a unit's whole life,
 * from the add message to the removal. The second runs a local battle, where a zone unit's changes
 * have to reach its mirror by themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/messages/zone_events.h"
#include "zone/units/instance_unit.h"
#include "zone_client/battle/battle_local_play.h"
#include "zone_client/tests/zone_unit_fixture.h"

namespace CommonAIClient::testing_unit {
namespace {

using CommonAI::Zone::SyncPosEvent;

// Kinds without a line here, such as the removal message, are logged as "other".
std::string KindOf(const ZoneLayer::Message& msg) {
  if (dynamic_cast<const CommonAI::Zone::UnitEffectEvent*>(msg.get())) return "effect";
  if (dynamic_cast<const CommonAI::Zone::UnitDamageEvent*>(msg.get())) return "damage";
  if (dynamic_cast<const UnitFieldChangedEvent*>(msg.get())) return "fields";
  if (dynamic_cast<const SyncPosEvent*>(msg.get())) return "positions";
  if (dynamic_cast<const CommonAI::Zone::AddUnitEvent*>(msg.get())) return "add";
  return "other";
}

// Gives these tests a suite name of their own. The once flag in the fixture's suite set-up keeps
// the global registration to a single run although several suites inherit it.
class UnitLayerTest : public UnitMirrorTest {};

TEST_F(UnitLayerTest, AUnitFromTheLayerFollowsItsMessages) {
  info->DamageEffect = Effect("ouch");
  AddBuff(20);
  auto syn = Snapshot(5, 1, 2);
  syn->CurrentBuffStatus = New<ZoneUnit::BuffStatusArray>(1);
  (*syn->CurrentBuffStatus)[0].BuffTemplateID = 20;
  (*syn->CurrentBuffStatus)[0].TotalTime = 5000;
  (*syn->CurrentBuffStatus)[0].PassTime = 1000;

  std::vector<std::string> log;
  // Raised after the layer has applied the message, so in the logs below the kind of a message
  // closes the group of events it caused.
  layer->MessageReceived.Add([&](ZoneLayer&, const ZoneLayer::Message& m) { log.push_back(KindOf(m)); });
  // Entering is the first chance to attach handlers to the unit. Its snapshot buff is already on
  // by then, and the "buff 20" entry shows that a changed event still follows for handlers
  // attached here.
  layer->ObjectEnter.Add([&](ZoneLayer&, ZoneObject& o) {
    auto& u = dynamic_cast<ZoneUnit&>(o);
    // The snapshot's buffs are on before the layer announces the unit.
    log.push_back("enter with " + std::to_string(u.GetBuffStatus().size()) + " buff");
    u.AddOnBuffChanged([&](ZoneUnit&, ZoneUnit::BuffState& b) { log.push_back("buff " + std::to_string(b.BuffID())); });
    u.AddOnHPChanged([&](ZoneUnit&, int64_t o, int64_t n) {
      log.push_back("hp " + std::to_string(o) + ">" + std::to_string(n));
    });
    u.AddOnActionChanged([&](ZoneUnit& x, UnitActionStatus st, const CommonAI::Zone::ObjectEvent*) {
      // The new state has to be stored before its event is raised.
      EXPECT_EQ(x.CurrentState(), st);
      log.push_back("state " + std::to_string(static_cast<int>(st)));
    });
    u.AddOnSyncPos([&] { log.push_back("moved"); });
  });
  // The unit is disposed before the layer announces that it leaves, so a handler here gets an
  // object that is no longer enabled.
  layer->ObjectLeave.Add([&](ZoneLayer&, ZoneObject& o) {
    log.push_back(std::string("leave ") + (o.IsEnable() ? "enabled" : "disposed"));
  });

  SendToLayer(New<CommonAI::Zone::AddUnitEvent>(syn));
  ZoneUnit* u = layer->GetUnit(5);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->X(), 1.0f);
  EXPECT_EQ(u->HP(), 100);
  EXPECT_EQ(u->DisplayName().str(), "Knight");
  EXPECT_EQ(log, (std::vector<std::string>{"enter with 1 buff", "buff 20", "add"}));

  log.clear();
  auto f = Fields(5, UnitFieldChangedEvent::MASK_HP);
  f->currentHP = 60;
  SendToLayer(f);
  // One batch carries states and positions in separate arrays, matched to units by id. The log
  // expects the state first and the move second, both before "positions".
  auto batch = New<SyncPosEvent>(false, false, 1000);
  batch->units_st = New<CommonLang::Array<SyncPosEvent::UnitState>>(1);
  (*batch->units_st)[0].m_ID = 5;
  (*batch->units_st)[0].m_UnitMainState = static_cast<uint8_t>(UnitActionStatus::Move);
  batch->units_pos = New<CommonLang::Array<SyncPosEvent::UnitPos>>(1);
  (*batch->units_pos)[0].m_ID = 5;
  (*batch->units_pos)[0].m_X = 7;
  (*batch->units_pos)[0].m_Y = 8;
  SendToLayer(batch);
  EXPECT_EQ(u->HP(), 60);
  EXPECT_EQ(u->X(), 7.0f);
  EXPECT_EQ(u->Y(), 8.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"hp 100>60", "fields", "state 2", "moved", "positions"}));

  // The damage effect goes back through the layer before the damage itself
  // is announced; the damage state ends with the layer's frames.
  log.clear();
  auto damage = New<CommonAI::Zone::UnitDamageEvent>();
  damage->object_id = 5;
  damage->DamageTimeMS = 33;
  SendToLayer(damage);
  EXPECT_EQ(log, (std::vector<std::string>{"effect", "state 4", "damage"}));
  log.clear();
  // The first frame uses up the 33 ms and the second reports the end, which brings the unit from
  // state 4 (damage) back to state 1 (idle).
  Step(33);
  Step(33);
  EXPECT_EQ(log, (std::vector<std::string>{"state 1"}));

  log.clear();
  SendToLayer(New<CommonAI::Zone::RemoveObjectEvent>(5));
  EXPECT_EQ(layer->GetUnit(5), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"leave disposed", "other"}));
}

TEST_F(UnitLayerTest, AShownLocalBattleMirrorsTheZoneUnitsHP) {
  auto scene = New<CommonAI::Zone::ZoneEditor::SceneData>();
  scene->ID = 3;
  // Until this is set, the root's LoadScene returns null.
  root->scene = scene;
  auto play = New<BattleLocalPlay>(root, scene, true, 5);
  ASSERT_NE(play->Layer(), nullptr);
  // The zone updates between the play's two halves. A single step has to carry a change from the
  // zone to the mirror, as the checks after each step expect.
  auto step = [&] {
    play->BeginUpdate(33);
    play->Zone()->Update(33);
    play->Update();
  };
  step();
  auto* zoneUnit = play->Zone()->AddZoneUnit(info->CloneUnitInfo(), Str("k"), 0, 1, 4, 5, 0);
  ASSERT_NE(zoneUnit, nullptr);
  step();
  ZoneUnit* mirror = play->Layer()->GetUnit(zoneUnit->ID());
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->HP(), zoneUnit->CurrentHP());
  EXPECT_EQ(mirror->MaxHP(), zoneUnit->MaxHP());
  zoneUnit->AddHP(-30);
  step();
  EXPECT_EQ(mirror->HP(), zoneUnit->CurrentHP());
  // Holds only because the zone unit starts with full HP.
  EXPECT_EQ(mirror->HP(), mirror->MaxHP() - 30);
  EXPECT_EQ(mirror->X(), 4.0f);
  // The play has a layer of its own, which the fixture's TearDown does not dispose.
  play->Dispose();
}

}  // namespace
}  // namespace CommonAIClient::testing_unit
