// A small formation battle run end to end through the game's factory,
// with the scene and skill scripts held by a FakeLuaState.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_unit_hate_system.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_skill.h"
#include "battle_rules/tests/kit/formation_battle_kit.h"

namespace HalvoCommon {
namespace {

using Testing::FormationBattleKit;

struct Outcome {
  std::vector<StageState> stages;  // each state once, in the order reached
  int32_t frames = 0;
  bool isWin = false;
  std::vector<int64_t> hp;  // every joined unit's HP at the end, join order
};

Outcome RunBattle(int32_t seed) {
  FormationBattleKit kit(seed);
  kit.offset = 0.3f;  // walk in from behind the stations
  // Home hits harder, so home wins.
  kit.SkillFile().Define("OH_100101", [](const LuaArgs& args) {
    const auto attacker = std::dynamic_pointer_cast<HalvoUnitVirtual>(std::get<CommonLang::Ref<CommonLang::Object>>(args[0]));
    return LuaValue(attacker != nullptr && attacker->Unit->Force() == 0 ? 40.0 : 15.0);
  });
  kit.InitThroughFactory(5.0f);  // range 0.15 on the field: units must close in
  kit.scene->InitFirstFormations(kit.Side(0, 3), kit.Side(1, 3), true, false);

  for (const auto& u : kit.joined) {
    EXPECT_NE(dynamic_cast<BattleUnitHateSystem*>(u->HateSystem.get()), nullptr);
    EXPECT_NE(dynamic_cast<NormalBattleSkill*>(u->normalSkill.get()), nullptr);
  }
  Outcome out;
  out.stages.push_back(kit.scene->State());
  for (; out.frames < 3000 && !kit.scene->IsBattleOver; ++out.frames) {
    kit.scene->UpdateReport(33);
    if (kit.scene->State() != out.stages.back()) out.stages.push_back(kit.scene->State());
  }
  EXPECT_EQ(kit.joined.size(), 6u);
  for (const auto& u : kit.joined) out.hp.push_back(u->CurrentHP());
  if (kit.scene->Result() != nullptr) out.isWin = kit.scene->Result()->isWin;
  return out;
}

TEST(NormalBattleFlowTest, ASmallBattleRunsFromFormationToItsEndTheSameWayTwice) {
  const Outcome first = RunBattle(11);
  EXPECT_EQ(first.stages, (std::vector<StageState>{StageState::Formate, StageState::Wait, StageState::PlayIPE,
                                                   StageState::Guard, StageState::GameOver}));
  EXPECT_LT(first.frames, 3000);
  ASSERT_EQ(first.hp.size(), 6u);
  int64_t homeLeft = 0;
  for (size_t i = 0; i < 3; ++i) homeLeft += first.hp[i];
  EXPECT_GT(homeLeft, 0);
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(first.hp[i], 0) << i;
  EXPECT_TRUE(first.isWin);

  const Outcome again = RunBattle(11);
  EXPECT_EQ(again.frames, first.frames);
  EXPECT_EQ(again.hp, first.hp);
}

}  // namespace
}  // namespace HalvoCommon
