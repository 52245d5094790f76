/*
 * Drives HalvoBattlePlay through scripted battles and checks its clock, stage order, digest,
 * failure handling and pooling. The fixture builds plays whose PlayTestScene follows a
 * StageScript, which says after how many frames a stage reaches Guard, ends or throws. Tests then
 * either step frames themselves with UpdateGenerateReport or let GenerateReport or
 * ClientGenerateReport run the stages to the end. Scripts and formations have to be in place
 * before the run starts. The arithmetic in the expectations rests on a default frame of 33 ms.
 */
#include "battle_play/halvo_battle_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ext/c_md5.h"
#include "base/lang/exceptions.h"
#include "battle_play/tests/kit/formations.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone_client/layer/zone_layer.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::DebugLogCapture;
using Testing::PlaySceneData;
using Testing::PlayTestScene;
using Testing::StageScript;

// Builds a new object on every call, so two plays in one test do not share their templates.
Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> Root() {
  return New<CommonAI::Zone::ZoneEditor::EditorTemplates>(
      CommonLang::Str(""), &CommonAI::Zone::TemplateManager::MessageCodec());
}

using Testing::Line;
using Testing::View;

// T has to be written at the call, as in ListOf<Formation>({...}), because it cannot be deduced
// from a braced list.
template <class T>
Ref<CommonLang::List<Ref<T>>> ListOf(std::vector<Ref<T>> items) {
  auto list = New<CommonLang::List<Ref<T>>>();
  for (auto& item : items) list->Add(item);
  return list;
}

class HalvoBattlePlayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Some tests dispose a play themselves while it is still in this list, so Dispose has to bear
    // a second call.
    for (auto& p : plays) p->Dispose();
  }

  // The returned reference stays valid when Make is called again: the vector may move its Ref
  // handles, but the plays they point to stay where they are.
  HalvoBattlePlay& Make(int32_t limitSEC, std::vector<StageScript> scripts, int32_t seed = 120,
                        bool useLayer = false) {
    plays.push_back(New<HalvoBattlePlay>(Root(), PlaySceneData(limitSEC), useLayer, seed));
    // Scripts go to the scene the constructor created, which is why they are set after
    // construction and before any start.
    TestScene(*plays.back()).scripts = std::move(scripts);
    return *plays.back();
  }
  // Gives access to the scripted side of the scene, such as scripts, hpOf and the counters. Fetch
  // it again after Set or Get has prepared the play for another battle.
  static PlayTestScene& TestScene(HalvoBattlePlay& play) {
    auto* scene = dynamic_cast<PlayTestScene*>(play.Scene());
    EXPECT_NE(scene, nullptr);
    return *scene;
  }
  // The one-by-one path with one unit a side.
  static void Start(HalvoBattlePlay& play) {
    // StartGenerateReport takes no arguments and reads both formation lists from the play, so they
    // must be assigned first.
    play.OurFormation = ListOf<Formation>({Line({1})});
    play.EnemyFormation = ListOf<Formation>({Line({2})});
    play.StartGenerateReport();
  }

  std::vector<Ref<HalvoBattlePlay>> plays;
};

TEST_F(HalvoBattlePlayTest, RandomSeedKeepsTheLowWordsRemainderByTwelve) {
  // The seed is cut to its signed low 32 bits, then 120 is added to the remainder by 12.
  // 4294967297 is 2^32 + 1, so its low word is 1 and the result 121; without the cut the remainder
  // would be 5. Negative seeds keep a negative remainder: -13 gives -1 and so 119.
  const std::vector<std::pair<int64_t, int32_t>> table = {
      {0, 120}, {11, 131}, {12, 120}, {-1, 119}, {4294967297LL, 121}, {-13, 119}};
  for (const auto& [seed, expected] : table) EXPECT_EQ(HalvoBattlePlay::GetRandomSeed(seed), expected) << seed;
}

TEST_F(HalvoBattlePlayTest, SeedTextFrameScaleAndTimeLimitComeFromConstructionAndSetters) {
  HalvoBattlePlay& play = Make(90, {}, 125);
  EXPECT_EQ(play.StrRandomSeed(), "125");
  EXPECT_EQ(play.BattleTimeMS(), 90000);
  EXPECT_FALSE(play.IsInfiniteDuration());
  // A play that has not started a stage reports -1, so 0 can mean the first stage.
  EXPECT_EQ(play.Progress(), -1);
  play.SetFrameMS(100);
  EXPECT_EQ(play.FrameMS(), 100);
  // The scale is a whole-number division by the 33 ms base frame: 100 / 33 is 3.
  EXPECT_EQ(play.FrameScale(), 3);
  // New scene data replaces the time limit of an existing play. A limit of 0 means none, and such
  // a play does not count as timed out.
  play.SetNewSceneData(PlaySceneData(0));
  EXPECT_TRUE(play.IsInfiniteDuration());
  EXPECT_FALSE(play.IsTimeout());
}

TEST_F(HalvoBattlePlayTest, GuardRestartsTheClockAndNinetySecondsTimeOutOnThe2728thFrameAfter) {
  DebugLogCapture log;
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 5}});
  Start(play);
  PlayTestScene& scene = TestScene(play);
  for (int32_t i = 0; i < 5; ++i) play.UpdateGenerateReport();
  // Five frames of 33 ms make 165.
  EXPECT_EQ(play.PassMS(), 165);  // time before Guard counts until Guard resets it
  play.UpdateGenerateReport();    // frame 6 first sees Guard
  EXPECT_EQ(play.PassMS(), 0);
  // 2727 frames make 89991 ms, still under the limit of 90000. One more makes 90024 and triggers
  // the time-out.
  for (int32_t i = 0; i < 2727; ++i) play.UpdateGenerateReport();
  EXPECT_EQ(scene.timeOuts, 0);
  EXPECT_FALSE(play.IsTimeout());
  play.UpdateGenerateReport();
  EXPECT_EQ(scene.timeOuts, 1);
  EXPECT_EQ(play.PassMS(), 90024);
  EXPECT_TRUE(play.IsTimeout());
  EXPECT_EQ(scene.stageFrames, 6 + 2728);  // the frame that times out still steps the zone
  const auto texts = log.Texts();
  // The logged frame counts from the start of the stage, 6 + 2728 = 2734, while the logged time
  // counts from Guard.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Scene.TimeOut TotalTimeMS = 90024 frame = 2734"), texts.end());
  EXPECT_TRUE(play.IsSceneBattleOver());
  // A battle ended by time-out counts as not won, yet it is a regular end: no frame error is
  // recorded.
  EXPECT_FALSE(play.GetResult());
  EXPECT_FALSE(play.HasFrameError());
}

TEST_F(HalvoBattlePlayTest, ASecondGuardInALaterStageRestartsTheClockAgain) {
  DebugLogCapture log;
  // Stage one is won at frame 10. Stage two has no end of its own and can only finish through its
  // limit of 1 second.
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 3, .endAfter = 10, .win = true}, {.guardAfter = 4}});
  auto scenes = ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(90), PlaySceneData(1)});
  EXPECT_FALSE(play.GenerateReport(ListOf<Formation>({Line({1})}), ListOf<Formation>({Line({2}), Line({3})}), scenes));
  // Guard seen on frame 5 of stage 2; 31 frames of 33 ms reach 1 s.
  const auto texts = log.Texts();
  // 30 frames after Guard are 990 ms, 31 are 1023. With Guard seen on frame 5 the time-out falls
  // on frame 36, which also shows that frames are counted anew per stage.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Scene.TimeOut TotalTimeMS = 1023 frame = 36"), texts.end());
  EXPECT_EQ(play.Frame(), 36);
  // Progress is the zero-based index of the stage reached, here the second.
  EXPECT_EQ(play.Progress(), 1);
}

TEST_F(HalvoBattlePlayTest, NoTimeLimitRunsUntilTheSceneEndsTheBattle) {
  DebugLogCapture log;
  HalvoBattlePlay& play = Make(0, {{.guardAfter = 1, .endAfter = 3000, .win = true}});
  EXPECT_TRUE(play.GenerateReport(ListOf<Formation>({Line({1})}), ListOf<Formation>({Line({2})}),
                                  ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(0)})));
  EXPECT_EQ(TestScene(play).timeOuts, 0);
  // 3000 frames of 33 ms are 99 seconds.
  EXPECT_EQ(play.Frame(), 3000);  // past 90 s of frames
  EXPECT_EQ(play.Progress(), 0);
  const auto texts = log.Texts();
  // This line is written although no time-out took place, as timeOuts is 0. Without a limit it
  // carries the frame alone and leaves out TotalTimeMS.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Scene.TimeOut frame = 3000"), texts.end());
}

TEST_F(HalvoBattlePlayTest, AStageLossEndsAMultiStageRunWithoutTheStagesAfterIt) {
  struct Case {
    std::vector<bool> wins;
    bool won;
    std::vector<int32_t> stagesRun;
  };
  // The first row has a win scripted after the loss, so a run that carried on would show stage 2
  // in stagesStarted.
  const std::vector<Case> cases = {
      {{true, false, true}, false, {0, 1}},
      {{true, true, true}, true, {0, 1, 2}},
      {{false, true, true}, false, {0}},
  };
  for (const Case& c : cases) {
    std::vector<StageScript> scripts;
    for (bool w : c.wins) scripts.push_back({.guardAfter = 1, .endAfter = 5, .win = w});
    HalvoBattlePlay& play = Make(90, scripts);
    auto scenes = ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(90), PlaySceneData(90), PlaySceneData(90)});
    const bool won = play.GenerateReport(ListOf<Formation>({Line({1})}),
                                         ListOf<Formation>({Line({2}), Line({3}), Line({4})}), scenes);
    EXPECT_EQ(won, c.won);
    EXPECT_EQ(TestScene(play).stagesStarted, c.stagesRun);
  }
}

TEST_F(HalvoBattlePlayTest, NoReportsDigestToTheMd5OfNoBytes) {
  HalvoBattlePlay& play = Make(90, {});
  play.OurFormation = ListOf<Formation>({New<Formation>()});
  play.EnemyFormation = ListOf<Formation>({New<Formation>()});
  play.StartGenerateReport();
  // With no units, nothing reaches the hash, so the digest has no header or count of its own.
  EXPECT_EQ(play.ToReportMd5(false), "d41d8cd98f00b204e9800998ecf8427e");
}

// Writes the low byte first by shifting, so the result does not depend on the byte order of the
// machine. 500 in 4 bytes becomes F4 01 00 00.
void PutLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// index, template, remaining HP, dealt, taken, cure.
void Record(std::vector<uint8_t>& out, int32_t index, int32_t tpl, int64_t hp, int64_t dealt, int64_t taken,
            int64_t cure) {
  // A record takes 40 bytes: two 4-byte fields and four 8-byte ones. Negative numbers go in as
  // two's complement, so -5 is FB followed by seven FF bytes.
  PutLE(out, static_cast<uint32_t>(index), 4);
  PutLE(out, static_cast<uint32_t>(tpl), 4);
  for (int64_t v : {hp, dealt, taken, cure}) PutLE(out, static_cast<uint64_t>(v), 8);
}

TEST_F(HalvoBattlePlayTest, DigestCoversHomeUnitsPetsTriggersThenVisitors) {
  DebugLogCapture log;
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 1, .endAfter = 2, .win = true}});
  PlayTestScene& scene = TestScene(play);
  // Remaining HP is keyed by template id, and the values differ so that swapped records change the
  // digest.
  scene.hpOf = {{11, 500}, {12, 40}, {21, 30}, {22, 31}, {31, 7}, {41, 900}};
  auto home = Line({11, 12}, {21, 22}, {31});
  auto visit = Line({41});
  EXPECT_TRUE(play.GenerateReport(ListOf<Formation>({home}), ListOf<Formation>({visit}),
                                  ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(90)})));
  auto unitOf = [](const Ref<UnitViewList>& list, int32_t i) { return (*list)[i]->unit; };
  // The totals are set after the battle and still show up in the digest, so it reads the units'
  // report data when called.
  unitOf(home->UnitList, 0)->ReportData()->AttackDamage->total = 1234;
  unitOf(home->UnitList, 1)->ReportData()->HittedDamage->total = -5;
  // 1 << 40 does not fit in 32 bits, so a cure total cut to an int would change the digest.
  unitOf(home->PetList, 1)->ReportData()->Cure->total = 1LL << 40;
  unitOf(visit->UnitList, 0)->ReportData()->AttackDamage->total = 77;

  std::vector<uint8_t> bytes;
  // The order of records is part of the format: home units, pets, triggers, then the visitors.
  // Both pets carry index 99 and the trigger 100, as Line sets them up.
  Record(bytes, 0, 11, 500, 1234, 0, 0);
  Record(bytes, 1, 12, 40, 0, -5, 0);
  Record(bytes, 99, 21, 30, 0, 0, 0);
  Record(bytes, 99, 22, 31, 0, 0, 1LL << 40);
  Record(bytes, 100, 31, 7, 0, 0, 0);
  Record(bytes, 0, 41, 900, 77, 0, 0);
  const std::string expected(CommonLang::CMD5::CalculateMD5(std::span<const uint8_t>(bytes)).view());
  EXPECT_EQ(play.ToReportMd5(true), expected);
  EXPECT_EQ(expected.size(), 32u);

  const auto texts = log.Texts();
  const auto md5Line = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("ToMd5 : ", 0) == 0; });
  ASSERT_NE(md5Line, texts.end());
  // The logged text is matched down to its blanks and line breaks, and every entry, the last one
  // included, ends with a blank and two line breaks.
  EXPECT_EQ(md5Line->rfind("ToMd5 : index = 0\n      ", 0), 0u);
  EXPECT_NE(md5Line->find(" \n\nindex = 1\n      "), std::string::npos);
  EXPECT_EQ(md5Line->substr(md5Line->size() - 3), " \n\n");

  // Same index: the last pet and the last trigger win.
  const auto ours = play.GetOurRemainHP();
  // Five home views give four entries, because the pets share index 99 and the second one's 31
  // replaces 30. The digest above keeps both records.
  EXPECT_EQ(ours->Count(), 4);
  EXPECT_EQ(ours->Get(0), 500);
  EXPECT_EQ(ours->Get(1), 40);
  EXPECT_EQ(ours->Get(99), 31);
  EXPECT_EQ(ours->Get(100), 7);
  const auto theirs = play.GetEnemyRemainHP();
  EXPECT_EQ(theirs->Count(), 1);
  EXPECT_EQ(theirs->Get(0), 900);
}

TEST_F(HalvoBattlePlayTest, AViewWithoutAUnitIsRefusedByTheDigestNamingSideAndSlot) {
  HalvoBattlePlay& play = Make(90, {});
  Start(play);
  EXPECT_NO_THROW(play.ToReportMd5(false));
  const auto& visit = (*play.EnemyFormation)[0];
  // Added after Start has placed the units, so the view has no unit behind it. The message must
  // name its slot 4, not its position 1 in the list.
  visit->UnitList->Add(View(5, 4));  // never placed
  try {
    play.ToReportMd5(false);
    FAIL() << "no error";
  } catch (const CommonLang::InvalidOperationException& e) {
    EXPECT_NE(std::string(e.what()).find("visit"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("slot 4"), std::string::npos) << e.what();
  }
}

TEST_F(HalvoBattlePlayTest, AThrowingFrameIsLoggedRecordedAndEndsTheReportRun) {
  DebugLogCapture log;
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 1, .throwAt = 3}});
  Start(play);
  // Calls after the failure are harmless no-ops, so a caller's loop needs no check of its own
  // after each frame.
  for (int32_t i = 0; i < 3000; ++i) EXPECT_NO_THROW(play.UpdateGenerateReport());
  // The failing frame is the last one stepped: the broken code is not
  // called again.
  EXPECT_EQ(play.SelfFrame(), 3);
  EXPECT_EQ(TestScene(play).stageFrames, 3);
  EXPECT_TRUE(play.HasFrameError());
  EXPECT_TRUE(play.IsReportFailed());
  // A thrown error and a reached frame cap both set HasFrameError; this flag tells them apart.
  EXPECT_FALSE(play.IsFrameCapReached());
  EXPECT_EQ(play.FrameErrorCount(), 1);
  EXPECT_EQ(play.FirstFrameError(), "scripted frame failure");
  EXPECT_EQ(play.ReportError(), "scripted frame failure");
  EXPECT_EQ(play.ToReportMd5(false).size(), 32u);  // still digested
  const auto errors = log.Texts(LogLevel::Error);
  // One entry for 3000 calls: the failure is logged when it happens and not repeated on later
  // calls.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "GenerateReport scripted frame failure");
}

TEST_F(HalvoBattlePlayTest, APooledPlayStartsItsNextBattleWithoutTheLastOnesFailure) {
  HalvoBattlePlay::Put(nullptr);
  auto play = HalvoBattlePlay::Get(Root(), PlaySceneData(90), false, 121);
  plays.push_back(play);
  TestScene(*play).scripts = {{.guardAfter = 1, .throwAt = 1}};
  Start(*play);
  play->UpdateGenerateReport();
  ASSERT_TRUE(play->IsReportFailed());
  // Set is called without Dispose in between, so it has to clear the recorded failure itself.
  play->Set(Root(), PlaySceneData(90), false, 122);
  EXPECT_FALSE(play->IsReportFailed());
  EXPECT_EQ(play->ReportError(), "");
  TestScene(*play).scripts = {{.guardAfter = 1, .endAfter = 2}};
  Start(*play);
  play->UpdateGenerateReport();
  play->UpdateGenerateReport();
  EXPECT_TRUE(play->IsSceneBattleOver());
  EXPECT_FALSE(play->IsReportFailed());
}

TEST_F(HalvoBattlePlayTest, AFailingLaterStageEndsTheWholeRunAsFailedWithItsDigest) {
  DebugLogCapture log;
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 1, .endAfter = 3, .win = true}, {.guardAfter = 1, .throwAt = 2}});
  play.OurFormation = ListOf<Formation>({Line({1})});
  play.EnemyFormation = ListOf<Formation>({Line({2}), Line({3})});
  play.SceneData = ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(90), PlaySceneData(90)});
  std::vector<std::pair<bool, std::string>> heard;
  play.FinishCallback = [&](bool won, const std::string& digest) {
    // Read inside the callback, because the failure must already be visible when the listener
    // runs. The won argument is false for a lost battle as well.
    EXPECT_TRUE(play.IsReportFailed());  // a failure, told from a loss
    heard.emplace_back(won, digest);
  };
  play.ClientGenerateReport(nullptr);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].first);
  EXPECT_EQ(heard[0].second.size(), 32u);
  // Stage one ran 3 frames, so the 2 here belongs to the second stage alone.
  EXPECT_EQ(TestScene(play).stageFrames, 2);
  EXPECT_EQ(play.ReportError(), "scripted frame failure");
}

TEST_F(HalvoBattlePlayTest, AStagePastItsFrameCapEndsAsFailed) {
  {
    // Unlimited and never ending: the whole run stops at the fixed cap.
    HalvoBattlePlay& play = Make(0, {{.guardAfter = 1}});
    // Frames of 3300 ms instead of 33 reach the fixed cap in a hundredth of the steps.
    play.SetFrameMS(3300);
    EXPECT_EQ(play.FrameCap(), HalvoBattlePlay::kUnlimitedCapMS / 3300);
    EXPECT_FALSE(play.GenerateReport(ListOf<Formation>({Line({1})}), ListOf<Formation>({Line({2})}),
                                     ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(0)})));
    EXPECT_TRUE(play.IsFrameCapReached());
    EXPECT_TRUE(play.HasFrameError());
    EXPECT_EQ(play.Frame(), play.FrameCap());
  }
  {
    // One by one: a time-out that does not end the battle; the caller's
    // loop stops on the cap.
    HalvoBattlePlay& play = Make(1, {{.guardAfter = 1}});
    // Both parts are divided separately, and each drops its own remainder: 1000 / 33 gives 30
    // frames for the limit, then the frames of the margin are added.
    EXPECT_EQ(play.FrameCap(), 1000 / 33 + HalvoBattlePlay::kCapMarginMS / 33);
    Start(play);
    // Without this the time-out would end the battle long before the cap. It is set after Start
    // and before the first frame.
    TestScene(play).timeOutEnds = false;
    int32_t calls = 0;
    // The bound on calls keeps the test finite even if neither condition is ever met.
    while (!play.IsSceneBattleOver() && !play.IsFrameCapReached() && calls < 100000) {
      play.UpdateGenerateReport();
      ++calls;
    }
    EXPECT_TRUE(play.IsFrameCapReached());
    EXPECT_EQ(play.SelfFrame(), play.FrameCap());
    // The call numbered FrameCap steps the last frame. The next one steps nothing and records that
    // the cap is reached, hence the extra call.
    EXPECT_EQ(calls, play.FrameCap() + 1);
    play.UpdateGenerateReport();
    EXPECT_EQ(play.SelfFrame(), play.FrameCap());
    // Calling again after the cap neither advances the frame nor adds a second error.
    EXPECT_EQ(play.FrameErrorCount(), 1);
  }
}

TEST_F(HalvoBattlePlayTest, AWholeRunThatThrowsStillReportsAFailedOutcome) {
  DebugLogCapture log;
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 1, .throwAt = 2}});
  play.OurFormation = ListOf<Formation>({Line({1})});
  play.EnemyFormation = ListOf<Formation>({Line({2})});
  play.SceneData = ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(90)});
  std::vector<std::pair<bool, std::string>> heard;
  play.FinishCallback = [&](bool won, const std::string& digest) { heard.emplace_back(won, digest); };
  play.ClientGenerateReport(nullptr);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].first);
  // The digest is still formed from the units as the failing frame left them, so the listener gets
  // a full 32 characters.
  EXPECT_EQ(heard[0].second.size(), 32u);
  EXPECT_TRUE(play.HasRunFailed());
  EXPECT_EQ(play.RunError(), "scripted frame failure");
  EXPECT_FALSE(log.Texts(LogLevel::Error).empty());

  // Without a scene not even the digest can be formed.
  HalvoBattlePlay& gone = Make(90, {});
  gone.Dispose();
  heard.clear();
  // Assigned after Dispose, because Dispose clears the callback.
  gone.FinishCallback = [&](bool won, const std::string& digest) { heard.emplace_back(won, digest); };
  gone.ClientGenerateReport(nullptr);
  // The listener is called exactly once even here, so code waiting for the outcome does not hang.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].first);
  EXPECT_EQ(heard[0].second, "");
  EXPECT_TRUE(gone.HasRunFailed());
}

TEST_F(HalvoBattlePlayTest, AWholeRunThatWinsHandsWonAndTheDigestToTheCallback) {
  HalvoBattlePlay& play = Make(90, {{.guardAfter = 1, .endAfter = 4, .win = true}});
  play.OurFormation = ListOf<Formation>({Line({1})});
  play.EnemyFormation = ListOf<Formation>({Line({2})});
  play.SceneData = ListOf<CommonAI::Zone::ZoneEditor::SceneData>({PlaySceneData(90)});
  std::vector<std::pair<bool, std::string>> heard;
  play.FinishCallback = [&](bool won, const std::string& digest) { heard.emplace_back(won, digest); };
  play.ClientGenerateReport(nullptr);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].first);
  // Forming the digest again gives the same text, so the units and their reports must survive the
  // end of the run.
  EXPECT_EQ(heard[0].second, play.ToReportMd5(false));
  EXPECT_FALSE(play.HasRunFailed());
}

TEST_F(HalvoBattlePlayTest, ResultWithoutABattleOverIsAClearError) {
  HalvoBattlePlay& play = Make(90, {});
  // A play that has not finished has no result, and it throws instead of returning false, which
  // would read as a loss.
  EXPECT_THROW(play.GetResult(), CommonLang::InvalidOperationException);
  play.Dispose();
  EXPECT_EQ(play.Scene(), nullptr);
  EXPECT_THROW(play.GetResult(), CommonLang::InvalidOperationException);
}

TEST_F(HalvoBattlePlayTest, FrameScaleGoesToEachPlaysOwnZone) {
  HalvoBattlePlay& fast = Make(90, {});
  HalvoBattlePlay& plain = Make(90, {});
  fast.SetFrameMS(66);
  Start(fast);
  Start(plain);
  // Plain is started after fast while both are alive. If the scale were shared, fast would read 1
  // here instead of 66 / 33 = 2.
  EXPECT_EQ(fast.Scene()->FrameScale(), 2);
  EXPECT_EQ(plain.Scene()->FrameScale(), 1);
}

TEST_F(HalvoBattlePlayTest, GuardStageEventHeardFromTheLayerRestartsTheClock) {
  // No scripts are given, so Guard reaches the play through the layer's message alone.
  HalvoBattlePlay& play = Make(90, {}, 120, true);
  ASSERT_NE(play.Layer(), nullptr);
  Start(play);
  play.StartClientGenerateReport();
  play.StartClientGenerateReport();  // subscribes once
  EXPECT_EQ(play.Layer()->MessageReceived.Count(), 1);
  for (int32_t i = 0; i < 3; ++i) play.UpdateGenerateReport();
  play.Layer()->ProcessMessage(New<HalvoStageEvent>(StageState::Wait));
  // Three frames make 99 ms, and the Wait event leaves them untouched; only Guard resets the
  // clock.
  EXPECT_EQ(play.PassMS(), 99);
  play.Layer()->ProcessMessage(New<HalvoStageEvent>(StageState::Guard));
  EXPECT_EQ(play.PassMS(), 0);
}

TEST_F(HalvoBattlePlayTest, PoolHandsBackAPutPlaySetForTheNewBattle) {
  HalvoBattlePlay::Put(nullptr);
  auto first = HalvoBattlePlay::Get(Root(), PlaySceneData(90), false, 121);
  first->FinishCallback = [](bool, const std::string&) {};
  first->Dispose();
  // Dispose sets progress to 0, not to the -1 of a newly built play.
  EXPECT_EQ(first->Progress(), 0);
  EXPECT_FALSE(static_cast<bool>(first->FinishCallback));
  EXPECT_EQ(first->Scene(), nullptr);
  HalvoBattlePlay::Put(first);
  auto again = HalvoBattlePlay::Get(Root(), PlaySceneData(0), false, 130);
  // The same object comes back, so whatever Get prepares must replace the old scene, seed and
  // limit completely.
  EXPECT_EQ(again, first);
  EXPECT_NE(again->Scene(), nullptr);
  EXPECT_EQ(again->StrRandomSeed(), "130");
  EXPECT_TRUE(again->IsInfiniteDuration());
  auto fresh = HalvoBattlePlay::Get(Root(), PlaySceneData(90), false, 121);
  // While the pooled play is in use, a further Get has to return a different one.
  EXPECT_NE(fresh, first);
  // These plays were not added to the fixture's list, so the test disposes them itself.
  again->Dispose();
  fresh->Dispose();
}

}  // namespace
}  // namespace HalvoCommon
