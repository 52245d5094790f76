// The bundled formation battle data: the editor root loads with the game's
// factory in either file form, the formation files load (and bad ones are
// refused with the file and field named), and the built-in script pack
// answers exactly the functions the Lua scripts define.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "app/battle/builtin_scripts.h"
#include "app/battle/formation_file.h"
#include "app/tests/support/game_factory.h"
#include "base/binding/type_registry.h"
#include "base/lang/exceptions.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "zone/data/attack_prop.h"
#include "zone/data/config.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/terrain_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::Ref;

const std::filesystem::path kBattle = std::filesystem::path(TOLVANE_TESTDATA) / "battle";

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, which the script test catches by requiring at least one function name.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Throws where a cast would give null, so a record of the wrong type, or a null one, ends the test
// instead of being dereferenced. The reference is valid as long as the record's owner keeps it.
template <class T, class P>
const T& As(const Ref<P>& p) {
  const T* typed = dynamic_cast<const T*>(p.get());
  if (typed == nullptr) throw std::runtime_error("not the game's record");
  return *typed;
}

// The factory is swapped once for the whole suite and not per test, so tests that need the game's
// record types must use this fixture.
class BattleFixtureTest : public ::testing::Test {
 protected:
  // The game's factory while these tests run; the other tests of this
  // program expect the engine's own.
  static void SetUpTestSuite() { tolvane::testing::InstallGameFactory(); }
  static void TearDownTestSuite() { tolvane::testing::RestoreEngineFactory(); }

  // Loads the root in one form; restores the loader's setting afterwards.
  static std::unique_ptr<EditorTemplates> LoadRoot(bool binary) {
    // The setting is a static that other loads in the process read too. It is put back straight
    // after the load, before the failures are reported.
    const bool saved = EditorTemplates::DEFAULT_LOAD_FROM_BIN;
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = binary;
    auto loader = std::make_unique<EditorTemplates>((kBattle / "root").string(), &TemplateManager::MessageCodec());
    const auto& summary = loader->LoadAllTemplates();
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = saved;
    // Failures are added without stopping, so one run lists all the files that did not load. The
    // loader is returned even then.
    for (const auto& f : summary.Failures) ADD_FAILURE() << f.path.str() << ": " << f.message.str();
    return loader;
  }
};

TEST_F(BattleFixtureTest, RootLoadsWithTheGameRecordsInBothForms) {
  // Both forms are held to the same expected values, which also shows that they agree with each
  // other.
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "xml");
    const auto loader = LoadRoot(binary);
    TemplateManager& templates = loader->Templates();
    ASSERT_NE(templates.CFG(), nullptr);
    EXPECT_EQ(templates.CFG()->SYSTEM_FPS, 30);
    const auto& config = As<HalvoCommon::HalvoConfigProp>(templates.ExtConfig());
    EXPECT_EQ(config.Version, "1.0.0");
    EXPECT_TRUE(config.IsUseLua);

    // unit, HP, Atk, Def, CriRate, skill, range, cool-down
    const std::tuple<int32_t, int64_t, int32_t, int32_t, int32_t, int32_t, float, int32_t> kUnits[] = {
        {1001, 1800, 160, 40, 1500, 100101, 6.0f, 1000},
        {1002, 1200, 150, 20, 2000, 100201, 30.0f, 1200},
        {1003, 2200, 130, 60, 500, 100301, 5.0f, 1200},
    };
    for (const auto& [id, hp, atk, def, cri, skillId, range, coolDown] : kUnits) {
      SCOPED_TRACE(id);
      const Ref<CommonAI::Zone::UnitInfo> unit = templates.getUnit(id);
      ASSERT_NE(unit, nullptr);
      const auto& prop = As<HalvoCommon::HalvoActorProp>(unit->Properties);
      EXPECT_EQ(prop.InitHP, hp);
      EXPECT_EQ(prop.Atk, atk);
      EXPECT_EQ(prop.Def, def);
      EXPECT_EQ(prop.CriRate, cri);
      ASSERT_NE(prop.SkillLevel, nullptr);
      // The count is asserted first because the next lines index element 0. Unit 1001, for
      // example, must have the single skill 100101 at level 1.
      ASSERT_EQ(prop.SkillLevel->Count(), 1);
      EXPECT_EQ((*prop.SkillLevel)[0]->skillID, skillId);
      EXPECT_EQ((*prop.SkillLevel)[0]->skillLv, 1);

      const Ref<CommonAI::Zone::SkillTemplate> skill = templates.getSkill(skillId);
      ASSERT_NE(skill, nullptr);
      // Exact comparison works for these ranges, since small whole numbers such as 6 and 30 have
      // exact float values.
      EXPECT_EQ(skill->AttackRange, range);
      EXPECT_EQ(skill->CoolDownMS, coolDown);
      const auto& skillProp = As<HalvoCommon::HalvoSkillProp>(skill->Properties);
      EXPECT_EQ(skillProp.SkillType, HalvoCommon::HalvoSkillType::NormalSkill);
      // A null name and an empty one both pass, so the test does not fix which of the two a form
      // yields for a skill without a script.
      EXPECT_TRUE(skillProp.LuaFileName.IsNull() || skillProp.LuaFileName.view().empty());
      ASSERT_NE(skillProp.TargetProperties, nullptr);
      EXPECT_EQ(skillProp.TargetProperties->TarCamp, CommonAI::Zone::SkillTemplate::CastTarget::Enemy);
      EXPECT_EQ(skillProp.TargetProperties->TarType, HalvoCommon::TargetType::Nearest);

      // The key frame's attack: on the skill itself, or on the archer's
      // missile.
      ASSERT_EQ(skill->ActionQueue->Count(), 1);
      const auto& frames = (*skill->ActionQueue)[0]->KeyFrames;
      ASSERT_EQ(frames->Count(), 1);
      // Holds for units 1001 and 1003. For 1002 the value is replaced below by the attack its
      // missile carries.
      Ref<CommonAI::Zone::AttackProp> attack = (*frames)[0]->Attack;
      // The archer's attack is found by following the key frame's spell id to the spell template,
      // and from there to the key frame that template uses for its hits.
      if (id == 1002) {
        ASSERT_NE((*frames)[0]->Spell, nullptr);
        const Ref<CommonAI::Zone::SpellTemplate> spell = templates.getSpell((*frames)[0]->Spell->SpellID);
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(spell->MType, CommonAI::Zone::SpellTemplate::MotionType::Missile);
        // The result is not needed; the call is there because it throws if the spell's properties
        // are not the game's record.
        As<HalvoCommon::HalvoSpellProp>(spell->Properties);
        ASSERT_NE(spell->HitIntervalKeyFrame, nullptr);
        attack = spell->HitIntervalKeyFrame->Attack;
      }
      // Placed after the branch so that it covers both sources of the attack.
      ASSERT_NE(attack, nullptr);
      const auto& attackProp = As<HalvoCommon::HalvoAttackProp>(attack->Properties);
      // Ties the attack back to the skill it was reached from: the missile of unit 1002 must name
      // 100201.
      EXPECT_EQ(attackProp.FromSkill, skillId);
      EXPECT_TRUE(attackProp.IsDamage);
      EXPECT_EQ(attackProp.AttackType, HalvoCommon::HalvoAttackType::Physical);
    }

    const Ref<CommonAI::Zone::ZoneEditor::SceneData> scene = loader->LoadScene(9001);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->TotalTimeLimitSEC, 90);
    // The f suffix matters, because 0.03 as a double is a different value from 0.03 as a float and
    // the two would not compare equal.
    EXPECT_EQ(scene->LogicCoordinateDimensionSize, 0.03f);
    EXPECT_EQ(scene->Terrain->XCount, 8);
    const auto& sceneProp = As<HalvoCommon::HalvoSceneProp>(scene->Properties);
    EXPECT_EQ(sceneProp.UnitWaitToGuardMS, 198);
    EXPECT_TRUE(sceneProp.LuaFileName.IsNull() || sceneProp.LuaFileName.view().empty());
    EXPECT_TRUE(sceneProp.MapFileName.IsNull() || sceneProp.MapFileName.view().empty());
  }
}

TEST_F(BattleFixtureTest, FormationFilesGiveFiveViewsASide) {
  const auto loader = LoadRoot(true);
  // The sign gives the expected entry index of a side: the unit at position 3 has 3 at home and -3
  // when visiting, and position 0 has 0 on both sides.
  for (const auto& [file, sign] : {std::pair{"home.json", 1}, std::pair{"visit.json", -1}}) {
    SCOPED_TRACE(file);
    const auto formation = ReadFormationFile(kBattle / "formations" / file, &loader->Templates());
    ASSERT_EQ(formation->UnitList->Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      const auto& view = (*formation->UnitList)[i];
      EXPECT_EQ(view->Index, i);
      EXPECT_EQ(view->EnterFormateIndex, sign * i);
      EXPECT_EQ(view->Level, 1);
      // The template id printed on failure tells which unit of the formation file has no template
      // in the root.
      EXPECT_NE(loader->Templates().getUnit(view->TemplateID), nullptr) << view->TemplateID;
    }
  }
  // An override changes a copy of the template's record, skills included.
  const auto home = ReadFormationFile(kBattle / "formations" / "home.json", &loader->Templates());
  // A reference into the home formation, which must stay alive while it is used.
  const auto& guardian = (*home->UnitList)[0];
  ASSERT_NE(guardian->Prop, nullptr);
  // The template has 2200 HP, so 2300 can only come from the override. Attack 130 and skill 100301
  // equal the values of template 1003.
  EXPECT_EQ(guardian->Prop->InitHP, 2300);
  EXPECT_EQ(guardian->Prop->Atk, 130);
  ASSERT_EQ(guardian->Prop->SkillLevel->Count(), 1);
  EXPECT_EQ((*guardian->Prop->SkillLevel)[0]->skillID, 100301);
  // Read after the formation was loaded: had the override been written into the shared record,
  // this would now be 2300.
  EXPECT_EQ(As<HalvoCommon::HalvoActorProp>(loader->Templates().getUnit(1003)->Properties).InitHP, 2200);
  // A unit without an override has no record of its own here.
  EXPECT_EQ((*home->UnitList)[1]->Prop, nullptr);
}

TEST(FormationFileTest, BadDataNamesTheFileAndTheField) {
  // Each message names the path to the field. 4294967296 is 2 to the power of 32, which would
  // become 0 if cut to 32 bits. The misspelt "TemplateId" entry also lacks "TemplateID", so it
  // shows that the unknown member is reported ahead of the missing one. The last case needs a
  // template, and none are passed in.
  const std::pair<const char*, const char*> kCases[] = {
      {"", "f.json: not valid JSON"},
      {"[1]", "f.json: expected an object"},
      {"{\"Index\":0}", "f.json: Units: missing"},
      {"{\"Units\":{}}", "f.json: Units: expected an array"},
      {"{\"Units\":[7]}", "f.json: Units[0]: expected an object"},
      {"{\"Units\":[{\"Index\":0,\"EnterFormateIndex\":0}]}", "f.json: Units[0].TemplateID: missing"},
      {"{\"Units\":[{\"TemplateID\":\"1001\",\"Index\":0,\"EnterFormateIndex\":0}]}",
       "f.json: Units[0].TemplateID: expected an integer"},
      {"{\"Units\":[{\"TemplateID\":1001,\"Index\":-1,\"EnterFormateIndex\":0}]}",
       "f.json: Units[0].Index: out of range"},
      {"{\"Units\":[{\"TemplateID\":1001,\"Index\":0,\"Level\":4294967296,\"EnterFormateIndex\":0}]}",
       "f.json: Units[0].Level: out of range"},
      {"{\"Units\":[{\"TemplateID\":1001,\"Index\":0,\"EnterFormateIndex\":1.5}]}",
       "f.json: Units[0].EnterFormateIndex: expected an integer"},
      {"{\"Units\":[{\"TemplateId\":1001,\"Index\":0,\"EnterFormateIndex\":0}]}",
       "f.json: Units[0].TemplateId: unknown member"},
      {"{\"Units\":[{\"TemplateID\":1001,\"Index\":0,\"EnterFormateIndex\":0,\"Prop\":{\"Atk\":1}}]}",
       "f.json: Units[0].Prop: no unit template 1001"},
  };
  for (const auto& [text, message] : kCases) {
    SCOPED_TRACE(text);
    try {
      ParseFormation(text, "f.json", nullptr);
      // Reached only when the parser did not throw, so bad data that gets through counts as a
      // failure.
      ADD_FAILURE() << "accepted";
    } catch (const FormationFileError& e) {
      // Looking for the message at position 0 alone makes this a prefix test, so the parser may
      // add detail after the expected words.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
  EXPECT_THROW(ReadFormationFile(kBattle / "formations" / "absent.json", nullptr), FormationFileError);
  // A folder is a case of its own: on Linux a stream can open one, and the error shows only when
  // it is read.
  EXPECT_THROW(ReadFormationFile(kBattle / "formations", nullptr), FormationFileError);
}

// The names of the global functions a Lua file defines.
std::set<std::string> LuaFunctionNames(const std::string& text) {
  // Matches definitions that begin a line, so "local function f(" and indented ones are not
  // counted, nor are "function t.f(" and "function t:f(", where the name is not followed by a
  // bracket. The pattern is static so that it is compiled once.
  static const std::regex kFunction(R"((?:^|\n)function\s+([A-Za-z_][A-Za-z0-9_]*)\s*\()");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kFunction); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

TEST_F(BattleFixtureTest, BuiltinPackDefinesWhatTheLuaFilesDefine) {
  const std::filesystem::path scripts = kBattle / "LuaScripts";
  std::set<std::string> onDisk;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scripts)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
    // Turns "LuaScripts/Scene/9001.lua" into "Scene/9001", the form the loaders take.
    // generic_string gives forward slashes on Windows as well.
    onDisk.insert(std::filesystem::relative(entry.path(), scripts).replace_extension().generic_string());
  }
  const auto packFiles = BuiltinScripts::FileNames();
  // Comparing whole sets catches a script missing from the pack as well as one the pack has and
  // the folder lacks.
  EXPECT_EQ(std::set<std::string>(packFiles.begin(), packFiles.end()), onDisk);

  auto lua = std::make_shared<Platform::Lua::BattleLuaState>(
      std::make_shared<Platform::Lua::FolderScriptRoot>(scripts));
  BuiltinScripts pack;
  for (const std::string& path : onDisk) {
    SCOPED_TRACE(path);
    const std::set<std::string> names = LuaFunctionNames(ReadText(scripts / (path + ".lua")));
    // Without a name the loop below would check nothing and pass.
    EXPECT_FALSE(names.empty());
    const auto luaFile = lua->Load(path);
    ASSERT_NE(luaFile, nullptr);
    // Confirms with the Lua state that the names found by pattern really are functions once the
    // file has run.
    for (const std::string& name : names) EXPECT_NE(luaFile->GetFunction(name), nullptr) << name;
    // The cast reaches FunctionNames on the concrete file type; a null script or one of another
    // type fails the assertion that follows.
    const auto builtin = std::dynamic_pointer_cast<BuiltinScriptFile>(pack.Load(path));
    ASSERT_NE(builtin, nullptr);
    const auto packNames = builtin->FunctionNames();
    // Equality works both ways, so a function that only the pack defines fails here too.
    EXPECT_EQ(std::set<std::string>(packNames.begin(), packNames.end()), names);
  }
  lua->Disposed();
}

TEST(BuiltinScriptsTest, WrongArgumentsAreNamedAndClosedStateRefuses) {
  BuiltinScripts pack;
  // An unknown script is answered with null and not with an exception, unlike a load after the
  // pack is closed.
  EXPECT_EQ(pack.Load("Scene/9002"), nullptr);
  const std::pair<const char*, const char*> kCalls[] = {
      {"Scene/9001", "SceneExpandInfo_9001"},
      {"Scene/9001", "UnitJoin_9001"},
      {"Scene/9001", "CheckBattleFinish_9001"},
      {"Scene/9101", "SceneExpandInfo_9101"},
      {"Scene/9101", "UnitJoin_9101"},
      {"Scene/9101", "CheckBattleFinish_9101"},
      {"1001/100101", "OH_100101"},
      {"1002/100201", "OH_100201"},
      {"1003/100301", "OH_100301"},
  };
  // One argument list serves all the functions: a unit view object first, then an integer. It must
  // be refused by each of them.
  const HalvoCommon::LuaArgs wrong = {Ref<CommonLang::Object>(CommonLang::New<HalvoCommon::HalvoUnitView>()),
                                      int32_t{1}};
  for (const auto& [file, func] : kCalls) {
    SCOPED_TRACE(func);
    const auto fn = pack.Load(file)->GetFunction(func);
    ASSERT_NE(fn, nullptr);
    try {
      fn->Call(wrong);
      ADD_FAILURE() << "accepted";
    } catch (const CommonLang::InvalidCastException& e) {
      // The message must begin with the function's name, as in "OH_100101: argument ", so a script
      // error can be traced to its function.
      EXPECT_EQ(std::string(e.what()).find(std::string(func) + ": argument "), 0u) << e.what();
    }
    // An empty list is refused in the same way as a wrong type, so a function may not read
    // arguments that were not passed.
    EXPECT_THROW(fn->Call({}), CommonLang::InvalidCastException);
  }

  // The stepwise load hands out the same file.
  std::shared_ptr<HalvoCommon::ILuaFile> loaded;
  const auto routine = pack.LoadAsync("Scene/9001", [&](std::shared_ptr<HalvoCommon::ILuaFile> f) { loaded = f; });
  // Steps the routine until it reports its end; the callback has stored the file by then.
  while (routine->MoveNext()) {
  }
  // Shared pointers compare by address, so this asks for the very same object and not for an equal
  // one.
  EXPECT_EQ(loaded, pack.Load("Scene/9001"));

  // Taken before the pack is closed, to have a function that outlives the state it came from.
  const auto finish = pack.Load("Scene/9001")->GetFunction("CheckBattleFinish_9001");
  pack.Disposed();
  EXPECT_THROW(pack.Load("Scene/9001"), CommonLang::InvalidOperationException);
  // The same empty call gave an InvalidCastException while the pack was open, so the closed state
  // must be tested before the arguments.
  EXPECT_THROW(finish->Call({}), CommonLang::InvalidOperationException);
}

}  // namespace
}  // namespace tolvane
