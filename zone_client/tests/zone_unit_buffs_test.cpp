/*
 * Checks how a mirrored unit keeps its buffs: when key frames, hit ticks and end frames show their
 * effects, how buffs of several senders live side by side, and how a renewal restarts one. Buffs
 * go on by TryAddBuff or a launch event and come off by a stop event. Effects travel through the
 * layer and return to the unit as object events, so the tests that expect them use a unit the
 * layer holds. Record has to run before the first buff, or the "added" entry is missed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zone/messages/object_events.h"
#include "zone_client/tests/zone_unit_fixture.h"

namespace CommonAIClient::testing_unit {
namespace {

using BuffState = ZoneUnit::BuffState;

// Effects and buff events share one log, so a test can check their order against each other and
// not just that they happened.
class UnitBuffTest : public UnitMirrorTest {
 protected:
  // The names of the effects the unit shows, through the layer, and the
  // buff events in between.
  void Record(ZoneUnit& u) {
    // The handler sees other object events too, launch and stop among them; the cast lets only
    // effects into the log.
    u.AddOnDoEvent([this](ZoneObject&, const CommonAI::Zone::ObjectEvent& e) {
      if (const auto* fx = dynamic_cast<const CommonAI::Zone::UnitEffectEvent*>(&e))
        log.push_back("effect " + fx->effect->Name.str());
    });
    u.AddOnBuffAdded([this](ZoneUnit&, BuffState& b) { log.push_back("added " + std::to_string(b.SenderID())); });
    u.AddOnBuffChanged([this](ZoneUnit&, BuffState& b) { log.push_back("changed " + std::to_string(b.SenderID())); });
    u.AddOnBuffRemoved([this](ZoneUnit&, BuffState& b) { log.push_back("removed " + std::to_string(b.SenderID())); });
  }

  // Addressed to unit 1, the id that Loose and the snapshots here use.
  static Ref<CommonAI::Zone::UnitLaunchBuffEvent> LaunchBuff(int32_t id, uint32_t sender, int32_t timeMS = 10000) {
    return New<CommonAI::Zone::UnitLaunchBuffEvent>(1, id, sender, timeMS, false, 1, 0);
  }

  std::vector<std::string> log;
};

TEST_F(UnitBuffTest, ABuffSyncedMidwaySkipsTheFramesAlreadyDue) {
  auto buff = AddBuff(20);
  buff->KeyFrames->Add(BuffFrame(1000, {Effect("early")}));
  buff->KeyFrames->Add(BuffFrame(5000, {Effect("late")}));
  ZoneUnit* u = Added(Snapshot(1, 0, 0));
  ASSERT_NE(u, nullptr);
  Record(*u);

  u->TryAddBuff(20, 0, false, 10000, 1, 4000);
  BuffState* b = u->GetBuff(20);
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->CDPercent(), 0.4f);
  EXPECT_FALSE(b->IsDone());
  // Ten frames bring the pass time from 4000 to 5000, yet "late" is still missing: a frame
  // compares key frames with the time before its own interval is added.
  for (int i = 0; i < 10; ++i) Step(100);
  EXPECT_EQ(log, (std::vector<std::string>{"added 0"}));
  Step(100);  // the pass time reached 5000 before this frame
  EXPECT_EQ(log, (std::vector<std::string>{"added 0", "effect late"}));
  EXPECT_EQ(b->PassTime(), 5100);
}

TEST_F(UnitBuffTest, TheHitIntervalShowsItsFrame) {
  auto buff = AddBuff(20);
  buff->HitIntervalMS = 300;
  buff->HitKeyFrame = BuffFrame(0, {Effect("tick")});
  ZoneUnit* u = Added(Snapshot(1, 0, 0));
  ASSERT_NE(u, nullptr);
  Record(*u);
  Send(*u, LaunchBuff(20, 0));
  std::vector<int> ticks;
  for (int frame = 1; frame <= 8; ++frame) {
    const size_t before = log.size();
    Step(100);
    if (log.size() > before) ticks.push_back(frame);
  }
  // A fresh interval answers at once, then fires every 300 ms.
  EXPECT_EQ(ticks, (std::vector<int>{1, 4, 7}));
}

// The launches differ only in their sender, 7 and 8. A duplicating template keeps a buff for each;
// otherwise the second launch changes the existing buff, which keeps sender 7.
TEST_F(UnitBuffTest, DuplicatingBuffsKeepOnePerSender) {
  for (bool duplicating : {true, false}) {
    SCOPED_TRACE(duplicating);
    AddBuff(20)->IsDuplicating = duplicating;
    auto u = Loose();
    log.clear();
    Record(*u);
    Send(*u, LaunchBuff(20, 7));
    Send(*u, LaunchBuff(20, 8));
    if (!duplicating) {
      // One buff per template: the second sender renews it.
      EXPECT_EQ(log, (std::vector<std::string>{"added 7", "changed 7"}));
      EXPECT_EQ(u->GetBuffStatus().size(), 1u);
      continue;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"added 7", "added 8"}));
    ASSERT_EQ(u->GetBuffStatus().size(), 2u);
    EXPECT_EQ(u->GetBuffStatus()[0]->SenderID(), 8u);  // the last added first
    ASSERT_NE(u->GetBuff(20), nullptr);                // any sender
    EXPECT_EQ(u->GetBuff(20, 8)->SenderID(), 8u);

    Send(*u, New<CommonAI::Zone::UnitStopBuffEvent>(1, 20, 7));
    EXPECT_EQ(u->GetBuff(20, 7), nullptr);
    ASSERT_NE(u->GetBuff(20, 8), nullptr);
    EXPECT_EQ(u->GetBuff(20)->SenderID(), 8u);
    // Stopping a buff that is not there must leave the other sender's buff alone.
    Send(*u, New<CommonAI::Zone::UnitStopBuffEvent>(1, 20, 7));  // gone already
    EXPECT_EQ(log.back(), "removed 7");
    EXPECT_EQ(u->GetBuffStatus().size(), 1u);
  }
}

TEST_F(UnitBuffTest, EndFrameEffectsComeBeforeTheRemoval) {
  auto buff = AddBuff(20);
  buff->EndKeyFrame = BuffFrame(0, {Effect("end1"), Effect("end2")});
  ZoneUnit* u = Added(Snapshot(1, 0, 0));
  ASSERT_NE(u, nullptr);
  Record(*u);
  Send(*u, LaunchBuff(20, 0));
  Send(*u, New<CommonAI::Zone::UnitStopBuffEvent>(1, 20, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"added 0", "effect end1", "effect end2", "removed 0"}));
  EXPECT_EQ(u->GetBuff(20), nullptr);
}

// At 500 ms the key frame at 100 is already behind, so "again" can show only if the renewal to 0
// makes it due once more. The first step goes from 0 to 100, the second finds 100 reached, shows
// the effect and ends at 200 of 1000.
TEST_F(UnitBuffTest, ARenewalWithALowerPassTimeRestartsTheBuff) {
  auto buff = AddBuff(20);
  buff->KeyFrames->Add(BuffFrame(100, {Effect("again")}));
  ZoneUnit* u = Added(Snapshot(1, 0, 0));
  ASSERT_NE(u, nullptr);
  Record(*u);
  u->TryAddBuff(20, 0, false, 1000, 1, 500);
  u->TryAddBuff(20, 0, false, 1000, 2, 0);  // renewed from the start
  BuffState* b = u->GetBuff(20);
  EXPECT_EQ(b->PassTime(), 0);
  EXPECT_EQ(b->OverlayLevel(), 2);
  Step(100);
  Step(100);
  EXPECT_EQ(log, (std::vector<std::string>{"added 0", "changed 0", "effect again"}));
  EXPECT_FLOAT_EQ(b->CDPercent(), 0.2f);
}

TEST_F(UnitBuffTest, AnUnknownBuffTemplateIsSkipped) {
  auto u = Loose();
  Record(*u);
  Send(*u, LaunchBuff(404, 0));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(u->GetBuffStatus().empty());
}

}  // namespace
}  // namespace CommonAIClient::testing_unit
