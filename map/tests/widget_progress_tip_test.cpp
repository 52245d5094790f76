// Progress tips: one per unit, pooled, filled through their script.

#include <memory>
#include <string>
#include <vector>

#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "map/tests/widget_fixture.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace WidgetTesting {
namespace {

using Platform::Engine::Transform;

// Follows progress tips through their life: shown for a unit, finished, kept idle and reused. The
// shown and idle tips live in static state of MapProgressTip, which is set up after the world and
// reset by the base class's TearDown. Show requests a tip with fixed data, and the tests look it
// up by unit number. One test swaps in a template with a Lua script to see what the script
// receives and how it ends the tip.
class WidgetProgressTipTest : public WidgetWorldTest {
 protected:
  void SetUp() override {
    WidgetWorldTest::SetUp();
    MapProgressTip::Initlized();
    parent = &MakeObject("TipParent");
  }
  // Serves the tip with the demo script, whose table takes the tip's
  // parameters.
  static void UseScriptedTemplate() {
    // Has to run before the first Show of a test, since a tip that already exists keeps the
    // template it was made from.
    Platform::Engine::ObjectDescription tip;
    tip.name = "MapProgressTip";
    Platform::Engine::ComponentDescription script;
    script.type = "LuaScript";
    script.params = {{"LuaScriptPath", "Map/MapObject/MapObjectDemo"}};
    tip.components.push_back(std::move(script));
    ResourceManager::SetCodeTemplate(MapProgressTip::PrefabPath,
                                     std::make_shared<const Platform::Engine::ObjectDescription>(std::move(tip)));
  }
  // Runs `chunk` with the tip's script table as the global `env`.
  std::string WithTable(LuaScript& script, const std::string& chunk) {
    auto& lua = world.Lua();
    {
      // The inner block releases the lock before the chunk runs. The table is pushed and stored
      // under one lock, because both calls use the same stack.
      auto lock = lua.LuaEnv().Lock();
      lua_State* L = script.Table().Push();
      lua_setglobal(L, "env");
    }
    // Takes the first result, so each chunk must return something. A chunk run only for its effect
    // ends with an empty string for this reason.
    return lua.LuaEnv().ToText(lua.DoString(chunk).at(0));
  }
  void Show(int64_t unit) {
    MapProgressTip::ShowProgressTip(unit, parent, 3.5f, {1, 2, 3}, true, "Chest", 9);
  }

  Transform* parent = nullptr;
};

TEST_F(WidgetProgressTipTest, OneTipAUnitUntilItFinishes) {
  Show(41);
  const auto tip = MapProgressTip::ShownTip(41);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->GetTransform().GetParent().Get(), parent);
  // A second request for the same unit keeps the existing tip, so the count stays at one and the
  // handle is unchanged.
  Show(41);
  EXPECT_EQ(MapProgressTip::ShownCount(), 1u);
  EXPECT_EQ(MapProgressTip::ShownTip(41), tip);

  MapProgressTip::HideCleanChestProgress(41);
  EXPECT_FALSE(MapProgressTip::ShownTip(41));
  EXPECT_EQ(MapProgressTip::IdleCount(), 1);
  EXPECT_EQ(tip->GetTransform().GetParent().Get(), &MapMain::CacheRoot->GetTransform());
  // Spoils the scale of the idle tip, so the check after the next Show proves that reuse resets
  // it.
  tip->GetTransform().SetLocalScale({3, 3, 3});
  Show(42);
  EXPECT_EQ(MapProgressTip::ShownTip(42), tip);  // the idle tip, reset
  EXPECT_EQ(tip->GetTransform().GetLocalScale(), (Platform::Engine::Vector3{1, 1, 1}));
  EXPECT_EQ(MapProgressTip::IdleCount(), 0);
}

TEST_F(WidgetProgressTipTest, TheScriptGetsTheDataAndItsFinishFreesTheTip) {
  UseScriptedTemplate();
  Show(41);
  const auto tip = MapProgressTip::ShownTip(41);
  ASSERT_TRUE(tip);
  LuaScript* script = tip->GetSceneObject().GetComponent<LuaScript>().Get();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(tip->showUnitID, 41);
  EXPECT_EQ(WithTable(*script, "return env.UnitID .. ' ' .. env.ShowTime .. ' ' .. env.Type .. ' ' .. env.TypeValue"),
            "41 3.5 Chest 9");
  // The script ends the tip by calling the callback placed in its table, which removes the unit's
  // entry. Without that removal the next Show for unit 41 would not start a new tip.
  WithTable(*script, "env.FinishCallback() return ''");
  EXPECT_FALSE(MapProgressTip::ShownTip(41));
  Show(41);
  EXPECT_TRUE(MapProgressTip::ShownTip(41));
}

TEST_F(WidgetProgressTipTest, AtMostFiveTipsWaitIdle) {
  // All six are shown before any is released, so none can be a reused one and the pool receives
  // six at once.
  for (int64_t unit = 1; unit <= 6; ++unit) Show(unit);
  std::vector<MapProgressTip::TipHandle> tips;
  for (int64_t unit = 1; unit <= 6; ++unit) tips.push_back(MapProgressTip::ShownTip(unit));
  MapProgressTip::DisposeAll();
  // The step gives a destruction that is put off to a later point of the frame time to happen
  // before the handles are read.
  world.Step();
  EXPECT_EQ(MapProgressTip::ShownCount(), 0u);
  EXPECT_EQ(MapProgressTip::IdleCount(), 5);
  // Unit 6 came last and found five tips already waiting, so its tip was destroyed while that of
  // unit 5 was kept.
  EXPECT_FALSE(tips[5]);
  EXPECT_TRUE(tips[4]);
  MapProgressTip::DestroyPool();
  world.Step();
  EXPECT_FALSE(tips[0]);
  // A count of -1 means that there is no pool at all, unlike 0 for an empty one. Show then does
  // nothing.
  EXPECT_EQ(MapProgressTip::IdleCount(), -1);
  Show(7);
  EXPECT_EQ(MapProgressTip::ShownCount(), 0u);
}

}  // namespace
}  // namespace WidgetTesting
