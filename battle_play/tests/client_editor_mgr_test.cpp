/*
 * Checks that ClientEditorMgr loads an editor root, answers template lookups, builds views and
 * formations, and renders battle records as marked-up text. The text tests need no files, because
 * NamedMgr overrides the name lookups and the expected strings follow from the ids. The lookup and
 * formation tests use LoadedMgr, which copies test data into a temporary folder, points the
 * manager at it and calls Init. InitRefusal shares the copy but leaves Init to the test, which
 * damages the folder first. The instance pointer, the binary-load default, the zone factory and
 * the type registry are process-wide, so setup order matters.
 */
#include "battle_play/client_editor_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/word_reports.h"
#include "zone/data/buff_template.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"
#include "tolvane_paths.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::New;
using CommonLang::Ref;

// Names as the battle flow's manager would give them, to show they pass
// through the virtual operations.
class NamedMgr : public ClientEditorMgr {
 public:
  // The letter tells which lookup was used: id 7 reads S7 as a skill but U7 as a unit, so a
  // mixed-up id shows in the expected text.
  CommonLang::Str GetUnitDesNameWR(int32_t id) override { return "U" + std::to_string(id); }
  CommonLang::Str GetSkillDesNameWR(int32_t id) override { return "S" + std::to_string(id); }
  CommonLang::Str GetBuffDesNameWR(int32_t id) override { return "B" + std::to_string(id); }
  CommonLang::Str GetBuffDesName(int32_t id, int32_t value) override {
    // Id 0 gives no description, which lets a test reach the buff line that ends without one.
    // Other ids carry the value as well, as in D6/50, to show that buffEffectValue arrives here.
    return id == 0 ? CommonLang::Str("") : CommonLang::Str("D" + std::to_string(id) + "/" + std::to_string(value));
  }
};

namespace fs = std::filesystem;

// A copy of editor_min in a fresh folder with the game's extension config
// (the engine's own does not fit the game), read as XML; the test factory
// comes back afterwards.
class EditorRootCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recursive option alone does not allow overwriting, so this throws if the files are
    // already there. Calling SetUp a second time needs the root removed first.
    fs::copy(fs::path(TOLVANE_TESTDATA) / "zone/editor_min", Root(), fs::copy_options::recursive);
    // Has to follow the copy above, since it replaces the config_ext that came along with
    // editor_min.
    fs::copy_file(fs::path(TOLVANE_TESTDATA) / "battle/root/config_ext", Root() / "config_ext",
                  fs::copy_options::overwrite_existing);
    mgr.GameEditorData = Root().string();
    saved = EditorTemplates::DEFAULT_LOAD_FROM_BIN;
    // The flag is static and must be false before Init runs, because the copied root is meant to
    // be read as XML.
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
  }
  void TearDown() override {
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = saved;
    // The factory is static too, so it is set again here for whichever test runs next in the
    // process.
    TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<Testing::PlayTestFactory>());
  }
  // A child of the temporary folder, so a test can delete the whole root and copy it anew while
  // the folder itself stays.
  fs::path Root() const { return temp.Path() / "root"; }

  // Declared before mgr, so it is destroyed after it and the folder outlives the manager that
  // reads from it.
  CommonLang::testing::TempDir temp;
  ClientEditorMgr mgr;
  bool saved = false;
};

class LoadedMgr : public EditorRootCopy {
 protected:
  void SetUp() override {
    // The base step has to come first: Init reads the folder named by GameEditorData and depends
    // on the load flag set there.
    EditorRootCopy::SetUp();
    mgr.Init();
  }
};

TEST(ClientEditorMgrTest, TheLastConstructedManagerIsTheInstance) {
  ClientEditorMgr first;
  EXPECT_EQ(ClientEditorMgr::Instance(), &first);
  {
    // A derived manager registers as well, so overriding the name lookups does not change which
    // object Instance returns.
    NamedMgr second;
    EXPECT_EQ(ClientEditorMgr::Instance(), &second);
  }
  // Destroying second clears the pointer instead of handing it back to first, which is still alive
  // at this point.
  EXPECT_EQ(ClientEditorMgr::Instance(), nullptr);  // never a dangling manager
}

TEST(ClientEditorMgrTest, ClockCountsDownFromNinetySeconds) {
  NamedMgr mgr;
  // Elapsed time is cut to whole seconds before it is taken from 90. At 29999 ms that is 29
  // elapsed seconds and 61 left, hence 1:01; rounding the remainder down would give 1:00.
  const std::vector<std::pair<int64_t, std::string>> table = {{5000, "1:25"}, {85000, "0:05"}, {0, "1:30"},
                                                              {29999, "1:01"}};
  for (const auto& [ms, clock] : table) {
    LaunchSkillWR r;
    r.timeMS = ms;
    r.skillID = 7;
    EXPECT_EQ(mgr.ParseWordReport(r).str(),
              "<f color='ffeccac8'>" + clock + "</f> 发动<f color='ffd6a850'>[S7]</f>")
        << ms;
  }
}

TEST(ClientEditorMgrTest, EveryRecordKindHasItsExactText) {
  NamedMgr mgr;
  // Here isEnemy picks the colour of the blocked skill's name, while the colour of the blocking
  // skill stays the same.
  auto blocked = [](bool enemy) {
    auto r = New<BlockedSkillWR>();
    r->timeMS = 5000;
    r->blockedSkillID = 1;
    r->senderID = 2;
    r->fromSkillID = 3;
    r->isEnemy = enemy;
    return Ref<WordReport>(r);
  };
  // Here isEnemy colours the sender instead, red ff33333 style for true and green for false. The
  // comma before the description appears only when GetBuffDesName returns text.
  auto buff = [](bool enemy, int32_t buffId) {
    auto r = New<AddBuffWR>();
    r->timeMS = 5000;
    r->senderID = 2;
    r->fromSkillID = 3;
    r->buffID = buffId;
    r->buffEffectValue = 50;
    r->isEnemy = enemy;
    return Ref<WordReport>(r);
  };
  // A kill line wraps the clock inside the outer orange tag, whereas a killed line puts the clock
  // in front of it.
  auto kill = New<KillWR>();
  kill->timeMS = 5000;
  kill->killedID = 4;
  kill->killMP = 200;
  auto killed = [](bool enemy) {
    auto r = New<KilledWR>();
    r->timeMS = 5000;
    r->killerID = 5;
    r->isEnemy = enemy;
    return Ref<WordReport>(r);
  };
  const std::string c = "<f color='ffeccac8'>1:25</f>";
  // Keep the spacing as it is, including the double blank in the buff lines and the blank inside
  // the killed tag, since the comparison is exact. The last row is a plain WordReport, which
  // belongs to no rendered kind and produces no text.
  const std::vector<std::pair<Ref<WordReport>, std::string>> table = {
      {blocked(true), c + " <f color='ffd6a850'>[S1]</f>被U2<f color='ffd6a850'>[S3]</f>打断"},
      {blocked(false), c + " <f color='fff33333'>[S1]</f>被U2<f color='ffd6a850'>[S3]</f>打断"},
      {buff(true, 6), c + "  被<f color='fff33333'>U2</f><f color='ffd6a850'>[S3]</f><f color='ffd6a850'>B6</f>，D6/50"},
      {buff(false, 0), c + "  被<f color='ff23ff00'>U2</f><f color='ffd6a850'>[S3]</f><f color='ffd6a850'>B0</f>"},
      {kill, "<f color='ffffa200'>" + c + " 击杀<f color='fff33333'>U4</f>获得200怒气</f>"},
      {killed(true), c + " <f color='ffffa200'> 被<f color='fff33333'>U5</f>击杀</f>"},
      {killed(false), c + " <f color='ffffa200'> 被<f color='ff23ff00'>U5</f>击杀</f>"},
      {New<WordReport>(), ""},
  };
  // The records are passed as WordReport references, so the text must be chosen by the runtime
  // type. The index printed on failure is the table row.
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(mgr.ParseWordReport(*table[i].first).str(), table[i].second) << i;
}

TEST(ClientEditorMgrTest, OnlyMissAndImmunityHaveBuffWords) {
  ClientEditorMgr mgr;
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Miss, 0), "未命中");
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Immunity, 0), "免疫");
  // The second argument has no influence on the word: 0 and -77 give the same result.
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Immunity, -77), "免疫");
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Stun, 0), "");
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::None, 0), "");
}

TEST(ClientEditorMgrTest, BuffTextComesFromTheBuffsFlyWord) {
  ClientEditorMgr mgr;
  TemplateManager templates;
  auto buff = New<CommonAI::Zone::BuffTemplate>();
  buff->ID = 4001;
  auto prop = New<HalvoBuffProp>();
  prop->FlyWord = FlyWordType::Miss;
  prop->DesNameWR = "shield";
  buff->Properties = prop;
  templates.addBuff(buff);
  // Setting Templates directly makes the buff lookups work without Init or an editor root.
  mgr.Templates = &templates;
  // The text is the word for the property's FlyWord, so the value 3 does not appear in it.
  // DesNameWR is returned as stored.
  EXPECT_EQ(mgr.GetBuffDesName(4001, 3), "未命中");
  EXPECT_EQ(mgr.GetBuffDesNameWR(4001), "shield");
  EXPECT_EQ(mgr.GetBuffDesName(4002, 3), "");  // no such buff
  EXPECT_EQ(mgr.GetBuffDesNameWR(4002), "");
}

TEST_F(LoadedMgr, InitLoadsTheEditorRootAndAnswersLookups) {
  ASSERT_NE(mgr.Templates, nullptr);
  // Templates points into the object held by EditorTemplates and is not a separate copy.
  EXPECT_EQ(mgr.Templates, &mgr.EditorTemplates->Templates());
  EXPECT_EQ(mgr.ResVersion, "1.0.3");
  EXPECT_EQ(mgr.Version, "1.0.0");  // the game's extension config
  EXPECT_TRUE(mgr.ValidateUnit(1001));
  EXPECT_FALSE(mgr.ValidateUnit(5));
  EXPECT_EQ(mgr.GetUnitResName(1001), "knight");
  // Unit 5 does not exist in the test data. Its resource name comes back null and its height falls
  // back to 3.
  EXPECT_TRUE(mgr.GetUnitResName(5).IsNull());
  EXPECT_EQ(mgr.GetUnitHeight(5), 3.0f);
  EXPECT_EQ(mgr.GetUnitHeight(1001), mgr.GetUnitInfo(1001)->BodyHeight);
  EXPECT_NE(mgr.GetSceneData(1), nullptr);
  EXPECT_EQ(mgr.GetSceneData(2), nullptr);
  EXPECT_EQ(mgr.GetUnitDesNameWR(5), "");
  EXPECT_EQ(mgr.GetSkillDesNameWR(9), "");
  EXPECT_EQ(mgr.CreateUnitView(5, 0), nullptr);
  const auto view = mgr.CreateUnitView(1002, 3);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->TemplateID, 1002);
  EXPECT_EQ(view->Index, 3);
  EXPECT_EQ(view->Name, mgr.GetUnitInfo(1002)->Name);
}

using InitRefusal = EditorRootCopy;

// Loading goes on and logs as before, but the manager refuses to hand out
// data that did not read: a battle on it would give another result.
TEST_F(InitRefusal, DataThatDoesNotReadIsRefusedNamingFileAndMember) {
  // Each case names the damage, the function that inflicts it, and the file and member the error
  // has to mention.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> breakRoot;
    std::string file, member;
  };
  // Changes the first match only. The reader is closed before the same path is opened for
  // truncation, and a failed assertion leaves just this lambda, not the test.
  const auto replace = [](const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    std::ofstream(file, std::ios::trunc) << text.replace(at, from.size(), to);
  };
  const std::vector<Case> cases = {
      {"a member that does not convert",
       [&](const fs::path& r) { replace(r / "units" / "1001.xml", "<HealthPoint>500<", "<HealthPoint>lots<"); },
       "units/1001.xml", "UnitInfo/HealthPoint"},
      {"the engine's extension config", [](const fs::path& r) {
         // Undoes the replacement made in SetUp, so the root again holds the config that does not
         // fit the game.
         fs::copy_file(fs::path(TOLVANE_TESTDATA) / "zone/editor_min/config_ext", r / "config_ext",
                       fs::copy_options::overwrite_existing);
       },
       "config_ext", "SimpleCFG"},
      {"no terrain definition", [](const fs::path& r) { fs::remove(r / "terrain_definition"); },
       "terrain_definition", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's damage, and also lets the plain copy in SetUp succeed, which
    // would throw on existing files.
    fs::remove_all(Root());
    SetUp();
    c.breakRoot(Root());
    try {
      mgr.Init();
      ADD_FAILURE() << "accepted";
    } catch (const CommonLang::IOException& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find((Root() / c.file).string()), std::string::npos) << text;
      EXPECT_NE(text.find(c.member), std::string::npos) << text;
      // The message has to stay on one line, even though it carries both a path and a member.
      EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
    // The load itself went through: what did read is there.
    ASSERT_NE(mgr.Templates, nullptr);
    // No case touches unit 1002, so it must be readable whichever file was damaged.
    EXPECT_NE(mgr.GetUnitInfo(1002), nullptr);
    TearDown();
  }
}

TEST_F(LoadedMgr, FormationTakesUnitsBySlotAndPetsFromNine) {
  CommonLang::List<int32_t> units;
  units.Add(1002);
  units.Add(1001);
  CommonLang::List<int32_t> rescue;
  rescue.Add(1001);
  // Index comes from the position in the list, not from the template id: 1002 is first and gets 0.
  // Rescue units go to PetList and are numbered from 9.
  const auto f = mgr.CreateFormation(units, rescue);
  ASSERT_EQ(f->UnitList->Count(), 2);
  EXPECT_EQ((*f->UnitList)[0]->Index, 0);
  EXPECT_EQ((*f->UnitList)[0]->TemplateID, 1002);
  EXPECT_EQ((*f->UnitList)[1]->Index, 1);
  ASSERT_EQ(f->PetList->Count(), 1);
  EXPECT_EQ((*f->PetList)[0]->Index, 9);
  EXPECT_EQ(f->RoleView, nullptr);

  // An unknown template leaves its slot empty.
  CommonLang::List<int32_t> gap;
  gap.Add(1001);
  gap.Add(5);
  gap.Add(1002);
  // Input 1001, 5, 1002 yields two views with indexes 0 and 2. List position and Index therefore
  // differ after a gap, and callers have to read Index.
  const auto g = mgr.CreateFormation(gap, CommonLang::List<int32_t>());
  ASSERT_EQ(g->UnitList->Count(), 2);
  EXPECT_EQ((*g->UnitList)[1]->Index, 2);
}

TEST(StageSceneTest, ShellTypesAreDescribedForScripts) {
  auto& registry = CommonLang::TypeRegistry::Global();
  RegisterBattlePlayTypes(registry);
  // The registry must return the very same type object, so addresses are compared. The key
  // includes the namespace.
  EXPECT_EQ(registry.FindType("HalvoCommon.ClientEditorMgr"), &ClientEditorMgr::StaticType());
  EXPECT_EQ(registry.FindType("HalvoCommon.StageScene"), &StageScene::StaticType());
  EXPECT_EQ(registry.FindType("HalvoCommon.ItemView"), &ItemView::StaticType());
}

TEST(StageSceneTest, RecordsStartWithTheirDefaults) {
  StageScene stage;
  EXPECT_TRUE(stage.stageName.IsNull());
  EXPECT_EQ(stage.templateID, 0);
  EXPECT_FALSE(stage.isBossStage);
  // The one numeric default that is not zero; a record left unfilled carries 10000 here.
  EXPECT_EQ(stage.monsterStrongRate, 10000);
  ItemView item;
  EXPECT_TRUE(item.itemId.IsNull());
  EXPECT_EQ(item.id, 0);
  EXPECT_EQ(item.count, 0);
}

}  // namespace
}  // namespace HalvoCommon
