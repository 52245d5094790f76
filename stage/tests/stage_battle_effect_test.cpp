// The stage battle effect records: uses left, the class hooks that fill
// them, and what scripts reach of them.

#include "stage/stage_battle_effect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_tools.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/stage_battle_effect_lua_types.h"

namespace {

using CommonLang::Ref;

// Covers both kinds of effect record. Their makers leave the config fields to static hooks, so
// each test installs the hooks it needs.
class StageBattleEffectTest : public ::testing::Test {
 protected:
  // The hooks are static and some capture locals of a test body by reference. Clearing them keeps
  // a later test from calling into a finished one, and lets the refusal test find them unset.
  void TearDown() override {
    BattleBuffEffect::SetBattleBuffEffect = nullptr;
    BattleRecoveryEffect::SetBattleRecoveryEffect = nullptr;
    ConfigTools::NpcAssistToUnitView = nullptr;
  }
};

// The count goes down first and the answer is true once it is at or below zero. From 3 the answers
// are false, false, true; from 0 the first use already says true and leaves -1, since the count is
// not held at zero.
TEST_F(StageBattleEffectTest, EachUseCountsDownAndTheLastOneSaysSo) {
  const struct {
    int32_t remain;
    std::vector<bool> answers;
    int32_t left;
  } cases[] = {
      {1, {true}, 0},
      {3, {false, false, true}, 0},
      {0, {true}, -1},
  };
  for (const auto& c : cases) {
    StageBattleEffect effect;
    effect.remainTime = c.remain;
    std::vector<bool> answers;
    for (size_t i = 0; i < c.answers.size(); ++i) answers.push_back(effect.AddUseTime());
    EXPECT_EQ(answers, c.answers) << c.remain;
    EXPECT_EQ(effect.remainTime, c.left) << c.remain;
  }
}

// Fixes the order inside a maker: the id is set, then the hook runs, then the maker writes its own
// last value. A hook can therefore read the id but cannot override buffValue.
TEST_F(StageBattleEffectTest, TheHooksFillTheConfigFieldsBetweenTheMakersOwn) {
  int64_t idSeen = -1;
  BattleBuffEffect::SetBattleBuffEffect = [&](const Ref<BattleBuffEffect>& e, int32_t cfg) {
    idSeen = e->id;
    e->battleBuffCfgId = cfg;
    e->buffCfgIcon = "Image/Buff/7";
    e->buffCfgName = 9100;
    e->buffValue = -1;  // the maker's own value comes after the hook
  };
  const auto buff = BattleBuffEffect::Create(41, 7, 250);
  EXPECT_EQ(idSeen, 41);
  EXPECT_EQ(buff->ConfigID(), 7);
  EXPECT_EQ(std::string(buff->Icon().view()), "Image/Buff/7");
  EXPECT_EQ(buff->LangName(), 9100);
  // The hook wrote -1 and the maker's 250 replaced it.
  EXPECT_EQ(buff->buffValue, 250);

  BattleRecoveryEffect::SetBattleRecoveryEffect = [](const Ref<BattleRecoveryEffect>& e, int32_t cfg) {
    e->assistCfgId = cfg;
    e->assistHeroId = 1005;
    e->LangHeroName = 77;
  };
  const auto assist = BattleRecoveryEffect::Create(42, 3, 6);
  EXPECT_EQ(assist->ConfigID(), 3);
  EXPECT_EQ(assist->formationIndex, 6);
  EXPECT_EQ(assist->LangName(), 77);
  // The path is built from the hero id the hook set; 1005 appears both in the folder and in the
  // file name.
  EXPECT_EQ(std::string(assist->Icon().view()), "Image/HeroRelated/Hero_1005/Hero_Head_1005");

  int32_t askedCfg = 0, askedIndex = 0;
  ConfigTools::NpcAssistToUnitView = [&](int32_t cfg, int32_t index) {
    askedCfg = cfg;
    askedIndex = index;
    auto view = CommonLang::New<HalvoCommon::HalvoUnitView>();
    view->Index = index;
    return view;
  };
  // The record keeps no view. Each call hands the config id and the formation index, here 3 and 6,
  // to the hook.
  const auto view = assist->ToUnitView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(askedCfg, 3);
  EXPECT_EQ(askedIndex, 6);
}

// A maker throws when its hook is unset, so no record with empty config fields gets out.
TEST_F(StageBattleEffectTest, AMakerWithoutItsHookIsRefused) {
  EXPECT_THROW(BattleBuffEffect::Create(1, 2, 3), CommonLang::NullReferenceException);
  EXPECT_THROW(BattleRecoveryEffect::Create(1, 2, 3), CommonLang::NullReferenceException);
}

// The hook is a Lua function here, called by the native maker behind E.New. It turns config 12
// into the name 120, while 300 comes from the maker.
TEST_F(StageBattleEffectTest, AScriptInstallsTheHookAndMakesARecord) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterStageBattleEffectLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  const auto results = lua.DoString(R"(
    local E = Game.GameMap.BattleBuffEffect
    E.SetBattleBuffEffect = function(effect, cfg)
      effect.battleBuffCfgId = cfg
      effect.buffCfgName = cfg * 10
    end
    local e = E.New(5, 12, 300)
    e.remainTime = 2
    return e.ConfigID .. " " .. e.LangName .. " " .. e.buffValue .. " " .. tostring(e:AddUseTime()) .. " " .. e.remainTime
  )", "stage battle effect test");
  ASSERT_FALSE(results.empty());
  // The count starts at 2, so the use answers false, and the 1 is read after that call.
  EXPECT_EQ(lua.ToText(results[0]), "12 120 300 false 1");
}

}  // namespace
