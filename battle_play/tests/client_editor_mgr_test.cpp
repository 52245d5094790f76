#include "battle_play/client_editor_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/word_reports.h"
#include "zone/data/buff_template.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"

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
  CommonLang::Str GetUnitDesNameWR(int32_t id) override { return "U" + std::to_string(id); }
  CommonLang::Str GetSkillDesNameWR(int32_t id) override { return "S" + std::to_string(id); }
  CommonLang::Str GetBuffDesNameWR(int32_t id) override { return "B" + std::to_string(id); }
  CommonLang::Str GetBuffDesName(int32_t id, int32_t value) override {
    return id == 0 ? CommonLang::Str("") : CommonLang::Str("D" + std::to_string(id) + "/" + std::to_string(value));
  }
};

// editor_min, read as XML; the test factory comes back afterwards.
class LoadedMgr : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr.GameEditorData = TOLVANE_TESTDATA "/zone/editor_min";
    saved = EditorTemplates::DEFAULT_LOAD_FROM_BIN;
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
    mgr.Init();
  }
  void TearDown() override {
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = saved;
    TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<Testing::PlayTestFactory>());
  }
  ClientEditorMgr mgr;
  bool saved = false;
};

TEST(ClientEditorMgrTest, TheLastConstructedManagerIsTheInstance) {
  ClientEditorMgr first;
  EXPECT_EQ(ClientEditorMgr::Instance(), &first);
  {
    NamedMgr second;
    EXPECT_EQ(ClientEditorMgr::Instance(), &second);
  }
  EXPECT_EQ(ClientEditorMgr::Instance(), nullptr);  // never a dangling manager
}

TEST(ClientEditorMgrTest, ClockCountsDownFromNinetySeconds) {
  NamedMgr mgr;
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
  auto blocked = [](bool enemy) {
    auto r = New<BlockedSkillWR>();
    r->timeMS = 5000;
    r->blockedSkillID = 1;
    r->senderID = 2;
    r->fromSkillID = 3;
    r->isEnemy = enemy;
    return Ref<WordReport>(r);
  };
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
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(mgr.ParseWordReport(*table[i].first).str(), table[i].second) << i;
}

TEST(ClientEditorMgrTest, OnlyMissAndImmunityHaveBuffWords) {
  ClientEditorMgr mgr;
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Miss, 0), "未命中");
  EXPECT_EQ(mgr.ParseBuffWord(FlyWordType::Immunity, 0), "免疫");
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
  mgr.Templates = &templates;
  EXPECT_EQ(mgr.GetBuffDesName(4001, 3), "未命中");
  EXPECT_EQ(mgr.GetBuffDesNameWR(4001), "shield");
  EXPECT_EQ(mgr.GetBuffDesName(4002, 3), "");  // no such buff
  EXPECT_EQ(mgr.GetBuffDesNameWR(4002), "");
}

TEST_F(LoadedMgr, InitLoadsTheEditorRootAndAnswersLookups) {
  ASSERT_NE(mgr.Templates, nullptr);
  EXPECT_EQ(mgr.Templates, &mgr.EditorTemplates->Templates());
  EXPECT_EQ(mgr.ResVersion, "1.0.3");
  EXPECT_TRUE(mgr.ValidateUnit(1001));
  EXPECT_FALSE(mgr.ValidateUnit(5));
  EXPECT_EQ(mgr.GetUnitResName(1001), "knight");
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

TEST_F(LoadedMgr, FormationTakesUnitsBySlotAndPetsFromNine) {
  CommonLang::List<int32_t> units;
  units.Add(1002);
  units.Add(1001);
  CommonLang::List<int32_t> rescue;
  rescue.Add(1001);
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
  const auto g = mgr.CreateFormation(gap, CommonLang::List<int32_t>());
  ASSERT_EQ(g->UnitList->Count(), 2);
  EXPECT_EQ((*g->UnitList)[1]->Index, 2);
}

TEST(StageSceneTest, ShellTypesAreDescribedForScripts) {
  auto& registry = CommonLang::TypeRegistry::Global();
  RegisterBattlePlayTypes(registry);
  EXPECT_EQ(registry.FindType("HalvoCommon.ClientEditorMgr"), &ClientEditorMgr::StaticType());
  EXPECT_EQ(registry.FindType("HalvoCommon.StageScene"), &StageScene::StaticType());
  EXPECT_EQ(registry.FindType("HalvoCommon.ItemView"), &ItemView::StaticType());
}

TEST(StageSceneTest, RecordsStartWithTheirDefaults) {
  StageScene stage;
  EXPECT_TRUE(stage.stageName.IsNull());
  EXPECT_EQ(stage.templateID, 0);
  EXPECT_FALSE(stage.isBossStage);
  EXPECT_EQ(stage.monsterStrongRate, 10000);
  ItemView item;
  EXPECT_TRUE(item.itemId.IsNull());
  EXPECT_EQ(item.id, 0);
  EXPECT_EQ(item.count, 0);
}

}  // namespace
}  // namespace HalvoCommon
