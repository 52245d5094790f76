// What scripts reach of the home UI, on a real Lua state.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "home/tests/hui_fixture.h"
#include "home/view/home_ui_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace HuiTesting {
namespace {

TEST_F(HuiTest, ScriptsFadeTheUIReadItsNodesAndScaleAndDropAPanel) {
  LoadUI();
  // The marshaller pushes a shared_ptr, so ownership moves into one. The fixture's pointer is then
  // null, TearDown skips it, and this test has to dispose the UI itself.
  std::shared_ptr<HomeUI> shared(std::move(ui));
  // UI_Scale is static and the script overwrites it, so the old value is put back below.
  const Platform::Engine::Vector3 savedScale = HomeUI::UI_Scale;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterHomeUILuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "ui", [&](lua_State* L) { Platform::Lua::Marshal<std::shared_ptr<HomeUI>>::Push(L, shared); });

  // The script clears constructionMenu before it calls the show and cancel methods, which must
  // therefore cope with a missing menu. It also hides a chest bar, 42, that was never shown. The
  // closing "ok" is reached only if every assert held.
  const auto results = lua.DoString(R"(
    local HomeUI = Game.GameMap.Home.HomeUI
    assert(math.abs(HomeUI.UI_Scale.x - 0.0015) < 1e-6)
    local scale = HomeUI.UI_Scale
    scale.y = 0.5
    HomeUI.UI_Scale = scale
    assert(ui.UITrans ~= nil and ui.infoUI ~= nil and ui.constructionMenu ~= nil)
    assert(not ui.infoUI.IsShow)
    ui:ChangeCanvasGroupAlpha(0.25)
    ui:Hide()
    ui.constructionMenu = nil
    ui:ShowConstructionMenu(nil, false)
    ui:CancelConstruction(true)
    Game.GameMap.Home.UIHomeCleanChestProgress.HideCleanChestProgress(42)
    ui:Dispose()
    return "ok"
  )",
                                    "hui lua test");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(lua.ToText(results[0]), "ok");
  EXPECT_FLOAT_EQ(shared->GetCanvasGroup()->GetAlpha(), 0.25f);
  EXPECT_EQ(shared->constructionMenu.Get(), nullptr);
  EXPECT_NE(shared->infoUI.Get(), nullptr);
  EXPECT_FLOAT_EQ(HomeUI::UI_Scale.y, 0.5f);
  HomeUI::UI_Scale = savedScale;
  // The script has already disposed the UI, so this is a second call.
  shared->Dispose();
}

}  // namespace
}  // namespace HuiTesting
