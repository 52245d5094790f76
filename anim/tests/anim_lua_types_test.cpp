// The script layer's view of the unit animation and effect types, in a
// real state: effects played, parked and destroyed through the pool, the
// effect kinds and unit states read, and a named act played on a unit
// whose completion reaches the script.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "anim/anim_lua_types.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/tests/effects_fixture.h"
#include "base/tests/support/golden_bytes.h"
#include "game_utils/loom.h"
#include "platform/engine/render/material.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace {

using Platform::Skeleton::SkeletonAnimation;

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// only where the text is parsed.
std::string AnimLuaRead(const std::string& relative) {
  std::ifstream in(CommonLang::testing::TestDataPath(relative));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The effect world with the types registered in a script state, which
// finds the effect root as the global "root".
class AnimLuaTypesTest : public EffectsTesting::EffectWorld {
 protected:
  // The order matters: the three Register calls fill the registry, RegisterAll carries it into the
  // script state, and only then is the root pushed as a value of one of those types.
  void SetUp() override {
    EffectWorld::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterAnimLuaTypes(registry);
    registry.RegisterAll(lua.State());
    SetGlobal("root", mRoot);
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    // Held over the push and the set together; lua_setglobal pops the pushed value, so the stack
    // ends as it began.
    const auto lock = lua.State().Lock();
    lua_State* L = lua.State().Raw();
    Platform::Lua::Push(L, value);
    lua_setglobal(L, name);
  }
  // Takes the first result alone, so the script must return something; chunks that only run
  // statements go to DoString directly.
  std::string Eval(const std::string& script) { return lua.ToText(lua.DoString(script, "anim lua test").at(0)); }

  // Declared before the state, so it is destroyed after it.
  Platform::Lua::LuaTypeRegistry registry;
  // The loader answers nullopt for each name, so scripts here work with the registered types and
  // not with modules from disk.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
};

TEST_F(AnimLuaTypesTest, ScriptsPlayParkAndDestroyEffectsThroughThePool) {
  // `fx` is a global on purpose: the later chunks of this test reach the same component through
  // it. The trailing 1 is the number of the Particels kind.
  EXPECT_EQ(Eval(R"(
    local P = Game.ClientEffectResPool
    fx = P.Shared:PlayerEffectByLocalPath("Fx_Loop", "Prefabs/Effect/Fx", Game.AnimationTypeEnum.Particels, root, true)
    return fx.FileName .. " " .. tostring(fx.IsPlaying) .. " " .. fx.EffectType)"),
            "Fx_Loop true 1");
  EXPECT_EQ(Uses("Fx_Loop"), 1);
  // Destroying only queues the component, hence a count of 1 before any frame has run. The second
  // Put of `ready` is ignored, so it is parked once.
  EXPECT_EQ(Eval(R"(
    local P = Game.ClientEffectResPool
    P.Shared:DestroyEffectComp(fx)
    local ready = P.Get("Fx_Once", "Prefabs/Effect/Fx", Game.AnimationTypeEnum.Particels, root, false)
    P.Put(ready)
    P.Put(ready)
    return P.Shared.WillDestroyCount .. " " .. P.ParkedCount("Fx_Once"))"),
            "1 1");
  Run(0.25f);
  // The script's handle no longer reaches the freed component.
  EXPECT_EQ(Eval("return tostring(pcall(function() return fx.IsPlaying end))"), "false");
  // Destroying the component gives its use of the file back, yet the file itself stays cached with
  // no uses.
  EXPECT_EQ(Uses("Fx_Loop"), 0);
  EXPECT_TRUE(Cached("Fx_Loop"));
}

TEST_F(AnimLuaTypesTest, ScriptsReadTheEffectKindsAndUnitStates) {
  EXPECT_EQ(Eval(R"(
    local K, S = Game.AnimationTypeEnum, Game.UnitAnimation.UnitAnimationState
    return K.Animator .. K.Particels .. K.Line .. " " .. S.Idle .. " " .. S.Cheer .. " " ..
        Game.UnitAnimation.GetAnimationName(S.Dead))"),
            "012 0 12 Death");
}

TEST_F(AnimLuaTypesTest, ScriptsPlayANamedActAndHearItEnd) {
  Loom::ResetForTests();
  Loom::RegisterType(mRuntime.Registry());
  Loom::Initialize();
  mRuntime.Step(EffectsTesting::kStep);
  SkelanPool::RegisterTypes(mRuntime.Registry());
  auto material = std::make_shared<Platform::Engine::Material>(nullptr, "hero_a_Material");
  // The atlas gets a material but an empty texture list, as the test needs the poses and timing
  // and not a picture.
  auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
      AnimLuaRead("anim/role/hero_a/hero_a.atlas.txt"), std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
      material);
  const Platform::Engine::Handle<SkeletonAnimation> skeleton = SkeletonAnimation::NewSkeletonAnimationGameObject(
      mRuntime, Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(
                    AnimLuaRead("anim/role/hero_a/hero_a.skel.json"), {atlas}, false, 1));
  ASSERT_TRUE(skeleton);
  SetGlobal("skel", skeleton);
  // Passed as a plain number so that the script can compare it with unit.ID at the end.
  SetGlobal("skelId", skeleton->GetInstanceID());
  lua.DoString(R"(
    unit = Game.UnitAnimation.New()
    unit:SetSkeletonAnimation(skel)
    unit:PlaySignalActOnce("Attack", function() ended = "Attack ended" end)
  )", "anim lua test");
  // The act is on track 0 as soon as the script returns, before any frame, while its end handler
  // has not run yet.
  EXPECT_EQ(skeleton->GetAnimationState()->GetCurrent(0)->AnimationName(), "Attack");
  EXPECT_EQ(Eval("return tostring(ended)"), "nil");
  for (int i = 0; i < 32; ++i) {
    // The skeleton is advanced by hand and the runtime stepped by the same amount, so animation
    // time and engine time stay level until the act has ended.
    skeleton->UpdateAnimation(EffectsTesting::kStep);
    mRuntime.Step(EffectsTesting::kStep);
  }
  EXPECT_EQ(Eval("return ended"), "Attack ended");
  EXPECT_EQ(Eval("return unit.ID == skelId and unit:IsValid()"), "true");
  // Resets the unit and drops the script's global reference while the skeleton and the runtime
  // still exist.
  lua.DoString("unit:Reset() unit = nil", "anim lua test");
}

}  // namespace
