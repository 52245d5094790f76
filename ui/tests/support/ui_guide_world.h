#pragma once

// A UI fixture world whose scripts load from testdata/ui/guide (the
// tutorial and finger script stand-ins), with the guide types registered
// in the runtime and in a script state of its own.

#include <filesystem>
#include <memory>
#include <string>

#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "tolvane_paths.h"
#include "ui/guide/guide_all_map.h"
#include "ui/guide/guide_finger.h"
#include "ui/guide/guide_registration.h"
#include "ui/testing/ui_fixture_world.h"

namespace UiTestSupport {

class UiGuideWorld {
 public:
  UiGuideWorld()
      : lua(std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(
            std::filesystem::path(TOLVANE_TESTDATA) / "ui/guide"))) {
    RegisterUiGuideComponents(world.runtime.Registry());
    RegisterUiGuideLuaTypes(world.registry);
    world.registry.RegisterAll(lua->LuaEnv().State());
    LuaScript::SetLuaEnvManager(lua.get());
    GuideAllMap::Instance = nullptr;
    GuideAllMap::IsActive = false;
    GuideFinger::instance = nullptr;
  }
  ~UiGuideWorld() {
    GuideAllMap::Instance = nullptr;
    GuideAllMap::IsActive = false;
    GuideFinger::instance = nullptr;
    LuaScript::SetLuaEnvManager(world.lua.get());
  }

  void Step(int frames = 1) { world.Step(frames); }
  // Steps whole frames covering `seconds`.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / UiTesting::kFrame + 0.5f)); }
  std::string Eval(const std::string& expression) {
    return lua->LuaEnv().ToText(lua->DoString("return " + expression).at(0));
  }
  void Run(const std::string& chunk) { lua->DoString(chunk); }

  // Before the world, so scripted components can still call into it while
  // the world's runtime destroys them.
  std::unique_ptr<LuaEnvManager> lua;
  UiTesting::UiFixtureWorld world;
};

}  // namespace UiTestSupport
