// The built-in pack on real battle objects: its hit functions give the
// damage, critical flag and random draws of the Lua files, and its scene
// functions lay out the stations and place the units the way the scene
// file says.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/battle/builtin_scripts.h"
#include "app/tests/support/game_factory.h"
#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "zone/data/template_manager.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::LuaObject;
using HalvoCommon::LuaValue;

const std::filesystem::path kScripts = std::filesystem::path(TOLVANE_TESTDATA) / "battle" / "LuaScripts";

class BuiltinScriptsPlayTest : public ::testing::Test {
 protected:
  // The factory swap covers the whole suite: it is in place before the first fixture object, and
  // so its scene, is constructed, and it is undone after the last test.
  static void SetUpTestSuite() { tolvane::testing::InstallGameFactory(); }
  static void TearDownTestSuite() { tolvane::testing::RestoreEngineFactory(); }

  // The formula object is local and gone when this returns, so the tests build on what
  // InitPluginsData leaves behind, and that has to be there before units are added. The scene is
  // initialised with the Lua state; the built-in pack is not handed to it, and the tests call the
  // pack directly.
  void SetUp() override {
    HalvoCommon::GameFormula formula;
    formula.InitPluginsData(HalvoCommon::Testing::BuffDataRoot());
    scene->OnInitScene(lua);
  }
  // The scene goes first because it was initialised with the Lua state, which must still be usable
  // while the scene is disposed.
  void TearDown() override {
    scene->Dispose();
    lua->Disposed();
  }

  // Overwrites the attack, defence and critical rate the unit came with, so the expected damage
  // follows from the arguments alone. Each call adds another unit to the scene and none is removed
  // until TearDown.
  HalvoCommon::HalvoUnitVirtual& AddFighter(uint8_t force, int32_t atk, int32_t def, int32_t crit) {
    auto* unit = scene->AddGameUnit(1001, force, 0);
    HalvoCommon::HalvoUnitVirtual& v = *unit->UnitVirtual();
    v.Prop->Atk = atk;
    v.Prop->Def = def;
    v.Prop->CriRate = crit;
    return v;
  }

  // Declared before the scene, so it is also destroyed after it.
  std::shared_ptr<Platform::Lua::BattleLuaState> lua = std::make_shared<Platform::Lua::BattleLuaState>(
      std::make_shared<Platform::Lua::FolderScriptRoot>(kScripts));
  Ref<HalvoCommon::Testing::GameUnitScene> scene = New<HalvoCommon::Testing::GameUnitScene>();
  BuiltinScripts pack;
};

// Runs each hit twice from the same seed, once through the Lua file and once through the pack, and
// compares damage, critical flag and the state of the random sequence afterwards. The damage is
// then checked against the formula too, so two equally wrong results would not pass.
TEST_F(BuiltinScriptsPlayTest, HitsMatchTheLuaFilesDrawForDraw) {
  const struct {
    const char* file;
    const char* func;
    int32_t atk, def, crit;
  } kCases[] = {
      {"1001/100101", "OH_100101", 160, 40, 0},      // 120, no critical
      {"1001/100101", "OH_100101", 160, 40, 10000},  // always critical: 240
      {"1002/100201", "OH_100201", 150, 20, 5000},   // either, by the draw
      {"1003/100301", "OH_100301", 10, 90, 10000},   // below zero: 1
      {"1003/100301", "OH_100301", 130, 60, -1},     // never critical
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.func) + " crit " + std::to_string(c.crit));
    HalvoCommon::HalvoUnitVirtual& attacker = AddFighter(0, c.atk, c.def, c.crit);
    // The target's attack is twice its defence, so swapped roles would show: the first case would
    // give 80 - 40 = 40 instead of 120.
    HalvoCommon::HalvoUnitVirtual& target = AddFighter(1, c.def * 2, c.def, 0);
    int32_t criticals = 0;
    // Seeds 101 to 112 are twelve runs, the count the critical totals below are measured against.
    for (int32_t seed = 101; seed <= 112; ++seed) {
      SCOPED_TRACE(seed);
      LuaValue results[2];
      bool critical[2];
      int32_t nextDraw[2];
      // Index 0 is the Lua file and index 1 the pack in all the arrays here.
      const std::shared_ptr<HalvoCommon::ILuaFile> files[2] = {lua->Load(c.file), pack.Load(c.file)};
      for (int k = 0; k < 2; ++k) {
        ASSERT_NE(files[k], nullptr);
        // Reseeding before each call starts both versions at the same point; otherwise the pack
        // would go on from where the Lua call and its probe left the sequence.
        scene->SetRandom(seed);
        // A fresh source for each call, so a critical flag from the earlier one cannot carry over.
        auto source = New<CommonAI::Zone::Formula::AttackSource>();
        results[k] = files[k]->GetFunction(c.func)->Call(
            {LuaObject(&attacker), LuaObject(&target), Ref<CommonLang::Object>(source), LuaValue{}});
        critical[k] = source->OutIsCritical;
        // Probes the sequence after the hit: had one version drawn more or fewer numbers than the
        // other, this next value would be expected to differ.
        nextDraw[k] = scene->RandomNextInt(0, 1000000);
      }
      // The pointer is null when the result holds another type, such as a floating-point number,
      // so this also requires an integer result before it is dereferenced.
      const int64_t* luaDamage = std::get_if<int64_t>(&results[0]);
      const int64_t* packDamage = std::get_if<int64_t>(&results[1]);
      ASSERT_NE(luaDamage, nullptr);
      ASSERT_NE(packDamage, nullptr);
      EXPECT_EQ(*packDamage, *luaDamage);
      EXPECT_EQ(critical[1], critical[0]);
      EXPECT_EQ(nextDraw[1], nextDraw[0]);  // one draw each
      const int64_t plain = std::max<int64_t>(1, c.atk - c.def);
      // Doubling comes before the floor of 1: 10 against 90 gives -160 and then 1, not 2. In that
      // case a critical and a plain hit do the same damage, and only the flag tells them apart.
      const int64_t doubled = std::max<int64_t>(1, 2 * (c.atk - c.def));
      EXPECT_EQ(*packDamage, critical[1] ? doubled : plain);
      criticals += critical[1] ? 1 : 0;
    }
    if (c.crit >= 10000) {
      EXPECT_EQ(criticals, 12);
    } else if (c.crit <= 0) {
      EXPECT_EQ(criticals, 0);
    } else {
      EXPECT_GT(criticals, 0);  // the seeds give both outcomes
      EXPECT_LT(criticals, 12);
    }
  }
}

// Calls the pack's scene functions in order: the layout first, since the joins are checked against
// its stations, then the finish check on the same scene.
TEST_F(BuiltinScriptsPlayTest, SceneFunctionsLayOutStationsAndPlaceUnits) {
  const auto file = pack.Load("Scene/9001");
  const LuaValue sceneArg = LuaObject(scene.get());
  file->GetFunction("SceneExpandInfo_9001")->Call({sceneArg});
  // Stations are three apart starting at y 4, so index 4 stands at y 16. These small whole numbers
  // are exact as floats, which is why plain equality works.
  for (int32_t i = 0; i < 5; ++i) {
    const auto home = scene->GetFormationPositionByForce(0, i);
    const auto visit = scene->GetFormationPositionByForce(1, i);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(home->x, 7.0f);
    EXPECT_EQ(home->y, static_cast<float>(4 + 3 * i));
    EXPECT_EQ(visit->x, 13.0f);
    EXPECT_EQ(visit->y, static_cast<float>(4 + 3 * i));
  }

  // force, slot, enter index, attributes of the view's own, the station
  // the enter index addresses
  const struct {
    uint8_t force;
    int32_t index, enter;
    bool ownProp;
    // A negative enter index addresses the station of its absolute value: -3 expects y = 4 + 3 * 3
    // = 13, while the unit still keeps -3 as its enterIndex.
    float stationX, stationY;
  } kJoins[] = {
      {0, 2, 2, false, 7.0f, 10.0f},
      {1, 3, -3, true, 13.0f, 13.0f},
      {1, 0, 0, false, 13.0f, 4.0f},
  };
  for (const auto& j : kJoins) {
    SCOPED_TRACE(j.index);
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("fighter").HP(100).Build();
    auto view = New<HalvoCommon::HalvoUnitView>();
    view->TemplateID = 1001;
    view->Index = j.index;
    view->Level = 3;
    view->EnterFormateIndex = j.enter;
    // Attributes set on the view must win, giving an attack of 777; a view without them must leave
    // the unit with 100.
    if (j.ownProp) {
      view->Prop = New<HalvoCommon::HalvoActorProp>();
      view->Prop->Atk = 777;
    }
    file->GetFunction("UnitJoin_9001")->Call({sceneArg, Ref<CommonLang::Object>(info), Ref<CommonLang::Object>(view), j.force});
    // The join hands the new unit back through the view; the call's own return value is not used.
    const auto unit = view->unit;
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Force(), j.force);
    // Offset outwards by 0.3, summed as a script number.
    EXPECT_EQ(unit->X(), static_cast<float>(static_cast<double>(j.stationX) + (j.force == 0 ? -0.3 : 0.3)));
    EXPECT_EQ(unit->Y(), j.stationY);
    EXPECT_EQ(unit->enterIndex, j.enter);
    EXPECT_EQ(unit->SyncProp->index, j.index);
    EXPECT_EQ(unit->UnitVirtual()->Prop->Atk, j.ownProp ? 777 : 100);
  }

  const auto finish = file->GetFunction("CheckBattleFinish_9001");
  // The counts are written directly, whatever the joins above left in them, so the finish check is
  // tested without any unit dying.
  scene->HomeArmy()->unitAliveCount = 1;
  scene->VisitArmy()->unitAliveCount = 2;
  EXPECT_EQ(finish->Call({sceneArg}), LuaValue(false));
  scene->VisitArmy()->unitAliveCount = 0;
  EXPECT_EQ(finish->Call({sceneArg}), LuaValue(true));
  // The visiting side is alive again, so the last result depends on the home side alone. Its count
  // of -1 shows that a value below zero ends the battle just as zero does.
  scene->VisitArmy()->unitAliveCount = 2;
  scene->HomeArmy()->unitAliveCount = -1;
  EXPECT_EQ(finish->Call({sceneArg}), LuaValue(true));
}

}  // namespace
}  // namespace tolvane
