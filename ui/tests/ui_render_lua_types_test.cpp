// The UI mask helper as scripts reach it, in a real state: fields set by
// the script and the mask shown through a script-made asset loader.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"
#include "resources/resources_lua_types.h"
#include "ui/render/ui_mask_helper.h"
#include "ui/render/ui_render_lua_types.h"
#include "ui/render/ui_render_order_components.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;

// One pass covers the whole path: a bundle on disk, the type registration, the script's field
// writes and the ShowMask call. Both components sit on one object, and the checks read them back
// on the C++ side.
TEST(UiRenderLuaTypesTest, ScriptsSetUpTheMaskHelperAndShowItsMask) {
  CommonLang::testing::TempDir folder;
  fs::create_directories(folder.Path() / "Mask");
  {
    // The inner scope closes the stream, so the bytes are on disk before anything loads them. The
    // script later asks for "Mask/soft", without the ".asset" that the file carries.
    const std::vector<uint8_t> bytes = Platform::Assets::BundleBuilder().AddTexture("soft", 8, 8).Build();
    std::ofstream out(folder.Path() / "Mask" / "soft.asset", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The resource manager keeps its state statically, so it is cleared before the folder is set and
  // again at the end, or the next test would inherit this folder.
  ResourceManager::TEST_Reset();
  ResourceManager::SetLocalFolder(folder.Path());
  Platform::Engine::Runtime runtime;
  GameUtils::RegisterGameUtilsComponents(runtime.Registry());
  RegisterUiRenderOrderComponents(runtime.Registry());
  const Handle<Platform::Engine::SceneObject> object = runtime.CreateUIObject("Masked");
  const Handle<UIMaskHelper> helper = object->AddComponent<UIMaskHelper>();
  const Handle<Platform::Engine::UIMask> mask = object->AddComponent<Platform::Engine::UIMask>();

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  RegisterUiRenderLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  // The registry has to be filled by the four calls above before this hands its types to the
  // state.
  registry.RegisterAll(lua.State());
  {
    // The lock is held while the raw stack is used, and the scope ends before DoString runs. Each
    // lua_setglobal pops the value pushed just before it, so the stack stays balanced.
    const auto lock = lua.State().Lock();
    lua_State* L = lua.State().Raw();
    Platform::Lua::Push(L, helper);
    lua_setglobal(L, "helper");
    Platform::Lua::Push(L, mask);
    lua_setglobal(L, "mask");
  }
  const auto result = lua.DoString(R"(
    helper.mask = mask
    helper.maskPath = "Mask/soft"
    helper.materialPath = "Mat/none"
    helper:ShowMask(helper.maskPath, helper.materialPath, GameResource.AssetLoader.New())
    return tostring(UIMaskHelper ~= nil) .. " " .. helper.maskPath
  )", "ui render lua test");
  EXPECT_EQ(lua.ToText(result.at(0)), "true Mask/soft");
  EXPECT_EQ(helper->materialPath, "Mat/none");
  // Fatal on null, because the next line dereferences the texture.
  ASSERT_NE(mask->GetMainTexture(), nullptr);
  EXPECT_EQ(mask->GetMainTexture()->GetName(), "soft");
  // The test itself adds just the helper and the mask, so this modifier must come from the code
  // under test. No file for "Mat/none" was written to the folder.
  EXPECT_TRUE(object->GetComponent<Platform::Engine::UIMaskMaterialModifier>());
  ResourceManager::TEST_Reset();
}

}  // namespace
