// BattleEditorMgr over the bundled game data: the module's step loaders
// across frames, the staged and routine whole loads, on-demand templates,
// word reports, fly words and the battle log sink.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/word_reports.h"
#include "battle_flow/tests/data/editor_mgr_fixture.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "resources/asset_loader.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_info.h"

namespace BattleDataTest {
namespace {

using CommonAI::Zone::TemplateManager;
using HalvoCommon::FlyWordType;
using Platform::Engine::Routine;

// The battle module's order of the data steps.
Routine ModuleSteps(BattleEditorMgr& mgr) {
  // Each co_await runs a loader to its end, with the frames it waits, before the next begins. The
  // routine holds mgr by reference, so the manager has to outlive it. LoadFinished comes last
  // because it gives back the files the others have read.
  co_await mgr.LoadConfig();
  co_await mgr.LoadAllSpells();
  co_await mgr.LoadAllBuffs();
  co_await mgr.LoadAllUnits();
  co_await mgr.LoadAllSkills();
  co_await mgr.LoadAllScenes();
  co_await mgr.LoadFinished();
}

using EditorMgrTest = Fixture;

// Runs the whole chain and then asks for something from each kind of data. The frame count must be
// above zero, as the loaders wait between files; -1 would mean the chain was still running after
// 200 frames.
TEST_F(EditorMgrTest, TheModuleStepsLoadTheBundledBattle) {
  BattleEditorMgr& mgr = Made();
  ASSERT_GT(RunToEnd(ModuleSteps(mgr)), 0);
  ASSERT_NE(mgr.Templates, nullptr);
  EXPECT_NE(mgr.GetSceneData(9001), nullptr);
  EXPECT_NE(mgr.GetSceneData(9101), nullptr);
  for (int32_t unit : {1001, 1002, 1003}) EXPECT_TRUE(mgr.ValidateUnit(unit)) << unit;
  EXPECT_NE(mgr.Templates->getSpell(100211), nullptr);
  EXPECT_EQ(mgr.Version.str(), "1.0.0");
  EXPECT_EQ(mgr.ResVersion.str(), "1.0.0");
  // Skills are filed under id / 100 in load order.
  ASSERT_NE(mgr.GetUnitAllSkills(1001), nullptr);
  // 100101 / 100 and 100103 / 100 both give 1001, so that unit lists two skills, while 100201 /
  // 100 gives 1002.
  EXPECT_EQ(*mgr.GetUnitAllSkills(1001), (std::vector<int32_t>{100101, 100103}));
  EXPECT_EQ(*mgr.GetUnitAllSkills(1002), (std::vector<int32_t>{100201}));
  // A unit for which no skill was filed gives null and not an empty list, so callers must check
  // before they dereference.
  EXPECT_EQ(mgr.GetUnitAllSkills(1009), nullptr);
  EXPECT_FLOAT_EQ(BattleEditorMgr::GetUnitBaseScaleValue(1009), 1.5f);
  EXPECT_FLOAT_EQ(BattleEditorMgr::GetUnitBaseScaleValue(1001), 1.0f);
  // An id that is no unit at all falls back to a scale of 1, so the lookup needs no check
  // beforehand.
  EXPECT_FLOAT_EQ(BattleEditorMgr::GetUnitBaseScaleValue(4242), 1.0f);
  // The last step gave back what was read; the staged progress is untouched.
  EXPECT_EQ(mgr.ResLoad().Loader().LoadedObjCount(), 0);
  EXPECT_EQ(mgr.Progress(), 0);
}

// The wait comes after a full batch even when no file is left. With 4 a frame, sixteen units fill
// four batches and a fifth step just ends the routine; with 3 a frame, the sixteenth file is a
// batch cut short and the routine ends on that step.
TEST_F(EditorMgrTest, StepLoadersWaitAFrameAfterEveryOnceLoadCountFiles) {
  EXPECT_EQ(BattleEditorMgr::OnceLoadCount, 25);
  // Sixteen units are listed.
  const struct {
    int32_t perFrame;
    std::vector<int> loadedPerFrame;  // units in the catalogue after each step
  } cases[] = {
      {25, {16}},
      {16, {16, 16}},
      {4, {4, 8, 12, 16, 16}},
      {3, {3, 6, 9, 12, 15, 16}},
      {2, {2, 4, 6, 8, 10, 12, 14, 16, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perFrame);
    // Starts each case with a fresh manager, or the units of the case before would already be
    // counted.
    BattleEditorMgr::ResetForTests();
    BattleEditorMgr& mgr = Made();
    ASSERT_GE(RunToEnd(mgr.LoadConfig()), 0);
    BattleEditorMgr::OnceLoadCount = c.perFrame;
    // The first step runs inside StartRoutine, so the first count is taken before a frame has
    // passed.
    const auto handle = mHost->StartRoutine(mgr.LoadAllUnits());
    std::vector<int> loaded;
    for (;;) {
      loaded.push_back(mgr.Templates->getAllUnits()->Count());
      // The size limit ends the loop if the routine never finishes; the comparison below then
      // fails instead of the test hanging.
      if (!handle.IsRunning() || loaded.size() > 10) break;
      Step();
    }
    EXPECT_EQ(loaded, c.loadedPerFrame);
  }
}

// The folder holds one good unit between files that don't parse. A bad file costs one log line and
// is passed over, and the routine goes on to the next.
TEST_F(EditorMgrTest, AStepLoaderSkipsFilesThatDoNotLoad) {
  BattleEditorMgr& mgr = Made();
  mgr.GameEditorData = "GameEditor/data/units/broken/root";
  ASSERT_GE(RunToEnd(mgr.LoadAllUnits()), 0);
  EXPECT_EQ(mgr.EditorTemplates->Templates().getAllUnits()->Count(), 1);
  EXPECT_NE(mgr.EditorTemplates->Templates().getUnit(1009), nullptr);
  // A scale is recorded for the unit that loaded, and the failed files leave no entry behind.
  EXPECT_EQ(BattleEditorMgr::AllUnitsBaseScale.size(), 1u);
  EXPECT_FLOAT_EQ(BattleEditorMgr::GetUnitBaseScaleValue(1009), 1.5f);
  EXPECT_EQ(LinesWith("LoadTemplate Error : GameEditor/data/units/broken/root/units/short").size(), 1u);
  EXPECT_EQ(LinesWith("LoadTemplate Error : GameEditor/data/units/broken/root/units/long").size(), 1u);
}

// The staged load does its work in plain calls without a routine, and the caller reads how far it
// has got from LoadStep and Progress. Each row gives both values as they stand after that call.
TEST_F(EditorMgrTest, LoadUpdateRunsOneStagePerCall) {
  BattleEditorMgr& mgr = Made();
  const struct {
    int32_t step;
    int32_t progress;
    const char* log;
  } stages[] = {
      {1, 5, "LoadTask BattleEditor GetAssemblies useMS = "},
      {2, 15, "LoadTask BattleEditor LoadCFG useMS = "},
      {3, 35, "LoadTask BattleEditor LoadUnits useMS = "},
      {4, 45, "LoadTask BattleEditor LoadSkills useMS = "},
      {5, 55, "LoadTask BattleEditor LoadSpells useMS = "},
      {6, 65, "LoadTask BattleEditor LoadBuffs useMS = "},
      {7, 90, "LoadTask BattleEditor InitPluginsData useMS = "},
      {8, 100, "LoadTask BattleEditor LoadFinish useMS = "},
  };
  for (const auto& s : stages) {
    SCOPED_TRACE(s.log);
    // Emptied before each call, so that the count of one log line belongs to this stage alone.
    mLog.Clear();
    mgr.LoadUpdate();
    EXPECT_EQ(mgr.LoadStep(), s.step);
    EXPECT_EQ(mgr.Progress(), s.progress);
    EXPECT_EQ(LinesWith(s.log).size(), 1u);
    // Units are there as soon as their own stage is over, without waiting for the last one.
    if (s.step == 3) {
      EXPECT_NE(mgr.EditorTemplates->Templates().getUnit(1001), nullptr);
    }
  }
  mLog.Clear();
  // A ninth call is harmless: the step stays at 8 and no stage is logged again.
  mgr.LoadUpdate();
  EXPECT_EQ(mgr.LoadStep(), 8);
  EXPECT_TRUE(LinesWith("LoadTask").empty());
  ASSERT_NE(mgr.Templates, nullptr);
  EXPECT_TRUE(mgr.EditorTemplates->ExistSceneInCache(9001));  // cached, not listed as templates
  EXPECT_NE(mgr.Templates->getSkill(100301), nullptr);
  EXPECT_EQ(mgr.GetUnitAllSkills(1001), nullptr);  // the stages record nothing
  EXPECT_TRUE(BattleEditorMgr::AllUnitsBaseScale.empty());
  EXPECT_EQ(mgr.ResLoad().Loader().LoadedObjCount(), 0);
}

TEST_F(EditorMgrTest, LoadEditorFilesTakesThreeFilesAFrame) {
  BattleEditorMgr& mgr = Made();
  // Wiring, config, sixteen units (5 × 3 + 1), the skills three a frame,
  // one spell, scenes, plug-ins, release: twenty frame waits.
  EXPECT_EQ(RunToEnd(mgr.LoadEditorFiles()), 20);
  ASSERT_NE(mgr.Templates, nullptr);
  EXPECT_TRUE(mgr.EditorTemplates->ExistSceneInCache(9101));
  EXPECT_TRUE(mgr.ValidateUnit(1009));
  // Like the stages and unlike the step loaders, this load records no base scales.
  EXPECT_TRUE(BattleEditorMgr::AllUnitsBaseScale.empty());
  EXPECT_EQ(mgr.ResLoad().Loader().LoadedObjCount(), 0);
}

// The manager is reached both as BattleEditorMgr::Self and as the instance of its base class, and
// the two must be the same object.
TEST_F(EditorMgrTest, CreateMakesOneInstanceAndInitCallsTheFinishAction) {
  int finished = 0;
  BattleEditorMgr::Create([&] { ++finished; });
  BattleEditorMgr* made = BattleEditorMgr::Self();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(HalvoCommon::ClientEditorMgr::Instance(), made);
  EXPECT_EQ(made->GameEditorData.str(), "GameEditor/data");
  // Had this second action been kept, finished would hold 100 or 101 after Init and not 1.
  BattleEditorMgr::Create([&] { finished += 100; });  // an instance exists: nothing
  EXPECT_EQ(BattleEditorMgr::Self(), made);
  // Called through the base class, so the override must be reached. It loads everything before it
  // returns, with no routine or frames.
  HalvoCommon::ClientEditorMgr::Instance()->Init();  // the manager's own load
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(LinesWith("BattleEditorMgr Init").empty());
  EXPECT_NE(made->GetSceneData(9001), nullptr);
  EXPECT_TRUE(made->ValidateUnit(1003));
  EXPECT_EQ(made->Version.str(), "1.0.0");
}

// Here templates are read one at a time on request, with no load of the whole data beforehand. Ids
// that don't exist give null.
TEST_F(EditorMgrTest, SingleTemplatesLoadOnDemand) {
  // The comma operator makes the manager first and then fetches it as the base class's instance;
  // the other way round there would be no instance yet to fetch.
  auto* mgr = dynamic_cast<BattleEditorMgr*>((Made(), HalvoCommon::ClientEditorMgr::Instance()));
  ASSERT_NE(mgr, nullptr);
  const auto unit = mgr->LoadUnitInfo(1002);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Name.str(), "Archer");
  EXPECT_EQ(mgr->LoadUnitInfo(1002), unit);  // the catalogue's, not read again
  ASSERT_NE(mgr->LoadSkill(100201), nullptr);
  EXPECT_EQ(mgr->LoadUnitInfo(4242), nullptr);
  EXPECT_EQ(mgr->LoadSkill(4242), nullptr);
  // The result is not looked at here; the check is that the spell has landed in the catalogue.
  mgr->LoadSpell(100211);
  EXPECT_NE(mgr->EditorTemplates->Templates().getSpell(100211), nullptr);
  EXPECT_NE(mgr->LoadScene(9001), nullptr);
  const auto prop = mgr->GetActorProp(1001);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->Atk, 160);
  // The properties handed out are a separate object from the template's own, so changing them does
  // not alter the template.
  EXPECT_NE(prop, std::dynamic_pointer_cast<HalvoCommon::HalvoActorProp>(mgr->LoadUnitInfo(1001)->Properties));
  EXPECT_EQ(mgr->GetActorProp(4242), nullptr);
}

// Names as letters and ids, so each argument's place shows.
class NamedMgr : public BattleEditorMgr {
 public:
  CommonLang::Str GetUnitDesNameWR(int32_t id) override { return "U" + std::to_string(id); }
  CommonLang::Str GetSkillDesNameWR(int32_t id) override { return "S" + std::to_string(id); }
  CommonLang::Str GetBuffDesNameWR(int32_t id) override { return "B" + std::to_string(id); }
  // Id 0 stands for a buff without text, which lets one case below cover the shorter report.
  CommonLang::Str GetBuffDesName(int32_t id, int32_t value) override {
    return id == 0 ? CommonLang::Str("") : CommonLang::Str("D" + std::to_string(id) + "/" + std::to_string(value));
  }
};

// Fixes the exact text of each kind of report, colour tags included. Names come from NamedMgr, so
// no data is loaded.
TEST_F(EditorMgrTest, WordReportsAsTheBattleLogShowsThem) {
  using namespace HalvoCommon;
  NamedMgr mgr;
  auto launch = [](int64_t ms) {
    LaunchSkillWR r;
    r.timeMS = ms;
    r.skillID = 7;
    return r;
  };
  // Reports show the time left of 90 seconds: 25000 ms leaves 65 s, shown as 1:05, and 0 gives
  // 1:30. At 89999 ms a single millisecond is left, and the started second still counts, so the
  // text is 0:01.
  const LaunchSkillWR launchAt25 = launch(25000), launchAt0 = launch(0), launchLate = launch(89999);
  BlockedSkillWR blocked;
  blocked.timeMS = 25000;
  blocked.blockedSkillID = 1;
  blocked.senderID = 2;
  blocked.fromSkillID = 3;
  BlockedSkillWR blockedEnemy = blocked;
  // For a blocked skill the flag changes the colour of the skill's own name, and the words stay
  // the same.
  blockedEnemy.isEnemy = true;
  AddBuffWR buff;
  buff.timeMS = 25000;
  buff.senderID = 2;
  buff.fromSkillID = 3;
  buff.buffID = 4;
  buff.buffEffectValue = 9;
  AddBuffWR buffEnemyNoText = buff;
  buffEnemyNoText.isEnemy = true;
  // With an empty description the separator before it goes too, so the line ends at B0 with no
  // trailing mark.
  buffEnemyNoText.buffID = 0;
  KillWR kill;
  kill.timeMS = 25000;
  kill.killedID = 5;
  kill.killMP = 300;
  KilledWR killed;
  killed.timeMS = 25000;
  killed.killerID = 6;
  // For killed reports and buffs, the flag picks the colour of the other unit's name: green
  // (ff23ff00) without it, red (fff33333) with it.
  KilledWR killedByEnemy = killed;
  killedByEnemy.isEnemy = true;
  // A bare WordReport matches none of the known kinds and gives an empty text, not an error.
  WordReport plain;
  const struct {
    const char* name;
    const WordReport* report;
    const char* text;
  } cases[] = {
      {"launch", &launchAt25, "<color='#ffeccac8'>1:05 发动<color='#ffd6a850'>[S7]"},
      {"launch at 0", &launchAt0, "<color='#ffeccac8'>1:30 发动<color='#ffd6a850'>[S7]"},
      {"launch at 89.9 s", &launchLate, "<color='#ffeccac8'>0:01 发动<color='#ffd6a850'>[S7]"},
      {"blocked, own", &blocked,
       "<color='#ffeccac8'>1:05 <color='#fff33333'>[S1]被U2<color='#ffd6a850'>[S3]打断"},
      {"blocked, enemy", &blockedEnemy,
       "<color='#ffeccac8'>1:05 <color='#ffd6a850'>[S1]被U2<color='#ffd6a850'>[S3]打断"},
      {"buff with text", &buff,
       "<color='#ffeccac8'>1:05  被<color='#ff23ff00'>U2<color='#ffd6a850'>[S3]<color='#ffd6a850'>B4，D4/9"},
      {"buff, enemy, no text", &buffEnemyNoText,
       "<color='#ffeccac8'>1:05  被<color='#fff33333'>U2<color='#ffd6a850'>[S3]<color='#ffd6a850'>B0"},
      {"kill", &kill, "<color='#ffffa200'><color='#ffeccac8'>1:05 击杀<color='#fff33333'>U5获得300怒气"},
      {"killed", &killed, "<color='#ffeccac8'>1:05 <color='#ffffa200'> 被<color='#ff23ff00'>U6击杀"},
      {"killed by enemy", &killedByEnemy, "<color='#ffeccac8'>1:05 <color='#ffffa200'> 被<color='#fff33333'>U6击杀"},
      {"other", &plain, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mgr.ParseWordReport(*c.report).str(), c.text) << c.name;
}

// The same texts with names from the loaded templates. Ids without a template give an empty name,
// so a report can still be built. The launch time is left unset and reads as 0, hence 1:30.
TEST_F(EditorMgrTest, WordReportNamesComeFromTheGameTemplates) {
  BattleEditorMgr& mgr = Made();
  mgr.Init();
  HalvoCommon::LaunchSkillWR launch;
  launch.skillID = 100101;
  EXPECT_EQ(mgr.ParseWordReport(launch).str(), "<color='#ffeccac8'>1:30 发动<color='#ffd6a850'>[Slash]");
  EXPECT_EQ(mgr.GetUnitDesNameWR(1002).str(), "Archer");
  EXPECT_EQ(mgr.GetUnitDesNameWR(4242).str(), "");
  EXPECT_EQ(mgr.GetBuffDesNameWR(4242).str(), "");
  EXPECT_EQ(mgr.GetBuffDesName(4242, 5).str(), "");
}

// Adds the clean-up of the language hook, a static that would otherwise carry this test's lambda
// into later ones. The base TearDown must still be called, since it drops the runtime and puts
// back the other settings.
class FlyWordTest : public Fixture {
 protected:
  void TearDown() override {
    ConfigToolsHooks::GetLanguageValue = nullptr;
    Fixture::TearDown();
  }
};

// The word comes from one hook and its ending from the other, chosen by the sign of the value: 3
// asks for text 940410296, -5 for 940410297, and 0 adds nothing.
TEST_F(FlyWordTest, AttributeWordsAddTheirRiseOrFall) {
  // Returns the type number in the word, so Attack reads "W14", and an empty word for Kill to show
  // that no ending is added to nothing.
  BattleEditorMgr::GetBattleFlyWord = [](int32_t type) {
    return type == static_cast<int32_t>(FlyWordType::Kill) ? CommonLang::Str("") : CommonLang::Str("W" + std::to_string(type));
  };
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return CommonLang::Str("L" + std::to_string(id)); };
  const struct {
    FlyWordType type;
    int32_t value;
    const char* text;
  } cases[] = {
      {FlyWordType::Attack, 0, "W14"},
      {FlyWordType::Attack, -5, "W14L940410297"},
      {FlyWordType::Attack, 3, "W14L940410296"},
      {FlyWordType::RedDamRate, 1, "W29L940410296"},
      {FlyWordType::AttackSpeed, -1, "W13L940410297"},
      {FlyWordType::Miss, 5, "W1"},      // not an attribute
      {FlyWordType::Charm, 5, "W22"},    // between the attributes, not one
      {FlyWordType::Kill, 5, ""},        // the hook gives nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(BattleEditorMgr::ParseFlyWord(c.type, c.value).str(), c.text) << static_cast<int>(c.type);
  BattleEditorMgr& mgr = Made();
  // None gives an empty text although the hook would have answered with a word for it.
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::None, 5).str(), "");
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Attack, -5).str(), "W14");  // the value is not passed on
  // Cleared inside the test because the next line checks that without a hook the result is empty
  // rather than a failed call.
  BattleEditorMgr::GetBattleFlyWord = nullptr;
  EXPECT_EQ(BattleEditorMgr::ParseFlyWord(FlyWordType::Attack, 3).str(), "");
}

// Messages take two routes here: first through DebugLog, which shows that making the manager
// installed the sink, then straight into PrintBattleLog, one level at a time.
TEST_F(EditorMgrTest, TheBattleLogSinkWritesLevelsZeroAndTwo) {
  Made();
  // These settings belong to the whole process, so they are saved here and put back as soon as the
  // four messages are out.
  const bool trace = HalvoCommon::DebugLog::EnableStackTrace.load();
  const bool console = HalvoCommon::DebugLog::EnableConsole.load();
  const auto level = HalvoCommon::DebugLog::Level();
  HalvoCommon::DebugLog::EnableStackTrace = false;
  HalvoCommon::DebugLog::EnableConsole = false;
  // Warning "c" is absent from the lines expected below while the others arrive, and the direct
  // call with Warning shows that the sink itself drops that level.
  HalvoCommon::DebugLog::SetLevel(HalvoCommon::LogLevel::Log);
  HalvoCommon::DebugLog::Log("a");
  HalvoCommon::DebugLog::Info("b");
  HalvoCommon::DebugLog::Warning("c");
  HalvoCommon::DebugLog::Error("d");
  HalvoCommon::DebugLog::EnableStackTrace = trace;
  HalvoCommon::DebugLog::EnableConsole = console;
  HalvoCommon::DebugLog::SetLevel(level);
  const struct {
    HalvoCommon::LogLevel level;
    const char* line;  // null: dropped
  } cases[] = {
      {HalvoCommon::LogLevel::Log, "Log: BattleControl DebugLog Log : x  "},
      {HalvoCommon::LogLevel::Info, "Log: BattleControl DebugLog Info : x  "},
      {HalvoCommon::LogLevel::Notice, "Log: BattleControl DebugLog Notice : x  "},
      {HalvoCommon::LogLevel::Exception, "Log: <color=#FF8D8D>ERR: BattleControl DebugLog Exception : x  </color>"},
      {HalvoCommon::LogLevel::Error, "Log: <color=#FF8D8D>ERR: BattleControl DebugLog Error : x  </color>"},
      {HalvoCommon::LogLevel::Warning, nullptr},
  };
  const auto installed = LinesWith("BattleControl DebugLog");
  // The error arrives on a Log line like the rest, set apart by the ERR mark and the colour tags
  // around it.
  EXPECT_EQ(installed, (std::vector<std::string>{"Log: BattleControl DebugLog Log : a  ",
                                                 "Log: BattleControl DebugLog Info : b  ",
                                                 "Log: <color=#FF8D8D>ERR: BattleControl DebugLog Error : d  </color>"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // Without this, lines from the case before would be found again, and the dropped Warning could
    // not be told from a written one.
    mLog.Clear();
    BattleEditorMgr::PrintBattleLog("x", c.level);
    const auto lines = LinesWith("BattleControl DebugLog");
    if (c.line == nullptr) {
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
  }
}

}  // namespace
}  // namespace BattleDataTest
