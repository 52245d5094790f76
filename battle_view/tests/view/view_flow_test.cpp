// A whole battle drawn by the real normal view: the host builds it through
// the installed factory, it loads, the play hears it is ready and the
// battle control steps it to the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_view/audio_feature_components.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/tests/flow/support/battle_flow_fixture.h"
#include "battle_view/tests/view/view_types.h"
#include "battle_view/view_host_components.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/resource_manager.h"

namespace BattleFlowTesting {
namespace {

// The view installation is static state shared between tests, so it is set up after the base
// fixture and taken back after the base fixture's teardown.
class ViewFlowTest : public BattleFlowFixture {
 protected:
  void SetUp() override {
    BattleFlowFixture::SetUp();
    ResourceManager::TEST_Reset();
    auto& registry = runtime.Registry();
    // The view's component types go into the registry of the runtime that the base fixture
    // provides, so this cannot move above the base SetUp.
    RegisterViewTestTypes(registry);
    InstallBattleViews();
  }
  void TearDown() override {
    BattleFlowFixture::TearDown();
    BattleMain::MakeFeatureBgAnimation = nullptr;
    NormalBattleObject::ResetForTests();
    ResourceManager::TEST_Reset();
  }
};

TEST_F(ViewFlowTest, TheRealViewLoadsIsSteppedAndDrawsTheUnitsOfABackgroundBattle) {
  Finish finish;
  StartTwoWaves(41, finish);
  std::vector<NormalBattleObject*> seen;
  size_t mostUnits = 0;
  // The state is sampled on each turn of the run, because views and units come and go and the end
  // alone would not show how many were drawn.
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& view : runtime.FindObjectsOfType<NormalBattleObject>())
      if (view && std::find(seen.begin(), seen.end(), view.Get()) == seen.end()) seen.push_back(view.Get());
    // The largest count is kept, so units that leave later do not lower it. The raw pointers in
    // seen are read again on later turns, which relies on each view living until the battle ends.
    for (NormalBattleObject* view : seen) mostUnits = std::max(mostUnits, view->listUnit.size());
    return finish.calls == 1;
  }));
  // This has to stop the test on failure, as seen[0] is dereferenced next.
  ASSERT_EQ(seen.size(), 1u) << "one play, one view, kept for both waves";
  NormalBattleObject& view = *seen[0];
  EXPECT_TRUE(view.IsReady);
  ASSERT_NE(view.GetBattlePlay(), nullptr);
  EXPECT_TRUE(view.GetBattlePlay()->IsReady()) << "the play was told the view is loaded";
  EXPECT_TRUE(view.InBackGround);
  EXPECT_GE(mostUnits, 2u) << "the home line's two units were drawn";
}

}  // namespace
}  // namespace BattleFlowTesting
