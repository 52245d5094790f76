#pragma once

// A client with a form manager over the UI fixtures, for the UI tests and
// the `tolvane ui` demo: the scene skeleton (testdata/ui/scene_min.json),
// the form templates of testdata/ui/forms served as local resources, a Lua
// state with the client's UI types whose ConfigTools hook lends the rows
// of testdata/ui/LuaScripts/UI/FormConfig.lua, the float templates of
// testdata/ui/floats (as "Prefabs/UI/Floats/<name>"), the keyed-routine host and
// the event bus. The manager starts in the first frame, which the world
// runs.
//
// The screen, its safe area and the canvas (the layers' size) are the
// world's settings; everything process-wide it sets is put back when it
// goes away, so one world lives at a time.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/lua_env_manager.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/manager/ui_manager.h"

namespace Platform::Engine {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace UiTesting {

inline constexpr float kFrame = 1.0f / 32;
// Frames that cover one pass of the open list (0.25 s).
inline constexpr int kPassFrames = 9;

// The whole file; empty when it cannot be read.
std::string ReadFixture(const std::filesystem::path& path);

// Writes `bundle` (a bundle builder's bytes) to `file`, making its folder.
void WriteBundleFile(const std::filesystem::path& file, const std::vector<uint8_t>& bundle);
// Writes the object template `json` as the bundle `file`, the template
// named after the file's stem.
void WriteTemplateFile(const std::filesystem::path& file, const std::string& json);
// Writes into `folder` the built-in sprite "Login_Ipad_Size" (of a
// 100 x 400 texture), from which a tablet's side bars take their size.
void WriteTabletSprite(const std::filesystem::path& folder);

struct WorldSettings {
  int32_t screenWidth = 1080;
  int32_t screenHeight = 1920;
  std::optional<Platform::Engine::ScreenRect> safeArea;  // none: the whole screen
  Platform::Engine::Vector2 canvas{1080, 1920};
  bool withApp = false;  // a registered application root (notch fields)
  std::filesystem::path builtins;  // the engine's built-in resources, if any
};

// A folder of its own under the system's temporary folder, removed with it.
class WorldFolder {
 public:
  WorldFolder();
  ~WorldFolder();
  WorldFolder(const WorldFolder&) = delete;
  WorldFolder& operator=(const WorldFolder&) = delete;
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

class UiFixtureWorld {
 public:
  explicit UiFixtureWorld(const WorldSettings& settings = {});
  ~UiFixtureWorld();
  UiFixtureWorld(const UiFixtureWorld&) = delete;
  UiFixtureWorld& operator=(const UiFixtureWorld&) = delete;

  void Step(int frames = 1);
  // Steps until the open list's next pass has run.
  void Pass() { Step(kPassFrames); }

  Platform::Engine::RectTransform& Layer(const char* name);
  // The form object named `name` under `parent`; empty for none.
  UIManager::GameObject FormIn(Platform::Engine::Transform& parent, const std::string& name);
  // The names of a transform's children, in order.
  static std::vector<std::string> ChildNames(const Platform::Engine::Transform& parent);
  // The script value of `expression`, as text.
  std::string Eval(const std::string& expression);
  // Serves the template `json` as the local asset `path` (for example
  // "Prefabs/UI/Login/LoginRenderer"), named after its last part.
  void ServeTemplate(const std::string& path, const std::string& json);

  // Declared first, so scripted components can still call into it while
  // the runtime destroys them.
  std::unique_ptr<LuaEnvManager> lua;
  Platform::Lua::LuaTypeRegistry registry;
  WorldFolder folder;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> uiRoot;
  UIManager* manager = nullptr;

 private:
  void RegisterTypes();
  void LoadScripts();
  void ServeForms();
  void ServeFloats();
};

}  // namespace UiTesting
