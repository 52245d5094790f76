/*
 * Runs short Lua snippets against a live formation battle scene and compares their results, or the
 * text of the script error, with what the C++ side holds. SetUp starts the scene on a script state
 * made from kScripts, whose join script creates one unit a side and hands it back through the unit
 * view. Run then evaluates each snippet in a second, fresh script state that receives the same
 * scene objects as arguments. Lua globals therefore do not last from one snippet to the next,
 * while changes to the scene, its buffs and its units do, so the order of the cases in a table can
 * matter.
 */
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_scene_buff.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/tests/kit/recording_listener.h"
#include "zone/tests/kit/templates.h"
#include "zone/zone_types.h"

namespace Platform::Lua {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::HalvoUnit;
using HalvoCommon::LuaObject;
using HalvoCommon::LuaValue;

// The number is repeated in the script path and in the function names ending in _9001; changing it
// here alone would leave the scene without its script.
constexpr int32_t kScene = 9001;
constexpr int32_t kUnit = 1001;
// The snippets and the buff's script spell this 101 out as well, so all of them have to change
// together.
constexpr int32_t kSceneBuff = 101;

// The scene file lays out a border (columns 2..18, rows 2..18) and two
// stations a side and puts each unit on its station; the scene buff's file
// answers its begin and death events by changing its values.
const std::map<std::string, std::string> kScripts = {
    {"Scene/9001.lua",
     "function SceneExpandInfo_9001(scene)\n"
     "  scene:SetStationCountAndSceneBorder(2, 2, 2, 18, 2, 18)\n"
     "  scene:SetStationPos(0, 8, 10, 12, 10)\n"
     "  scene:SetStationPos(1, 7, 12, 13, 12)\n"
     "  scene:SetPetStationPos(6, 14, 14, 14)\n"
     "end\n"
     "function UnitJoin_9001(scene, info, view, force)\n"
     "  local p = scene:GetEnterFormatePosition(force, view.EnterFormateIndex)\n"
     "  local u = scene:AddZoneUnit(info, info.Name, force, view.Level, p.x, p.y, 0)\n"
     "  u.enterIndex = view.EnterFormateIndex\n"
     "  view.unit = u\n"
     "end\n"
     "function CheckBattleFinish_9001(scene) return false end\n"},
    {"Buff/101.lua",
     "function OnSceneBuffBegin_101(scene, buff) buff.LimitValue = 9 end\n"
     "function OnUnitDead_101(scene, buff, unit) buff.EffectValue = buff.EffectValue + unit.Level end\n"},
};

// A formation scene on the real script state, one unit a side in slot 1.
class SceneScriptMembersTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The type registry and the zone factory are
  // shared by the whole process, so they are filled here and not for each scene.
  static void SetUpTestSuite() {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    HalvoCommon::RegisterBattleRulesTypes(registry);
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  }

  void SetUp() override {
    HalvoCommon::GameFormula formula;
    formula.InitPluginsData(HalvoCommon::Testing::BuffDataRoot());
    templates.addUnit(CommonAI::Zone::testing::UnitBuilder(kUnit).Name("soldier").HP(100).Build());
    auto data = New<CommonAI::Zone::ZoneEditor::SceneData>();
    data->ID = kScene;
    data->Name = "formation";
    data->LogicCoordinateDimensionSize = 0.03f;
    data->Properties = New<HalvoCommon::HalvoSceneProp>();
    scene = New<HalvoCommon::NormalBattleScene>(&templates, &recorder, data, 7);
    // The script state has to be in place before the formations enter, because UnitJoin_9001 is
    // what adds the units and fills view.unit.
    scene->OnInitScene(std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>(kScripts)));
    // The sign of the enter index names the side: 1 is home slot 1, -1 is visiting slot 1. C++
    // does not fix which Side call runs first, which does no harm as each one stores its own view.
    scene->InitFirstFormations(Side(0, 1), Side(1, -1), true, false);
    // Both pointers are borrowed from the views the script filled. The cast gives null when no
    // unit was made or it is of another type; the asserts below then keep the test body from
    // running, though TearDown still does.
    home = dynamic_cast<HalvoUnit*>(homeView->unit.get());
    visit = dynamic_cast<HalvoUnit*>(visitView->unit.get());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(visit, nullptr);
  }
  void TearDown() override { scene->Dispose(); }

  // Builds a formation holding a single view and remembers that view in homeView for index 0,
  // otherwise in visitView, so that SetUp can pick up the unit the join script stores in it.
  Ref<HalvoCommon::Formation> Side(int32_t index, int32_t enterIndex) {
    auto f = New<HalvoCommon::Formation>();
    f->Index = index;
    f->UnitList = New<HalvoCommon::UnitViewList>();
    auto view = New<HalvoCommon::HalvoUnitView>();
    view->Index = 1;
    view->EnterFormateIndex = enterIndex;
    view->TemplateID = kUnit;
    // The join script passes this level on to the unit, and the scene buff test counts on it: a
    // death adds 4 to the buff's value.
    view->Level = 4;
    f->UnitList->Add(view);
    (index == 0 ? homeView : visitView) = view;
    return f;
  }

  // Runs `body` as Run(a, b, c) in a state of its own; a script error as
  // "error: ...".
  LuaValue Run(std::vector<const CommonLang::Object*> objects, const std::string& body) {
    // The body stands on lines of its own between the function header and its end, so a snippet
    // may have several statements. The file is stored with its .lua ending but loaded without it.
    auto state = std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>(
        std::map<std::string, std::string>{{"Test/1.lua", "function Run(a, b, c)\n" + body + "\nend\n"}}));
    // Objects are bound in order to a, b and c; a parameter with no object is nil in Lua.
    HalvoCommon::LuaArgs args;
    for (const CommonLang::Object* o : objects) args.push_back(LuaObject(o));
    // Turning a script error into a string lets a table expect failures in the same way as values.
    // Exceptions of other types pass through and fail the test.
    try {
      return state->Load("Test/1")->GetFunction("Run")->Call(args);
    } catch (const LuaError& e) {
      return Str("error: " + e.Message());
    }
  }

  // The scene is given the addresses of templates and recorder. Members are destroyed in reverse
  // order, so declaring these two first keeps them alive longer than the scene reference.
  CommonAI::Zone::TemplateManager templates;
  CommonAI::Zone::Instance::RecordingListener recorder;
  Ref<HalvoCommon::NormalBattleScene> scene;
  Ref<HalvoCommon::HalvoUnitView> homeView;
  Ref<HalvoCommon::HalvoUnitView> visitView;
  HalvoUnit* home = nullptr;
  HalvoUnit* visit = nullptr;
};

TEST_F(SceneScriptMembersTest, ScriptsReadTheBorderAndChangeItsCentreInPlace) {
  // This refers to the scene's own border, not a copy, so the checks after the loop see what the
  // scripts wrote.
  const HalvoCommon::SceneBorder& border = *scene->GetSceneBorder();
  ASSERT_GT(border.sidePoints->Count(), 0);
  // Element 0 here is index 1 in the snippets, as Lua sequences count from one. The assert above
  // makes sure that it exists.
  const auto first = (*border.sidePoints)[0];
  // Expected edges are read from the border and widened from float to double, which is exact, so
  // plain equality works. The Check calls are strict: a point on an edge has not crossed it, one
  // 0.01 beyond has. The corner counts as inside only if y_lt does not exceed y_rb, so the case
  // compares with that condition and not with a plain true.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return a:GetSceneBorder() == a.SceneBorder and a.SceneBorder.scene == a", true},
      {"return a.SceneBorder.x_lt", static_cast<double>(border.x_lt)},
      {"return a.SceneBorder.x_rt", static_cast<double>(border.x_rt)},
      {"return a.SceneBorder.y_lt", static_cast<double>(border.y_lt)},
      {"return a.SceneBorder.y_rb", static_cast<double>(border.y_rb)},
      {"local b = a.SceneBorder; return b.colLT .. ',' .. b.rowLT .. ',' .. b.colRB .. ',' .. b.rowRB",
       Str("2,2,18,18")},
      {"return #a.SceneBorder.sidePoints", int64_t{border.sidePoints->Count()}},
      {"return a.SceneBorder.sidePoints[1].x", static_cast<double>(first->x)},
      {"return a.SceneBorder.sidePoints[1].y", static_cast<double>(first->y)},
      {"local b = a.SceneBorder; return b:CheckLeft(b.x_lt - 0.01) and not b:CheckLeft(b.x_lt)", true},
      {"local b = a.SceneBorder; return b:CheckRight(b.x_rt + 0.01) and not b:CheckRight(b.x_rt)", true},
      {"local b = a.SceneBorder; return b:CheckTop(b.y_lt - 0.01) and not b:CheckTop(b.y_lt)", true},
      {"local b = a.SceneBorder; return b:CheckBottom(b.y_rb + 0.01) and not b:CheckBottom(b.y_rb)", true},
      {"local b = a.SceneBorder\n"
       "return b:IsInside(b.x_lt, b.y_lt) == (b.y_lt <= b.y_rb) and not b:IsInside(b.x_lt - 1, b.y_lt)",
       true},
      {"local c = a.SceneBorder.sceneCenterPos; c.x = 4.5; c.y = -2; return c.x", 4.5},
      {"a.SceneBorder.sceneCenterPos = nil", Str("error: member 'sceneCenterPos' of 'HalvoCommon.SceneBorder' is read-only")},
      {"a.SceneBorder.sidePoints = nil", Str("error: member 'sidePoints' of 'HalvoCommon.SceneBorder' is read-only")},
  };
  for (const auto& c : cases) EXPECT_EQ(Run({scene.get()}, c.body), c.expected) << c.body;
  // The script changed the fields of the existing position, and the later attempt to replace that
  // position was refused. 4.5 and -2 have exact float forms, so no tolerance is needed.
  EXPECT_EQ(border.sceneCenterPos->x, 4.5f);
  EXPECT_EQ(border.sceneCenterPos->y, -2.0f);
}

TEST_F(SceneScriptMembersTest, ScriptsFindASceneBuffAndRunItsEvents) {
  // The rows form one story and must stay in order. The buff is absent, then appended with value 5
  // and limit 0, which does not count as a limit in use. Begin sets the limit to 9, and the death
  // of a level 4 unit gives 5 + 4 = 9. The nil unit and the alive event add nothing, so the value
  // has just reached the limit and IsLimit turns true.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return a:GetSceneBuff(101)", LuaValue{}},
      {"a:AppendSceneBuff(101, 5)\n"
       "local s = a:GetSceneBuff(101)\n"
       "return s.TemplateID .. ',' .. s.EffectValue .. ',' .. s.LimitValue .. ',' .. tostring(s.HalvoScene == a)\n"
       "  .. ',' .. tostring(s:UsedLimit()) .. ',' .. tostring(s:IsLimit())",
       Str("101,5,0,true,false,false")},
      {"return a:GetSceneBuff(7)", LuaValue{}},
      // The buff's own file answers: begin caps it at 9, a death adds the unit's level.
      {"local s = a:GetSceneBuff(101); s:OnBegin(); return s.LimitValue .. ',' .. tostring(s:UsedLimit())",
       Str("9,true")},
      {"local s = a:GetSceneBuff(101); s:OnUnitDead(b); s:OnUnitDead(nil); s:OnUnitAlive(b); return s.EffectValue",
       int64_t{9}},
      {"return a:GetSceneBuff(101):IsLimit()", true},
      {"a:GetSceneBuff(101).TemplateID = 3",
       Str("error: member 'TemplateID' of 'HalvoCommon.HalvoSceneBuff' is read-only")},
  };
  for (const auto& c : cases) EXPECT_EQ(Run({scene.get(), home}, c.body), c.expected) << c.body;
  // Looking the buff up again from C++ shows that the scripts changed the scene's own object and
  // not a copy living in Lua.
  HalvoCommon::HalvoSceneBuff* buff = scene->GetSceneBuff(kSceneBuff);
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->EffectValue, 9);
  EXPECT_EQ(buff->LimitValue, 9);
}

TEST_F(SceneScriptMembersTest, FormatePositionsComeBackAsNewPositions) {
  using UnitType = CommonAI::Zone::UnitInfo::UnitType;
  // The arguments here are force, then enter index, while the snippets call GetFormatePosition
  // with unit type, enter index, force.
  const auto station = scene->GetEnterFormatePosition(0, 1);
  const auto visitStation = scene->GetEnterFormatePosition(1, -1);
  const auto pet = scene->GetPetPosition(1, 0);
  // std::to_string prints a float with six decimals, as '%f' does in the Lua helper below, so both
  // sides give the same text for the same position.
  const auto xy = [](const HalvoCommon::SceneBorder::Vector2& v) {
    return LuaValue(Str(std::to_string(v.x) + "," + std::to_string(v.y)));
  };
  const std::string fmt = "local function xy(p) return string.format('%f,%f', p.x, p.y) end\n";
  // A non-zero index decides the side by its sign: index 1 with force 1 still gives the home
  // station. In the case that writes 99, 'and' yields the text only if the two calls returned
  // different objects; a shared one would give false. Index 7 has no slot, and the C++ exception
  // reaches the script as an error.
  const struct {
    std::string body;
    LuaValue expected;
  } cases[] = {
      // A home slot and a visiting one by the enter index, whatever the unit's force.
      {fmt + "return xy(a:GetFormatePosition(3, 1, 1))", xy(*station)},
      {fmt + "return xy(a:GetFormatePosition(3, -1, 0))", xy(*visitStation)},
      // Index 0 is slot 0 of the unit's own side.
      {fmt + "return xy(a:GetFormatePosition(3, 0, 1))", xy(*scene->GetEnterFormatePosition(1, 0))},
      // A pet: its pet slot of its own side.
      {fmt + "return xy(a:GetFormatePosition(" + std::to_string(static_cast<int>(UnitType::TYPE_PET)) +
           ", 0, 1))",
       xy(*pet)},
      // A new position each call: changing one leaves the station alone.
      {fmt + "local p = a:GetFormatePosition(3, 1, 0); p.x = 99\n"
             "return p ~= a:GetFormatePosition(3, 1, 0) and xy(a:GetFormatePosition(3, 1, 0))",
       xy(*station)},
      {"return a:GetFormatePosition(3, 7, 0)", Str("error: IndexOutOfRangeException: Index was outside the bounds of the array.")},
  };
  for (const auto& c : cases) EXPECT_EQ(Run({scene.get()}, c.body), c.expected) << c.body;
}

TEST_F(SceneScriptMembersTest, ScriptsReachTheFormationScenesOwnOperations) {
  auto ourCentre = New<HalvoCommon::HalvoTargetSelectProp>();
  ourCentre->TarType = HalvoCommon::TargetType::ScenePos;
  ourCentre->ScenePosType = HalvoCommon::ScenePosType::OurFormateCenter;
  const auto xy = [](const HalvoCommon::SceneBorder::Vector2& v) {
    return LuaValue(Str(std::to_string(v.x) + "," + std::to_string(v.y)));
  };
  // Seeding with 11 and drawing at once fixes the expected point. The snippet repeats the same
  // pair, so another draw between the two would change the result.
  scene->SetRandom(11);
  const LuaValue random = xy(*scene->GetRandomScenePosInBorder());
  const std::string fmt = "local function xy(p) return string.format('%f,%f', p.x, p.y) end\n";
  // Here b is the visiting unit and c the target selection. ScaleConfig is compared with a
  // tolerance because the float 0.03 is not the double 0.03, and the two times are zero as the
  // fixture never advances the scene.
  const struct {
    std::string body;
    LuaValue expected;
  } cases[] = {
      {"return math.abs(a.ScaleConfig - 0.03) < 1e-7 and a.WaitTime == 0 and a.PassMS == 0", true},
      // The base's operations answer with this scene's own rules.
      {fmt + "a:SetRandom(11); return xy(a:GetRandomScenePosInBorder())", random},
      // Our formation's centre is the home side's, also for a visiting unit.
      {fmt + "return xy(a:GetScenePosBySelectProp(c, b))", xy(*scene->HomeStation()->formationCenter)},
      {"return a:IsIntoNext(nil)", false},
      {"a:CheckSceneBounds(); a:FreshFeatureOver(); return true", true},
      {"return a.ChangeToFormate", Str("error: 'HalvoCommon.NormalBattleScene' has no member 'ChangeToFormate'")},
      {"return a.ChangeToGotoNext", Str("error: 'HalvoCommon.NormalBattleScene' has no member 'ChangeToGotoNext'")},
  };
  for (const auto& c : cases) EXPECT_EQ(Run({scene.get(), ourCentre.get(), visit}, c.body), c.expected) << c.body;

  // Whether a unit is ready for the next wave is its own answer.
  const bool ready = home->X() >= 0.75f;
  // The expectation is worked out from the unit's own x, so the check holds on either side of
  // 0.75. The call both returns the answer and stores it in the unit, as the next line confirms.
  EXPECT_EQ(Run({scene.get(), home}, "return a:IsIntoNext(b)"), LuaValue(ready));
  EXPECT_EQ(home->IsIntoNext, ready);

  // Summoned units die; the others live on.
  visit->SyncProp->IsSummon = true;
  // Only the visiting unit carries the summon flag, so the home unit shows that the call spares
  // the rest. It comes last because it leaves a dead unit behind.
  EXPECT_EQ(Run({scene.get()}, "a:KillAllSummonUnit(); return true"), LuaValue(true));
  EXPECT_TRUE(visit->IsDead());
  EXPECT_FALSE(home->IsDead());
}

}  // namespace
}  // namespace Platform::Lua
