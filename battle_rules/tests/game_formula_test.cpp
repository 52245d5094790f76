/*
 * Checks the battle rules' formula class and the extended configuration it reads. Plain defaults,
 * an XML read, target and attack predicates come first, then the loading path: InitPluginsData
 * takes an EditorTemplates root, and DataRoot, Config and CreateBuffData afterwards answer from
 * it. Those three are static, so what one test loads stays visible to the tests that run after it
 * in the same process.
 */
#include "battle_rules/rules/game_formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/xml_util.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/simple_properties.h"
#include "zone/formula/attack_source.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;

TEST(HalvoConfigPropTest, TheExtendedConfigurationKeepsTheDefaultsItDoesNotName) {
  const HalvoConfigProp fresh;
  EXPECT_EQ(fresh.Version, "1.0.0");
  EXPECT_TRUE(fresh.IsUseLua);
  EXPECT_EQ(fresh.MinBlockPer, 2000);
  EXPECT_EQ(fresh.GotoNextSpeed, 13.0f);
  ASSERT_EQ(fresh.DodgeSide->Length(), 3);
  EXPECT_EQ((*fresh.DodgeSide)[2], 1500000);
  ASSERT_EQ(fresh.DodgeRate->Length(), 4);
  EXPECT_EQ((*fresh.DodgeRate)[3], 5);

  // Only three members are named in the XML, each with a value other than its default, so the
  // later checks on MaxOffsetY, KillAddMP and DodgeRate show that reading leaves unnamed members
  // as constructed.
  const auto doc = CommonLang::XmlUtil::FromString(
      "<HalvoConfigProp type=\"HalvoCommon.HalvoConfigProp\">"
      "<MinBlockPer>3000</MinBlockPer><MinDis>0.50</MinDis><IsUseLua>False</IsUseLua>"
      "</HalvoConfigProp>");
  // Read errors reach the callback instead of the caller, so they are counted; a non-null result
  // alone would not show that every member was understood.
  int failures = 0;
  const auto read = std::dynamic_pointer_cast<HalvoConfigProp>(
      CommonLang::XmlUtil::XmlToObject(doc, [&](const std::exception&) { ++failures; }).ObjectRef());
  EXPECT_EQ(failures, 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->MinBlockPer, 3000);
  EXPECT_EQ(read->MinDis, 0.5f);
  EXPECT_FALSE(read->IsUseLua);
  EXPECT_EQ(read->MaxOffsetY, 2.0f);
  EXPECT_EQ(read->KillAddMP, 200);
  EXPECT_EQ((*read->DodgeRate)[0], 200);
}

TEST(GameFormulaTest, TheTenThousandBase) {
  EXPECT_EQ(GameFormula::PerPer, 10000);
  EXPECT_EQ(GameFormula::PerPerF, 10000.0f);
}

TEST(GameFormulaTest, AScenePositionIsWantedForPositionAndFormationOrderTypes) {
  GameFormula formula;
  EXPECT_FALSE(formula.IsTargetByScenePosByTargetProperties(nullptr));
  // The similar names are the trap here: FormationIndexFromIndex and RandomScenePos both answer
  // false.
  const std::vector<std::pair<TargetType, bool>> cases = {
      {TargetType::ScenePos, true},          {TargetType::FormationIndexAsc, true},
      {TargetType::FormationIndexDes, true}, {TargetType::FormationIndexRandom, true},
      {TargetType::Nearest, false},          {TargetType::FormationIndexFromIndex, false},
      {TargetType::RandomScenePos, false},
  };
  for (const auto& [type, wanted] : cases) {
    HalvoTargetSelectProp select;
    select.TarType = type;
    EXPECT_EQ(formula.IsTargetByScenePosByTargetProperties(&select), wanted)
        << static_cast<int>(type);
  }
}

TEST(GameFormulaTest, ACureAttackIsOneWhoseGamePropertiesSaySo) {
  CommonAI::Zone::Formula::AttackSource source;
  EXPECT_FALSE(GameFormula::IsCureAttack(source));  // no attack at all
  source.Attack = New<CommonAI::Zone::AttackProp>();
  auto prop = New<HalvoAttackProp>();
  source.Attack->Properties = prop;
  EXPECT_FALSE(GameFormula::IsCureAttack(source));
  // The attack shares this object, so changing it after the assignment is enough for IsCureAttack
  // to see it.
  prop->AttackType = HalvoAttackType::Cure;
  EXPECT_TRUE(GameFormula::IsCureAttack(source));
}

TEST(GameFormulaTest, AnUnknownBuffIsLoggedAndGivesNone) {
  Testing::DebugLogCapture capture;
  EXPECT_EQ(GameFormula::CreateBuffData(4711), nullptr);
  EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"编辑器不存在Buff模板ID= 4711"});
}

TEST(GameFormulaTest, LoadedDataHandsOverItsRootAndItsBattleConfiguration) {
  GameFormula formula;
  // The root outlives the test: the formula keeps pointing at it.
  static CommonAI::Zone::ZoneEditor::EditorTemplates root("unused", nullptr);
  auto config = New<HalvoConfigProp>();
  config->MinBlockPer = 1234;
  root.Templates().ExtConfig(config);
  formula.InitPluginsData(root);
  EXPECT_EQ(GameFormula::DataRoot(), &root);
  EXPECT_EQ(GameFormula::Config(), config);

  // Another kind of extended configuration leaves none.
  root.Templates().ExtConfig(New<CommonAI::Zone::Instance::SimpleCFG>());
  // A changed ExtConfig is followed by a new InitPluginsData call; a configuration that is not a
  // HalvoConfigProp then replaces the earlier one with null.
  formula.InitPluginsData(root);
  EXPECT_EQ(GameFormula::Config(), nullptr);
  GameFormula::SetConfig(config);
  EXPECT_EQ(GameFormula::Config(), config);
  // The configuration is static, so it is cleared here to keep this one from reaching later tests.
  // The root stays set.
  GameFormula::SetConfig(nullptr);

  // Buff data is a fresh copy from the root's catalogue.
  auto buff = New<CommonAI::Zone::BuffTemplate>();
  buff->ID = 77;
  // The buff is added after the last InitPluginsData, so the lookup has to read the root's
  // catalogue at call time.
  root.Templates().addBuff(buff);
  const auto copy = GameFormula::CreateBuffData(77);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ID, 77);
  EXPECT_NE(copy, buff);
}

}  // namespace
}  // namespace HalvoCommon
