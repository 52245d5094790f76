/*
 * Builds a small running UI for tests: a Lua environment, a temporary asset folder filled from
 * testdata, a scene with the UI layers, and a UIManager on top. The constructor does this in a
 * fixed order, since scripts need the registered types and the scene needs the registered
 * components and served assets. Tests then drive frames with Step, add assets with ServeTemplate
 * and look at the result through Layer, FormIn, ChildNames and Eval. Much of the state is static
 * to the process, so the constructor resets it and the destructor clears it again; two worlds must
 * not be alive at once.
 */
#include "ui/testing/ui_fixture_world.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "config/config_lua_types.h"
#include "config/config_tools.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_lua_types.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "resources/resource_manager.h"
#include "resources/resources_lua_types.h"
#include "resources/ui_asset_loader_adapter.h"
#include "tolvane_paths.h"
#include "ui/ui_lua_types.h"

namespace UiTesting {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// A missing or unreadable file gives an empty string and no error, so a wrong path shows up later,
// for example when the text is parsed.
std::string ReadFixture(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates missing parent folders and replaces a file that already exists.
void WriteBundleFile(const fs::path& file, const std::vector<uint8_t>& bundle) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
}

// The template inside the bundle is named after the file without its extension:
// "Level_Burst.asset" holds "Level_Burst".
void WriteTemplateFile(const fs::path& file, const std::string& json) {
  WriteBundleFile(file, Platform::Assets::BundleBuilder().AddTemplate(file.stem().string(), json).Build());
}

void WriteTabletSprite(const fs::path& folder) {
  WriteBundleFile(folder / "Login_Ipad_Size.asset", Platform::Assets::BundleBuilder()
                                                         .AddTexture("Login_Ipad_Size_tex", 100, 400)
                                                         .AddSprite("Login_Ipad_Size", "Login_Ipad_Size_tex")
                                                         .Build());
}

// The process id keeps parallel test processes apart and the counter keeps folders within one
// process apart, as in "tolvane-ui-4711-0" and "tolvane-ui-4711-1". Anything left under the same
// name by an earlier process is removed first.
WorldFolder::WorldFolder() {
  static std::atomic<int32_t> made{0};
  mPath = fs::temp_directory_path() / fmt::format("tolvane-ui-{}-{}", static_cast<int64_t>(::getpid()), made++);
  fs::remove_all(mPath);
  fs::create_directories(mPath);
}

WorldFolder::~WorldFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(mPath, ec);
}

UiFixtureWorld::UiFixtureWorld(const WorldSettings& settings)
    : lua(std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(fs::path(TOLVANE_TESTDATA) / "ui"))) {
  Platform::Engine::Screen::SetSize(settings.screenWidth, settings.screenHeight);
  if (settings.safeArea) Platform::Engine::Screen::SetSafeArea(*settings.safeArea);
  // The managers' static state is reset before anything is set up, so that a previous test does
  // not leak into this world.
  UIManager::TEST_Reset();
  ResourceManager::TEST_Reset();
  if (!settings.builtins.empty())
    ResourceManager::SetBuiltinResources(Platform::Assets::BuiltinResources::FromFolder(settings.builtins));
  // Types come first: LoadScripts passes the filled registry to the Lua state, and the components
  // added below are looked up in the runtime's registry.
  RegisterTypes();
  LoadScripts();
  ServeForms();
  ServeFloats();
  ResourceManager::SetLocalFolder(folder.Path());  // indexes what the two wrote
  InstallUIAssetLoaderAdapter();
  Handle<SceneObject> host = runtime.CreateObject("Host");
  host->AddComponent<CoroutineMgr>();
  host->AddComponent<GameEventManager>();
  if (settings.withApp) {
    Handle<SceneObject> root = runtime.CreateObject("GameApp");
    root->SetActive(false);  // registered by its creation; its start sequence never runs
    root->AddComponent<GameApp>();
  }
  const std::string scene = ReadFixture(fs::path(TOLVANE_TESTDATA) / "ui/scene_min.json");
  Platform::Engine::BuildObjects(runtime, Platform::Engine::ParseSceneDescription(scene));
  uiRoot = runtime.FindObject("UIRoot");
  // These layers take the canvas size from the settings; CGLayer keeps the size given by the scene
  // file.
  for (const char* layer : {"BottomLayer", "MiddleLayer", "TopLayer"}) Layer(layer).SetSizeDelta(settings.canvas);
  // The masks dim: black, as the shipped scene has them (the manager sets
  // only their alpha).
  for (const char* layer : {"BottomLayer", "MiddleLayer", "TopLayer", "CGLayer"})
    if (auto mask = Layer(layer).Find("Mask"))
      if (auto image = mask->GetSceneObject().GetComponent<Platform::Engine::Image>())
        image->SetColor({0, 0, 0, image->GetColor().a});
  // Added after the layers have their size and the masks their colour, so the manager starts on a
  // finished scene. One frame then runs before the test gets the world.
  manager = uiRoot->AddComponent<UIManager>().Get();
  Step();
}

// The body runs before the members are destroyed, so the static hooks and the raw Lua manager
// pointer are cleared while `lua` still exists. Left set, they would dangle into the next test.
UiFixtureWorld::~UiFixtureWorld() {
  ForgetConfigToolsScriptHooks();
  ConfigTools::SetUIResourceParam = nullptr;
  LuaScript::SetLuaEnvManager(nullptr);
  UninstallUIAssetLoaderAdapter();
  UIManager::TEST_Reset();
  ResourceManager::TEST_Reset();
  Platform::Engine::Screen::Reset();
}

// Advances in fixed frames of kFrame, so timing does not depend on the machine. Zero or fewer
// frames do nothing.
void UiFixtureWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
}

// `name` must be an existing layer under UIRoot; a child without a RectTransform makes the
// reference cast throw std::bad_cast.
Platform::Engine::RectTransform& UiFixtureWorld::Layer(const char* name) {
  return dynamic_cast<Platform::Engine::RectTransform&>(*uiRoot->GetTransform().Find(name));
}

// An empty handle means that the parent has no such form, which lets tests check for absence.
UIManager::GameObject UiFixtureWorld::FormIn(Platform::Engine::Transform& parent, const std::string& name) {
  if (auto found = parent.Find(name)) return Platform::Engine::HandleOf(&found->GetSceneObject());
  return {};
}

std::vector<std::string> UiFixtureWorld::ChildNames(const Platform::Engine::Transform& parent) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.GetChild(i)->GetName());
  return names;
}

// The text is placed after "return ", so it must be a Lua expression and not a statement: "1 + 1"
// runs as "return 1 + 1". Only the first result is turned into text.
std::string UiFixtureWorld::Eval(const std::string& expression) {
  auto& state = lua->LuaEnv();
  return state.ToText(lua->DoString("return " + expression).at(0));
}

// Fills two separate registries: the runtime's, used to create components on scene objects, and
// `registry`, which describes types to Lua. A type that a test uses from both sides needs an entry
// in each.
void UiFixtureWorld::RegisterTypes() {
  Platform::Engine::ComponentRegistry& components = runtime.Registry();
  GameUtils::RegisterGameUtilsComponents(components);
  RegisterLuaScriptComponents(components);
  CoroutineMgr::RegisterType(components);
  GameEventManager::RegisterType(components);
  GameApp::RegisterType(components);
  LangText::RegisterType(components);
  RegisterUiComponents(components);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  Platform::Lua::RegisterEngineCameraLuaTypes(registry);
  Platform::Lua::RegisterEngineRenderLuaTypes(registry);
  Platform::Lua::RegisterEngineTweenLuaTypes(registry);
  RegisterGameUtilsLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  RegisterUIAssetLoaderLuaTypes(registry);
  RegisterConfigLuaTypes(registry);
  RegisterUiLuaTypes(registry);
}

void UiFixtureWorld::LoadScripts() {
  // The types must be in the Lua state before the first script is loaded, since scripts may refer
  // to them as they load.
  registry.RegisterAll(lua->LuaEnv().State());
  LuaScript::SetLuaEnvManager(lua.get());
  lua->DoString("require('UI.FormConfig')");
}

// Each template of testdata/ui/forms becomes the local asset
// "Prefabs/UI/<name>".
void UiFixtureWorld::ServeForms() {
  // Each entry in the folder is taken whatever its extension, so only templates belong there.
  // "Foo.json" becomes "Prefabs/UI/Foo.asset".
  for (const auto& entry : fs::directory_iterator(fs::path(TOLVANE_TESTDATA) / "ui/forms"))
    WriteTemplateFile(folder.Path() / "Prefabs/UI" / (entry.path().stem().string() + ".asset"),
                      ReadFixture(entry.path()));
}

// `path` is relative and has no extension: "Prefabs/UI/Common/UI_FlyReward" is written as
// "Prefabs/UI/Common/UI_FlyReward.asset". May be called at any time after construction, as the
// folder is indexed again on each call.
void UiFixtureWorld::ServeTemplate(const std::string& path, const std::string& json) {
  WriteTemplateFile(folder.Path() / (path + ".asset"), json);
  ResourceManager::SetLocalFolder(folder.Path());  // the folder is indexed when set
}

void UiFixtureWorld::ServeFloats() {
  const fs::path source = fs::path(TOLVANE_TESTDATA) / "ui/floats";
  // The floats folder is optional; without it the world simply has none. Files other than .json
  // are passed over.
  if (!fs::is_directory(source)) return;
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().extension() == ".json")
      WriteTemplateFile(folder.Path() / "Prefabs/UI/Floats" / (entry.path().stem().string() + ".asset"),
                        ReadFixture(entry.path()));
}

}  // namespace UiTesting
