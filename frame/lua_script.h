#pragma once

// LuaScript: one Lua script tied to one scene object. The script runs in
// its own environment table (LuaEnvManager::LoadAndBindingLuaTable), which
// holds "self" (the component), "directorKey" (the script path), one field
// per injection and the keys owners set with setParam; other names read
// the globals. The script functions named after LuaEventEnum values are
// bound once, at initialisation, and the component forwards its life
// events to them (see LuaEventEnum). Each forward calls the function with
// the event's arguments as separate Lua arguments.
//
// Scripts reach the operations below but the two Initialize forms, and
// the fields LuaScriptPath and Injections. Reading Injections gives a copy
// (nil when absent); a script changes it by assigning a new array. The
// table gets the injections once, when the script loads. DoLuaEvent's list
// form takes a table whose elements 1..#list become the function's
// arguments.
//
// The script loads into the application root's manager while a root is
// registered and has one (GameApp), else into the manager set with
// SetLuaEnvManager (tests and tools that run without a root). Object templates fill in the path and
// the injections through the component's params:
//   { "LuaScriptPath": "UI/Panel",
//     "Injections": [ { "name": "btn", "value": "<object name>" } ] }
// An injection's object is found by name among the objects active then.
//
// Destruction: LuaScript::Destroy marks the component destroyed before the
// engine removes it, so such a component does not forward "OnDestroy";
// one destroyed any other way does. Functions of the script that still run
// afterwards (a handler kept elsewhere) and any call into a released or
// replaced state fail as Platform::Lua::LuaError, which the engine logs
// when it reaches one of its callbacks.
//
// Failures: a missing or failing script throws out of Initialize (and so
// out of BindingLua, or is logged by the engine for the creation step) and
// the next Initialize tries again. An error a script function raises
// passes to the caller of DoLuaEvent.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/binding/dyn.h"
#include "frame/ports/ui_base.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

class LuaEnvManager;

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
template <class T>
class ClassBinder;
}

// The events a LuaScript forwards; a value's name is the name of its
// script function.
enum class LuaEventEnum : int32_t {
  Awake = 0,      // once, when the script has been loaded
  OnEnable = 1,   // each time the component is enabled
  Start = 2,      // once, before its first per-frame update
  Update = 3,     // every frame
  OnDisable = 4,  // each time the component is disabled
  OnDestroy = 5,  // when the component is destroyed
  OnShow = 6,     // owners, after setting the parameters of what they show
  Refresh = 7,    // owners, to have it redraw itself
  OnClose = 8,    // the UI manager, when a form closes
  Visible = 9,    // no native caller; scripts fire it
};
inline constexpr int32_t kLuaEventCount = 10;

// "Awake" ... "Visible".
const char* LuaEventName(LuaEventEnum value) noexcept;

// A scene object set under `name` in a script's table.
struct Injection {
  std::string name;
  Platform::Engine::Handle<Platform::Engine::SceneObject> value;

  bool operator==(const Injection&) const = default;
};

class LuaScript : public UIBase,
                  public TransformHelper::LuaTransform,
                  public TransformHelper::ScriptedComponent,
                  public Platform::Engine::IDescribedComponent {
 public:
  using LuaRef = Platform::Lua::LuaRef;
  using LuaArgs = std::vector<CommonLang::Dyn>;
  using LuaRefArgs = std::vector<LuaRef>;
  // A bound script function. The position form passes one table
  // { x = , y = , z = }. An error the function raises comes back as
  // Platform::Lua::LuaError; so does a call once its state is closed.
  class LuaEventDel {
   public:
    // `name` names the event in errors; it must outlive the delegate (the
    // event names are static).
    LuaEventDel(const LuaRef& fn, std::string_view name);
    // Inline: every scripted component's per-frame forward comes here.
    void operator()() const { mFn.Call(mName); }
    void operator()(const LuaArgs& args) const;
    void operator()(float x, float y, float z) const;
    void operator()(const LuaRefArgs& args) const;

   private:
    LuaRef mFn;  // held here: a forward reads no other object
    std::string_view mName;
  };

  // Final, so the per-frame forward reads the flag without a virtual call.
  bool IsDestroy() const final { return LifecycleComp::IsDestroy(); }

  // Module path of the script, dots or slashes between folders.
  std::string LuaScriptPath;
  std::optional<std::vector<Injection>> Injections;

  // The object's LuaScript (a subclass counts) or a new one, initialised
  // with `path`; returns its table / the component.
  static LuaRef BindingLua(Platform::Engine::SceneObject& object, std::string_view path);
  static LuaScript* BindingLuaScript(Platform::Engine::SceneObject& object, std::string_view path);

  // Sets the path, then Initialize().
  void Initialize(std::string_view path);
  const std::string& ScriptPath() const override { return LuaScriptPath; }
  // Initialize(path); returns the table, as BindingLua.
  LuaRef BindScript(std::string_view path) override {
    Initialize(path);
    return TableCopy();
  }
  // Loads the script once; nothing without a path.
  virtual void Initialize();

  // The environment table (empty when there is none, e.g. no path);
  // initialises first when there is none yet.
  const LuaRef& Table();
  // The function of that name in the table (or the globals); empty when
  // there is no table or it is no function.
  LuaRef GetFunc(std::string_view name);

  // Call the bound function with no argument, with the position, or
  // with `args`. False, calling nothing, for a destroyed or
  // unloaded component or an event without a function.
  // Inline: the per-frame forward of every scripted component.
  bool DoLuaEvent(LuaEventEnum value) {
    const LuaEventDel* fn = Bound(value);
    if (fn == nullptr) return false;
    (*fn)();
    return true;
  }
  bool DoLuaEvent(LuaEventEnum value, float x, float y, float z);
  bool DoLuaEvent(LuaEventEnum value, const LuaArgs& args);
  // The same with script values (an empty one passes nil); throws
  // Platform::Lua::LuaError for a value of another or a closed state.
  bool DoLuaEvent(LuaEventEnum value, const LuaRefArgs& args);

  // Sets `key` in the table (initialising first when there is none) and
  // remembers it; nothing without a table.
  void setParam(const std::string& key, const CommonLang::Dyn& value);
  // The same with any script value (an empty reference sets nil); throws
  // Platform::Lua::LuaError for a value of another or a closed state.
  void setParam(const std::string& key, const LuaRef& value);
  // Sets each remembered key to nil, in order, and forgets them.
  void ClearParam();

  // The placement of the component's own transform (TransformHelper's
  // extension forms): world position, local position, local scale, world
  // and local rotation from Euler degrees or a quaternion.
  void SetPosition(float x, float y, float z) override;
  void SetLocalPosition(float x, float y, float z) override;
  void SetScale(float x, float y, float z) override;
  void SetRotation(float x, float y, float z) override;
  void SetRotation(float x, float y, float z, float w) override;
  void SetLocalRotation(float x, float y, float z) override;
  void SetLocalRotation(float x, float y, float z, float w) override;

  // Mark destroyed, and destroy the object at the end of the frame (or
  // after `seconds` when greater than 0).
  virtual void Destroy();
  virtual void Destroy(float seconds);

  bool IsInit() const noexcept { return m_isInit; }
  const std::optional<std::vector<std::string>>& ParamKeys() const noexcept { return listParamKey; }

  // Reads "LuaScriptPath" and "Injections", then initialises.
  void ApplyParams(const nlohmann::json& params) override;

  // The manager for when no root has one; null for none.
  static void SetLuaEnvManager(LuaEnvManager* manager) noexcept;
  // The manager scripts load into: the root's when it has one, else the
  // one set; null for none.
  static LuaEnvManager* GetLuaEnvManager() noexcept;

 protected:
  // A second reference to the table (Table() first); empty without one.
  LuaRef TableCopy();
  // Pushes this component as "self", as the type scripts should see.
  virtual void PushSelf(lua_State* L);
  // Makes the script classes known to the state (once per state).
  virtual void RegisterClasses();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The function bound for `value` while events may be forwarded; null
  // otherwise.
  const LuaEventDel* Bound(LuaEventEnum value) const {
    const auto i = static_cast<uint32_t>(value);  // a value from a script may be any
    if (i >= static_cast<uint32_t>(kLuaEventCount)) return nullptr;
    const std::optional<LuaEventDel>& fn = m_luaEventDic[i];
    if (!fn || IsDestroy() || IsDestroyed()) return nullptr;
    return &*fn;
  }
  // Sets `key` to what `push` pushes onto the table's state.
  void SetParamWith(const std::string& key, const std::function<void(lua_State*)>& push);

  // Event value -> its bound function; all empty for good once the
  // component is destroyed (m_eventsDropped).
  std::array<std::optional<LuaEventDel>, kLuaEventCount> m_luaEventDic;
  bool m_eventsDropped = false;
  LuaRef m_scriptEnv;
  bool m_isInit = false;
  bool m_awakeIsDo = false;
  bool m_isLoading = false;  // a script reaching Table during its own load must not load it again
  std::optional<std::vector<std::string>> listParamKey;
};

// What scripts reach of a LuaScript, for the bindings of its subclasses.
const Platform::Lua::ClassBinder<LuaScript>& LuaScriptClassBinder();

// Registers UIBase, LuaScript and EventLuaScript (LifecycleComp must be
// registered first).
void RegisterLuaScriptComponents(Platform::Engine::ComponentRegistry& registry);
