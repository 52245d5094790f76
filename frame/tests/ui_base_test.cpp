// The panel base: the removal step's order, the hook runners around
// destruction, the sprite-key rule, the delayed call, the loader made on
// first need, and what scripts reach of it.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame_lua_types.h"
#include "frame/lua_script.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "frame/ports/ui_base.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// One frame is 0.03125 s and five are 0.15625 s. The delayed-call test needs its delay to fall
// between those two.
constexpr float kUiBaseFrame = 1.0f / 32;

// A loader that writes what it is asked into the test's log and maps the
// short keys of its table.
class UiBaseTestLoader final : public UIAssetLoaderPort {
 public:
  // Keeps a reference, so the log has to outlive every loader made with it.
  explicit UiBaseTestLoader(std::vector<std::string>& log) : mLog(log) {}

  // Returns the empty object from Note: this fake records that a load was asked for but yields no
  // object.
  GameObject LoadGameObjectSync(std::string_view path) override { return Note("LoadGameObjectSync " + std::string(path)); }
  GameObject LoadGameObjectSync(std::string_view path, const Parent&) override {
    return Note("LoadGameObjectSync+parent " + std::string(path));
  }
  // The callback is dropped and never called, so tests see the request but no completion.
  void LoadGameObjectASync(std::string_view path, GameObjectCallback) override {
    Note("LoadGameObjectASync " + std::string(path));
  }
  void LoadGameObjectASync(std::string_view path, const Parent&, GameObjectCallback) override {
    Note("LoadGameObjectASync+parent " + std::string(path));
  }
  // Writes the name first, while the object is still there, and the type as a number. Unlike the
  // object loads this one has a real effect: the object is destroyed whatever type is given.
  void DestroyGameObject(const GameObject& obj, GameUtils::DespawnType type) override {
    Note("DestroyGameObject " + obj->GetName() + " " + std::to_string(static_cast<int>(type)));
    obj->GetRuntime().Destroy(obj.Get());
  }
  // Hands out a real sprite, so a test can tell a load that took place from one that was refused
  // with null.
  SpritePtr LoadSpritSync(std::string_view path) override {
    Note("LoadSpritSync " + std::string(path));
    return std::make_shared<Platform::Assets::Sprite>(std::string(path),
                                                      std::make_shared<Platform::Assets::Texture>("t", 1, 1));
  }
  void LoadSpriteAsync(std::string_view path, SpriteCallback) override { Note("LoadSpriteAsync " + std::string(path)); }
  SpritePtr LoadSpriteLocalPath(std::string_view path) override {
    Note("LoadSpriteLocalPath " + std::string(path));
    return nullptr;
  }
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view path) override {
    Note("LoadAtlasSprites " + std::string(path));
    return std::nullopt;
  }
  void Destroy() override { Note("Destroy"); }
  // Matches keys exactly, including case, and answers empty for an unknown one. It writes nothing
  // to the log, so a lookup without a load leaves the log empty.
  std::string GetSpritePath(const std::string& key) override {
    if (key == "icon_gold") return "UIAtlas/Common/icon_gold";
    if (key == "image/lower") return "Image/Lower";
    return {};
  }
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return nullptr; }

 private:
  // Returns an empty object so that overrides which must return one can log and return in a single
  // expression.
  GameObject Note(std::string line) {
    mLog.push_back(std::move(line));
    return {};
  }
  std::vector<std::string>& mLog;
};

class UIBaseTest : public ::testing::Test {
 protected:
  UIBaseTest() {
    // The component types must be known to the runtime before MakePanel adds a UIBase. The factory
    // counts the loaders it makes, which lets tests tell a kept loader from a new one.
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterLuaScriptComponents(runtime.Registry());
    UIAssetLoaderPort::SetFactory([this] {
      ++made;
      return std::make_unique<UiBaseTestLoader>(log);
    });
  }
  // The factory is set statically and captures this fixture; left in place, it would point at a
  // dead object in the next test.
  ~UIBaseTest() override { UIAssetLoaderPort::SetFactory(nullptr); }

  Handle<UIBase> MakePanel() { return runtime.CreateObject("Panel")->AddComponent<UIBase>(); }
  // The log since the last call.
  std::vector<std::string> Log() { return std::exchange(log, {}); }

  // Before the runtime: its end destroys the panels, whose loaders still
  // write here.
  std::vector<std::string> log;
  Platform::Engine::Runtime runtime;
  int made = 0;
};

// Checks the order on removal: the loader is destroyed first, then OnDispose runs, then the hooks
// are emptied. An OnDispose hook therefore cannot count on the old loader.
TEST_F(UIBaseTest, RemovalReleasesTheLoaderBeforeOnDisposeAndThenClearsEveryHook) {
  Handle<UIBase> panel = MakePanel();
  EXPECT_EQ(made, 1);  // the creation step made the loader
  EXPECT_TRUE(panel->Visible);
  EXPECT_FALSE(panel->NeedUpdate);
  EXPECT_FALSE(panel->IsDestroy());
  // The checks after the removal go through this raw pointer, since a handle to a destroyed object
  // turns empty.
  UIBase* base = panel.Get();
  base->OnDispose = [this] { log.push_back("OnDispose"); };
  // Each hook gets a function that does nothing, because clearing can only be seen on hooks that
  // were set.
  base->OnUpdate = base->OnReload = base->OnAnimationOver = base->OnStartReload = base->OnStartShow =
      base->OnEnable = [] {};
  base->OnPreload = [](UIBase::GameObject) {};
  base->invokeNextFrameFunc = [] {};

  // The removal runs inside this call, so the log can be read without stepping a frame.
  runtime.DestroyImmediate(&panel->GetSceneObject());
  EXPECT_EQ(Log(), (std::vector<std::string>{"Destroy", "OnDispose"}));
  EXPECT_TRUE(base->IsDestroy());
  // Joined with ||, so a single hook left set fails the check.
  EXPECT_FALSE(base->OnUpdate || base->OnReload || base->OnDispose || base->OnAnimationOver ||
               base->OnStartReload || base->OnStartShow || base->OnPreload || base->OnEnable);
  // The delayed call is not one of the cleared hooks and keeps its function through the removal
  // step.
  EXPECT_TRUE(base->invokeNextFrameFunc);
  base->Dispose();  // the hook is gone
  EXPECT_TRUE(Log().empty());
  base->LoadSpriteSync("Image/x");  // a fresh loader after the removal step
  EXPECT_EQ(made, 2);
}

// Separates the two reasons a runner may skip its hook: the destroyed flag, and the scene object
// being gone.
TEST_F(UIBaseTest, HookRunnersSkipADestroyedPanelExceptDisposeAndSetEnable) {
  Handle<UIBase> panel = MakePanel();
  UIBase* base = panel.Get();
  base->OnUpdate = [this] { log.push_back("OnUpdate"); };
  base->OnStartReload = [this] { log.push_back("OnStartReload"); };
  base->OnReload = [this] { log.push_back("OnReload"); };
  base->OnPreload = [this](UIBase::GameObject obj) { log.push_back("OnPreload " + obj->GetName()); };
  base->OnDispose = [this] { log.push_back("OnDispose"); };
  base->OnEnable = [this] { log.push_back("OnEnable"); };
  const auto runAll = [base] {
    base->UpdateSelf();
    base->StartReload();
    base->ReloadSelf();
    base->Preloaded();
    base->Dispose();
    base->SetEnable();
  };
  runAll();
  EXPECT_EQ(Log(), (std::vector<std::string>{"OnUpdate", "OnStartReload", "OnReload", "OnPreload Panel",
                                             "OnDispose", "OnEnable"}));
  // Sets the flag alone; the object still exists. Of the six runners, Dispose and SetEnable still
  // call their hooks.
  base->SetIsDestroy(true);
  runAll();
  EXPECT_EQ(Log(), (std::vector<std::string>{"OnDispose", "OnEnable"}));
  runtime.DestroyImmediate(&panel->GetSceneObject());
  // Drops the lines written by the removal itself.
  Log();
  // The flag is put back and OnUpdate set again, because the removal cleared it. The missing
  // object is then the one thing left that can stop UpdateSelf.
  base->SetIsDestroy(false);
  base->OnUpdate = [this] { log.push_back("OnUpdate"); };
  base->UpdateSelf();
  EXPECT_TRUE(Log().empty()) << "the object is gone";
}

// Paths containing "UIAtlas" or "Image", even in the middle, reach the loader unchanged. Others
// are looked up as keys: "icon_gold" loads "UIAtlas/Common/icon_gold", and "image/lower" counts as
// a key because of its lower case.
TEST_F(UIBaseTest, ShortSpriteKeysAreMappedAndResourcePathsAreNot) {
  Handle<UIBase> panel = MakePanel();
  struct Case {
    const char* path;
    const char* loaded;  // the path the loader gets, null: no load
  };
  const Case cases[] = {
      {"", nullptr},
      {"UIAtlas/Common/icon", "UIAtlas/Common/icon"},
      {"Hero/UIAtlasX", "Hero/UIAtlasX"},
      {"Bg/Image/Login_Bg", "Bg/Image/Login_Bg"},
      {"icon_gold", "UIAtlas/Common/icon_gold"},
      {"unknown_key", nullptr},  // the hook answers empty
      {"image/lower", "Image/Lower"},  // another case is a key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const UIBase::SpritePtr sprite = panel->LoadSprite(c.path);
    if (c.loaded == nullptr) {
      EXPECT_EQ(sprite, nullptr);
      // An empty log shows that the loader was not even asked, which a null sprite alone would not
      // prove.
      EXPECT_TRUE(Log().empty());
    } else {
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(Log(), (std::vector<std::string>{std::string("LoadSpritSync ") + c.loaded}));
    }
  }
  // The asynchronous form passes an empty mapping on; the loader ignores it.
  panel->LoadSpriteAsync("unknown_key", [](UIBase::SpritePtr) {});
  panel->LoadSpriteAsync("icon_gold", [](UIBase::SpritePtr) {});
  // LoadSpriteSync does no mapping, unlike LoadSprite: the key arrives at the loader as
  // "icon_gold".
  panel->LoadSpriteSync("icon_gold");
  EXPECT_EQ(Log(), (std::vector<std::string>{"LoadSpriteAsync ", "LoadSpriteAsync UIAtlas/Common/icon_gold",
                                             "LoadSpritSync icon_gold"}));
}

// Each call on the panel must give one loader call of the matching form, so the expected log also
// fixes which overload with a parent is taken.
TEST_F(UIBaseTest, LoadsForwardToTheLoaderAndDestroyIgnoresTheDespawnType) {
  Handle<UIBase> panel = MakePanel();
  Handle<SceneObject> child = runtime.CreateObject("Child");
  panel->LoadGameObject("Prefabs/A");
  panel->LoadGameObject("Prefabs/A", Platform::Engine::HandleOf(&child->GetTransform()));
  panel->LoadGameObjectASync("Prefabs/B", nullptr);
  panel->LoadGameObjectASync("Prefabs/B", Platform::Engine::HandleOf(&child->GetTransform()), nullptr);
  panel->LoadSpriteLocalPath("Local/a");
  panel->LoadSprites("UIAtlas/Common");
  panel->DestroyGameObject(child, GameUtils::DespawnType::Inactive);
  EXPECT_EQ(Log(), (std::vector<std::string>{"LoadGameObjectSync Prefabs/A", "LoadGameObjectSync+parent Prefabs/A",
                                             "LoadGameObjectASync Prefabs/B",
                                             "LoadGameObjectASync+parent Prefabs/B", "LoadSpriteLocalPath Local/a",
                                             "LoadAtlasSprites UIAtlas/Common", "DestroyGameObject Child 1"}));
  // Destroy takes effect by the end of a step, so the handle is checked after one frame. It turns
  // empty although Inactive was asked for.
  runtime.Step(kUiBaseFrame);
  EXPECT_FALSE(child);
}

// The panel holds one delayed function, so a second request replaces the first instead of queueing
// behind it.
TEST_F(UIBaseTest, TwoInvokeNextFrameCallsRunOnlyTheSecondActionOnce) {
  Handle<UIBase> panel = MakePanel();
  panel->InvokeNextFrame([this] { log.push_back("first"); });
  panel->InvokeNextFrame([this] { log.push_back("second"); });
  runtime.Step(kUiBaseFrame);  // 0.03125 s: not yet
  EXPECT_TRUE(Log().empty());
  for (int i = 0; i < 4; ++i) runtime.Step(kUiBaseFrame);
  EXPECT_EQ(Log(), (std::vector<std::string>{"second"}));
  // The stored function is emptied once it has run, so later frames do not repeat it.
  EXPECT_FALSE(panel->invokeNextFrameFunc);

  panel->InvokeNextFrame([this] { log.push_back("cleared"); });
  // Passing null replaces the waiting function too, which makes it a way to cancel.
  panel->InvokeNextFrame(nullptr);
  for (int i = 0; i < 4; ++i) runtime.Step(kUiBaseFrame);
  EXPECT_TRUE(Log().empty());
}

TEST_F(UIBaseTest, WithoutAFactoryLoadsYieldNothing) {
  // Must come before MakePanel, since a panel asks the factory for its loader when it is created.
  UIAssetLoaderPort::SetFactory(nullptr);
  Handle<UIBase> panel = MakePanel();
  int calls = 0;
  EXPECT_FALSE(panel->LoadGameObject("Prefabs/A"));
  // Without a loader the callback is not called at all, not even with an empty object; `calls`
  // stays 0.
  panel->LoadGameObjectASync("Prefabs/A", [&](UIBase::GameObject) { ++calls; });
  EXPECT_EQ(panel->LoadSprite("UIAtlas/Common/icon"), nullptr);
  EXPECT_EQ(panel->LoadSprite("icon_gold"), nullptr);  // no hook either
  EXPECT_FALSE(panel->LoadSprites("UIAtlas/Common").has_value());
  EXPECT_EQ(panel->GetAssetLoader(), nullptr);
  EXPECT_EQ(calls, 0);
}

TEST_F(UIBaseTest, ScriptsSetAndRunTheHooksAndReadTheFields) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // The engine types are needed besides the frame types because the OnPreload script reads
  // `obj.name` from a scene object. RegisterAll comes last, when both sets are in the registry.
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  registry.RegisterAll(state.State());
  Handle<UIBase> panel = MakePanel();
  panel->uiKey = "UI_Bag";
  {
    // The lock covers the direct use of the Lua stack and ends with this block, before the next
    // script runs. lua_setglobal pops the pushed panel, so the stack is left as it was found.
    const auto lock = state.State().Lock();
    lua_State* L = state.State().Raw();
    Platform::Lua::MarshalOf<UIBase*>::Push(L, panel.Get());
    lua_setglobal(L, "panel");
  }
  // `seen[#seen + 1]` appends, so the joined text also proves the order of the two hooks.
  state.DoString(
      "seen = {}\n"
      "panel.OnUpdate = function() seen[#seen + 1] = 'update ' .. panel.uiKey end\n"
      "panel.OnPreload = function(obj) seen[#seen + 1] = 'preload ' .. obj.name end\n"
      "panel.NeedUpdate = true\n"
      "panel.UseMask = true\n"
      "panel:UpdateSelf()\n"
      "panel:Preloaded()\n",
      "ui_base");
  EXPECT_TRUE(panel->NeedUpdate);
  EXPECT_TRUE(panel->UseMask);
  EXPECT_EQ(state.ToText(state.DoString("return table.concat(seen, ',')", "ui_base").at(0)),
            "update UI_Bag,preload Panel");
  EXPECT_EQ(state.ToText(state.DoString("return panel:LoadSprite('') == nil", "ui_base").at(0)), "true");
  // Empties OnUpdate while the Lua state is alive; the state is local to this test and ends before
  // the fixture's runtime and its panel.
  state.DoString("panel:OnRemoved()", "ui_base");
  EXPECT_TRUE(panel->IsDestroy());
  EXPECT_FALSE(panel->OnUpdate);
  // Scripts read IsDestroy as a field, without the call that C++ needs.
  EXPECT_EQ(state.ToText(state.DoString("return panel.IsDestroy", "ui_base").at(0)), "true");
}

}  // namespace
