/*
 * Checks the skill side of a unit mirror: cool-downs, combo steps, the timeline of a launched
 * skill, chants, and where a unit's skill list comes from. Some tests build a SkillState directly
 * and update it by hand; the others send events to a loose unit and move time on with Step. A
 * loose unit has to be passed to Step, because the layer does not hold it and would not update it.
 * The expected frame numbers depend on the order in which a frame adds its time and checks for an
 * end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "zone/data/skill_records.h"
#include "zone/messages/player_events.h"
#include "zone_client/tests/zone_unit_fixture.h"

namespace CommonAIClient::testing_unit {
namespace {

using CommonAI::Zone::PlayerCDEvent;
using CommonAI::Zone::SkillActiveState;
using CommonAI::Zone::UnitLaunchSkillEvent;
using SkillState = ZoneUnit::SkillState;

// With no times given the event carries no array, and the actions last as long as their template
// says. Given times replace the template's, so {300, 500} makes two actions of 100 ms last 800 ms
// together.
Ref<UnitLaunchSkillEvent> Launch(int32_t skillID, uint8_t actionIndex = 0, std::vector<int32_t> times = {}) {
  auto e = New<UnitLaunchSkillEvent>();
  e->object_id = 1;
  e->skill_id(skillID);
  e->action_index(actionIndex);
  if (!times.empty()) e->action_time_array(New<CommonLang::Array<int32_t>>(std::span<const int32_t>(times)));
  return e;
}

// A share of 0.3 still to run means 70 % has passed: 7000 of 10000 ms. The percentage is worked
// out in Update, so it reads 1 and the skill counts as ready until then; after 33 ms it is 0.7033.
TEST_F(UnitMirrorTest, AFirstCoolDownStartsWithItsShareStillToRun) {
  auto sk = AddSkill(10, {100}, 10000);
  sk->FirstCoolDown = true;
  sk->FirstCoolDownPercent = 0.3f;
  auto u = Loose();
  SkillState s(sk, *u);
  EXPECT_EQ(s.PassTimeMS(), 7000);
  EXPECT_EQ(s.CDPercent(), 1.0f);  // until the first update
  EXPECT_FALSE(s.IsCD());
  s.Update(33);
  EXPECT_EQ(s.CDPercent(), 7033.0f / 10000.0f);
  EXPECT_TRUE(s.IsCD());
}

TEST_F(UnitMirrorTest, CoolDownsFollowTheirStateAndTheirCuts) {
  // Each change runs between the launch and the one update; pass and percent are what that update
  // leaves behind.
  struct Case {
    const char* name;
    std::function<void(SkillState&)> after_launch;
    bool with_action;
    int32_t pass;
    float percent;
  };
  // A 1000 ms cool-down launched, cut or paused, then updated by 100 ms.
  const std::vector<Case> cases = {
      {"runs", [](SkillState&) {}, false, 100, 0.1f},
      {"deactive runs", [](SkillState& s) { s.SetActive(SkillActiveState::Deactive); }, false, 100, 0.1f},
      {"paused stays", [](SkillState& s) { s.SetActive(SkillActiveState::DeactiveAndPause); }, false, 0, 0.0f},
      {"cleared", [](SkillState& s) { s.ClearCD(); }, false, 1100, 1.0f},
      {"cut by time", [](SkillState& s) { s.DecreaseCD(400); }, false, 500, 0.5f},
      {"cut by share", [](SkillState& s) { s.DecreaseCD_Pct(0.25f); }, false, 350, 0.35f},
      {"follows the actions", [](SkillState&) {}, true, 100, 1.0f},
  };
  // A cut moves the pass time forward and the update adds its 100 ms on top: 400 + 100 = 500 by
  // time, 250 + 100 = 350 by share. Clearing fills the whole 1000, so the pass time ends at 1100
  // while the percentage stays at 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sk = AddSkill(10, {300}, 1000);
    sk->IsCoolDownWithAction = c.with_action;
    auto u = Loose();
    SkillState s(sk, *u);
    s.Launch(*Launch(10));
    // A cool-down that goes with the actions takes its length from them, 300 ms here, and not from
    // CoolDownMS. Its percentage stays at 1, so IsCD is false even 100 ms after the launch.
    EXPECT_EQ(s.FullCDTimeMS(), c.with_action ? 300 : 1000);
    const float before = s.CDPercent();
    c.after_launch(s);
    EXPECT_EQ(s.CDPercent(), before);  // cuts wait for the next update
    s.Update(100);
    EXPECT_EQ(s.PassTimeMS(), c.pass);
    EXPECT_FLOAT_EQ(s.CDPercent(), c.percent);
    EXPECT_EQ(s.IsCD(), c.percent < 1.0f);
  }
}

TEST_F(UnitMirrorTest, TheComboWrapsAndLapses) {
  auto sk = AddSkill(10, {100, 100, 100}, 1000);
  sk->IsSingleAction = true;
  sk->SingleActionCoolDownMS = 500;
  auto u = Loose();
  SkillState s(sk, *u);
  s.Launch(*Launch(10, 2));
  EXPECT_EQ(s.CurrentActionID(), 2);
  EXPECT_EQ(s.NextAction(), 0);  // wraps before the combo lapses
  s.ChangeAction(0);
  EXPECT_EQ(s.NextAction(), 1);

  s.Update(1000);  // the cool-down completes: stop = pass = 1000
  // The cut pushes the pass time to 1600, which is 600 ms after the stop and beyond the 500 ms the
  // combo may wait. From then on the next action is the first one, whichever step was last.
  s.DecreaseCD(600);
  for (int32_t step : {0, 1, 2}) {
    s.ChangeAction(step);
    EXPECT_EQ(s.NextAction(), 0) << step;
  }
  sk->IsSingleAction = false;
  EXPECT_EQ(s.NextAction(), 0);
}

TEST_F(UnitMirrorTest, ALaunchPlaysItsActionTimeline) {
  AddSkill(10, {100, 100});
  auto u = Loose();
  Ref<ZoneUnit::ISkillAction> action;
  u->AddOnSkillActionStart([&](ZoneUnit&, ZoneUnit::ISkillAction& a) {
    // Holds the action beyond its end. The unit drops it when it is done, and the loop below still
    // reads it after that.
    action = std::static_pointer_cast<ZoneUnit::ISkillAction>(a.shared_from_this());
  });
  Send(*u, Launch(10, 0, {300, 500}));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->TotalTimeMS(), 800);
  EXPECT_EQ(action->ActionTimeArray(), (std::vector<int32_t>{300, 500}));

  int firstEnded = 0, secondTaken = 0, done = 0, fullPercent = 0;
  // The frame limit keeps the loop finite should the action never finish.
  for (int frame = 1; frame <= 30 && done == 0; ++frame) {
    Step(33, u.get());
    if (firstEnded == 0 && action->CurrentAction() == nullptr) firstEnded = frame;
    if (secondTaken == 0 && action->CurrentActionIndex() == 1 && action->CurrentAction() != nullptr)
      secondTaken = frame;
    if (fullPercent == 0 && action->ExpirePercent() >= 1.0f) fullPercent = frame;
    if (action->IsDone()) done = frame;
  }
  EXPECT_EQ(firstEnded, 10);   // 330 >= 300
  EXPECT_EQ(secondTaken, 11);  // and it adds no time to the second
  // The percentage runs over the total of 800 ms and does not see the frame spent on changing
  // actions or the time left over from the first, so it is full two frames before the action is
  // done.
  EXPECT_EQ(fullPercent, 25);  // 825 >= 800
  EXPECT_EQ(done, 27);         // 16 x 33 = 528 >= 500
  EXPECT_EQ(u->CurrentSkillAction(), nullptr);
}

TEST_F(UnitMirrorTest, AnActionChangeJumpsAheadAndPastTheEndFinishes) {
  auto sk = AddSkill(10, {300, 500});
  auto u = Loose();
  // The changed event hands out the unit's SkillState, so the unit has to own the skill here.
  u->AddSkill(sk, false);
  std::vector<int> changed;
  u->AddOnSkillActionChanged([&](ZoneUnit&, SkillState& s, uint8_t index) {
    EXPECT_EQ(s.ID(), 10);
    changed.push_back(index);
  });
  Send(*u, Launch(10));
  Step(33, u.get());
  ZoneUnit::ISkillAction* action = u->CurrentSkillAction();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->CurrentActionName().str(), "a0");

  Send(*u, New<CommonAI::Zone::UnitSkillActionChangeEvent>(1, 1));
  EXPECT_EQ(action->CurrentActionIndex(), 1);
  EXPECT_EQ(action->CurrentActionName().str(), "a1");
  EXPECT_EQ(u->GetSkillState(10)->CurrentActionID(), 1);
  EXPECT_FALSE(action->IsDone());

  // Index 5 lies past the two actions. It finishes the skill instead of being ignored, and the
  // handler still gets the index as sent.
  Send(*u, New<CommonAI::Zone::UnitSkillActionChangeEvent>(1, 5));
  EXPECT_TRUE(action->IsDone());
  EXPECT_EQ(action->ExpirePercent(), 1.0f);
  EXPECT_EQ(changed, (std::vector<int>{1, 5}));
}

TEST_F(UnitMirrorTest, ALaunchOfASkillTheUnitLacksStillPlays) {
  AddSkill(10, {300});
  auto u = Loose();
  std::vector<std::pair<int32_t, bool>> launches;  // skill id, had a state
  // The state is null when the unit lacks the skill, so handlers have to check it. The event is
  // raised even for skill 77, which has no template at all.
  u->AddOnLaunchSkill([&](ZoneUnit&, SkillState* s, const UnitLaunchSkillEvent& e) {
    launches.emplace_back(e.skill_id(), s != nullptr);
  });
  Send(*u, Launch(10));
  EXPECT_NE(u->CurrentSkillAction(), nullptr);
  EXPECT_EQ(u->LastLaunchSkill(), nullptr);
  Send(*u, Launch(77));  // no template: the playing stops, none starts
  EXPECT_EQ(u->CurrentSkillAction(), nullptr);
  EXPECT_EQ(launches, (std::vector<std::pair<int32_t, bool>>{{10, false}, {77, false}}));
}

// Without a level map the unit takes the template's base skill first and then its list, each skill
// once, so the second 10 adds nothing. With a map, only the skills in the map count, the base
// skill is 0, and 99 is dropped because no template has that id.
TEST_F(UnitMirrorTest, SkillsComeFromTheSnapshotLevelsOrTheTemplate) {
  AddSkill(10, {100});
  AddSkill(11, {100});
  info->BaseSkillID = New<CommonAI::Zone::LaunchSkill>(10);
  info->Skills = New<CommonLang::List<Ref<CommonAI::Zone::LaunchSkill>>>();
  for (int32_t id : {11, 99, 10}) info->Skills->Add(New<CommonAI::Zone::LaunchSkill>(id));

  auto bare = Snapshot(1, 0, 0);
  bare->allSkills = nullptr;  // a snapshot's map, even empty, takes precedence
  auto fromTemplate = ZoneUnit::Create(info->CloneUnitInfo(), bare, *layer, nullptr);
  EXPECT_EQ(fromTemplate->BaseSkillID(), 10);
  std::vector<int32_t> ids;
  for (const auto& s : fromTemplate->GetSkillStatus()) ids.push_back(s->ID());
  EXPECT_EQ(ids, (std::vector<int32_t>{10, 11}));  // the unknown 99 is skipped

  auto syn = Snapshot(2, 0, 0);
  syn->allSkills = New<CommonLang::HashMap<int32_t, int32_t>>();
  syn->allSkills->Put(11, 3);
  syn->allSkills->Put(99, 1);
  auto fromLevels = ZoneUnit::Create(info->CloneUnitInfo(), syn, *layer, nullptr);
  EXPECT_EQ(fromLevels->BaseSkillID(), 0);
  EXPECT_FALSE(fromLevels->HasSkill(10));
  ASSERT_TRUE(fromLevels->HasSkill(11));
  EXPECT_EQ(fromLevels->GetSkillState(11)->Level(), 3);
  CommonLang::HashMap<int32_t, int32_t> levels;
  levels.Put(11, 8);
  fromLevels->GetAllUnitSkills(levels);  // a present key is kept
  EXPECT_EQ(levels.Get(11), 8);
  // A skill that was never launched reads as fully cooled down, and one the unit lacks reads as 0.
  // A 0 alone therefore does not tell a missing skill from one just launched.
  EXPECT_EQ(fromLevels->GetSkillCDProgress(11), 1.0f);
  EXPECT_EQ(fromLevels->GetSkillCDProgress(99), 0.0f);
}

TEST_F(UnitMirrorTest, ACoolDownEventPicksOneChangeForOneOrAllSkills) {
  struct Case {
    const char* name;
    uint8_t mask;  // bit 0 all, 1 by time, 2 by share, 3 clear
    int32_t pass10, pass11;
  };
  // Both skills launched (pass 0 of 1000); the event cuts 200 ms or 50 %.
  const std::vector<Case> cases = {
      {"one by time", 0x2, 200, 0},
      {"all by share", 0x1 | 0x4, 500, 500},
      {"clear wins", 0x1 | 0x2 | 0x8, 1000, 1000},
      {"time before share", 0x2 | 0x4, 200, 0},
      {"no change", 0x1, 0, 0},
  };
  // No frame runs between the launches and the checks: a cut reaches the pass time at once, and
  // only the percentage waits for an update. With several bits set just one change applies, clear
  // first, then time, then share, so 0x2 | 0x4 gives 200 and not 700.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto u = Loose();
    u->AddSkill(AddSkill(10, {100}), false);
    u->AddSkill(AddSkill(11, {100}), false);
    Send(*u, Launch(10));
    Send(*u, Launch(11));
    auto cd = New<PlayerCDEvent>(1);
    cd->mask = c.mask;
    cd->skill_template_id = 10;
    cd->decrease_timeMS = 200;
    cd->decrease_pct = 0.5f;
    Send(*u, cd);
    EXPECT_EQ(u->GetSkillState(10)->PassTimeMS(), c.pass10);
    EXPECT_EQ(u->GetSkillState(11)->PassTimeMS(), c.pass11);
  }
}

// The timer and the skill data come from the event and the templates, so they work without the
// skill on the unit. ChantingSkill and the chant event need a SkillState, hence the second round
// after AddSkill.
TEST_F(UnitMirrorTest, AChantRunsItsTimerAndNamesTheSkillOnlyWhenKnown) {
  auto sk = AddSkill(10, {100});
  sk->ChantTimeMS = 66;
  auto u = Loose();
  int chants = 0;
  u->AddOnChantSkill([&](ZoneUnit&, SkillState& s, const CommonAI::Zone::UnitChantSkillEvent&) {
    EXPECT_EQ(s.ID(), 10);
    ++chants;
  });
  Send(*u, New<CommonAI::Zone::UnitChantSkillEvent>(1, *sk));
  EXPECT_TRUE(u->IsChanttingSkill());
  EXPECT_EQ(u->ChantingSkillData(), sk);
  EXPECT_EQ(u->ChantingSkill(), nullptr);  // the unit lacks the skill
  EXPECT_EQ(chants, 0);

  u->AddSkill(sk, false);
  Send(*u, New<CommonAI::Zone::UnitChantSkillEvent>(1, *sk));
  EXPECT_EQ(chants, 1);
  EXPECT_EQ(u->ChantingSkill(), u->GetSkillState(10));
  EXPECT_EQ(u->ChantingSkillTotalMS(), 66);
  Step(33, u.get());
  EXPECT_EQ(u->ChantingSkillPassMS(), 33);
  Step(33, u.get());
  Step(33, u.get());  // the countdown reports its end a frame late
  EXPECT_FALSE(u->IsChanttingSkill());
  EXPECT_EQ(u->ChantingSkillPassMS(), 0);
}

}  // namespace
}  // namespace CommonAIClient::testing_unit
