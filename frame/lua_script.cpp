/*
 * Joins a scene component to a Lua table: it loads the script at LuaScriptPath, looks up the
 * functions named after the lifecycle events and calls them when the engine reports those events.
 * Initialize is the centre of it, reached from Awake, from ApplyParams and on demand from Table
 * and the setParam overloads. It loads the table, writes the injected objects into it, caches the
 * handlers and then fires the script's Awake. OnDestroy undoes this in a fixed order, because
 * clearing parameters still needs the table. The binders make the same component callable from
 * Lua.
 */
#include "frame/lua_script.h"

#include <lua.hpp>

#include <exception>
#include <memory>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/event_lua_script.h"
#include "frame/game_app.h"
#include "frame/lua_env_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_object.h"

namespace {

// Fallback for when no registered GameApp supplies a manager. The pointer is only stored here;
// nothing in this code deletes it.
LuaEnvManager* gLuaScriptManager = nullptr;

// Indexed by the numeric value of LuaEventEnum, so the order must follow the enumerators. The same
// strings are the function names looked up in the script table, which makes them part of what
// scripts rely on.
constexpr const char* kLuaScriptEventNames[kLuaEventCount] = {
    "Awake",     "OnEnable", "Start",   "Update",  "OnDisable",
    "OnDestroy", "OnShow",   "Refresh", "OnClose", "Visible"};

// Both parameters are taken by value, so they live in the coroutine frame across the wait. The
// handle and the runtime are tested only after it, since either may have gone in the meantime.
Platform::Engine::Routine LuaScriptDelayedDestroy(
    Platform::Engine::Handle<Platform::Engine::SceneObject> object, float seconds) {
  co_await Platform::Engine::WaitSeconds(seconds);
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
      runtime != nullptr && object)
    runtime->Destroy(object.Get());
}

// Asks the Lua state itself instead of a flag, so a newly created environment is seen as lacking
// the classes and gets them.
bool LuaScriptClassesKnown(LuaEnvManager& manager, std::string_view name) {
  auto& state = manager.LuaEnv();
  return state.TypeName(state.GetGlobal(name)) == "table";
}

// Calls `fn` with each of `args` pushed by `push`.
template <class Args, class PushOne>
void LuaScriptCallWith(const Platform::Lua::LuaRef& fn, std::string_view name, const Args& args, PushOne push) {
  // The lock is taken before the function is pushed and held until the call has returned, so the
  // whole use of the stack lies within it.
  const auto guard = fn.Lock();
  lua_State* L = fn.Push();
  // The stack height without the function. With two values already there, the push gives a top of
  // 3 and a base of 2; if pushing the third argument throws at a top of 5, resetting to 2 removes
  // the function and both arguments.
  const int base = lua_gettop(L) - 1;
  try {
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 2))
      throw Platform::Lua::LuaError("script stack overflow");
    for (const auto& arg : args) push(L, arg);
  } catch (const std::exception&) {  // Lua's own errors reset the stack
    lua_settop(L, base);
    throw;
  }
  Platform::Lua::ProtectedCall(L, static_cast<int>(args.size()), 0, name);
}

// The list forms of DoLuaEvent: unlike the others they do not check again
// that the object lives.
template <class Args>
bool LuaScriptForwardList(const LuaScript::LuaEventDel* fn, const Args& args) {
  // Null means that no handler is bound for the event, so false reports that nothing was called.
  // An exception from the handler passes through to the caller.
  if (fn == nullptr) return false;
  (*fn)(args);
  return true;
}

const Platform::Lua::ClassBinder<Injection>& LuaScriptInjectionBinder() {
  // Built on the first call and reused afterwards, so registering into another Lua state does not
  // describe the class again.
  static const Platform::Lua::ClassBinder<Injection> binder = [] {
    Platform::Lua::ClassBinder<Injection> b("Injection");
    b.Constructor<>()
        .Static(
            "New",
            [](const std::string& name, Platform::Engine::Handle<Platform::Engine::SceneObject> value) {
              return std::make_shared<Injection>(Injection{name, value});
            },
            {"name", "value"})
        .Field("name", &Injection::name)
        .Field("value", &Injection::value);
    return b;
  }();
  return binder;
}

}  // namespace

LuaScript::LuaEventDel::LuaEventDel(const LuaRef& fn, std::string_view name)
    : mFn(Platform::Lua::detail::KeepFunctionRef(fn)), mName(name) {}

void LuaScript::LuaEventDel::operator()(const LuaArgs& args) const {
  LuaScriptCallWith(mFn, mName, args, [](lua_State* L, const CommonLang::Dyn& arg) { Platform::Lua::PushDyn(L, arg); });
}

void LuaScript::LuaEventDel::operator()(const LuaRefArgs& args) const {
  LuaScriptCallWith(mFn, mName, args, [](lua_State* L, const LuaRef& arg) { Platform::Lua::Push(L, arg); });
}

// The handler gets one table argument, not three numbers: (1, 2, 3) arrives as {x = 1, y = 2, z =
// 3}. The list forms pass each element as an argument of its own.
void LuaScript::LuaEventDel::operator()(float x, float y, float z) const {
  const auto guard = mFn.Lock();
  lua_State* L = mFn.Push();
  // Two more slots are enough: one for the table and one for the number being stored, which
  // lua_setfield pops each time. On failure only the function has been pushed, so one pop restores
  // the stack.
  if (!lua_checkstack(L, 2)) {
    lua_pop(L, 1);
    throw Platform::Lua::LuaError("script stack overflow");
  }
  lua_createtable(L, 0, 3);
  lua_pushnumber(L, x);
  lua_setfield(L, -2, "x");
  lua_pushnumber(L, y);
  lua_setfield(L, -2, "y");
  lua_pushnumber(L, z);
  lua_setfield(L, -2, "z");
  Platform::Lua::ProtectedCall(L, 1, 0, mName);
}

// A value outside the enum, as a cast from a number can give, yields an empty string and not a
// read past the name table.
const char* LuaEventName(LuaEventEnum value) noexcept {
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && i < kLuaEventCount ? kLuaScriptEventNames[i] : "";
}

void LuaScript::SetLuaEnvManager(LuaEnvManager* manager) noexcept {
  gLuaScriptManager = manager;
}
// The registered app's manager wins; the one given to SetLuaEnvManager counts only when there is
// no app or the app has none. The result may be null, so callers must check it or run after a
// check.
LuaEnvManager* LuaScript::GetLuaEnvManager() noexcept {
  if (const GameApp* app = GameApp::Registered())
    if (LuaEnvManager* manager = app->GetLuaEnvManager()) return manager;
  return gLuaScriptManager;
}

// Describes the component to Lua on top of the UI base class. Methods listed twice under one name
// are overloads with different parameter lists, so a new overload has to differ there too.
const Platform::Lua::ClassBinder<LuaScript>& LuaScriptClassBinder() {
  static const Platform::Lua::ClassBinder<LuaScript> binder = [] {
    Platform::Lua::ClassBinder<LuaScript> b("LuaScript");
    b.Base(UIBaseClassBinder())
        .Field("LuaScriptPath", &LuaScript::LuaScriptPath)
        .Field("Injections", &LuaScript::Injections)
        .Property("Table", [](LuaScript& s) -> const LuaScript::LuaRef& { return s.Table(); })
        .Method("GetFunc", [](LuaScript& s, const std::string& name) { return s.GetFunc(name); },
                {"name"})
        .Method("DoLuaEvent", [](LuaScript& s, LuaEventEnum e) { return s.DoLuaEvent(e); },
                {"value"})
        .Method("DoLuaEvent",
                [](LuaScript& s, LuaEventEnum e, const LuaScript::LuaRefArgs& args) {
                  // Script callers pass the list as Lua references, so the elements reach the
                  // handler without being converted to Dyn and back.
                  return s.DoLuaEvent(e, args);
                },
                {"value", "args"})
        .Method("DoLuaEvent",
                [](LuaScript& s, LuaEventEnum e, float x, float y, float z) {
                  return s.DoLuaEvent(e, x, y, z);
                },
                {"value", "x", "y", "z"})
        .Method("setParam",
                [](LuaScript& s, const std::string& key, const LuaScript::LuaRef& value) {
                  s.setParam(key, value);
                },
                {"key", "value"})
        .Method("ClearParam", &LuaScript::ClearParam)
        .Method("SetPosition", [](LuaScript& s, float x, float y, float z) { s.SetPosition(x, y, z); },
                {"x", "y", "z"})
        .Method("SetLocalPosition",
                [](LuaScript& s, float x, float y, float z) { s.SetLocalPosition(x, y, z); },
                {"x", "y", "z"})
        .Method("SetScale", [](LuaScript& s, float x, float y, float z) { s.SetScale(x, y, z); },
                {"x", "y", "z"})
        .Method("SetRotation", [](LuaScript& s, float x, float y, float z) { s.SetRotation(x, y, z); },
                {"x", "y", "z"})
        .Method("SetRotation",
                [](LuaScript& s, float x, float y, float z, float w) { s.SetRotation(x, y, z, w); },
                {"x", "y", "z", "w"})
        .Method("SetLocalRotation",
                [](LuaScript& s, float x, float y, float z) { s.SetLocalRotation(x, y, z); },
                {"x", "y", "z"})
        .Method("SetLocalRotation",
                [](LuaScript& s, float x, float y, float z, float w) { s.SetLocalRotation(x, y, z, w); },
                {"x", "y", "z", "w"})
        .Method("Destroy", [](LuaScript& s) { s.Destroy(); })
        .Method("Destroy", [](LuaScript& s, float seconds) { s.Destroy(seconds); }, {"seconds"})
        .Enum<LuaEventEnum>("LuaEventEnum", {{"Awake", LuaEventEnum::Awake},
                                             {"OnEnable", LuaEventEnum::OnEnable},
                                             {"Start", LuaEventEnum::Start},
                                             {"Update", LuaEventEnum::Update},
                                             {"OnDisable", LuaEventEnum::OnDisable},
                                             {"OnDestroy", LuaEventEnum::OnDestroy},
                                             {"OnShow", LuaEventEnum::OnShow},
                                             {"Refresh", LuaEventEnum::Refresh},
                                             {"OnClose", LuaEventEnum::OnClose},
                                             {"Visible", LuaEventEnum::Visible}});
    return b;
  }();
  return binder;
}

LuaScript::LuaRef LuaScript::BindingLua(Platform::Engine::SceneObject& object,
                                        std::string_view path) {
  return BindingLuaScript(object, path)->TableCopy();
}

// Copies the reference, not the contents: the table is pushed and popped into a new LuaRef, so
// changes through either reference show in the same table. The result is empty when Table could
// not provide a live one.
LuaScript::LuaRef LuaScript::TableCopy() {
  const LuaRef& env = Table();
  if (!env.IsLive()) return {};
  lua_State* L = env.Push();
  return LuaRef::Pop(Platform::Lua::CoreFor(L));
}

// Reuses a LuaScript already on the object and adds one only if there is none. The path is set
// after adding, and while it is empty Initialize returns without loading.
LuaScript* LuaScript::BindingLuaScript(Platform::Engine::SceneObject& object,
                                       std::string_view path) {
  Platform::Engine::Handle<LuaScript> script = object.GetComponent<LuaScript>();
  if (!script) script = object.AddComponent<LuaScript>();
  script->Initialize(path);
  return script.Get();
}

// Once the component is initialised, another call changes only the stored path; the table already
// loaded stays in use.
void LuaScript::Initialize(std::string_view path) {
  LuaScriptPath = std::string(path);
  Initialize();
}

// Dereferences the manager without a test, so it must run after Initialize has checked it.
// LuaScript is registered last, so finding it means that the registration of Injection has already
// gone through.
void LuaScript::RegisterClasses() {
  LuaEnvManager& manager = *GetLuaEnvManager();
  if (LuaScriptClassesKnown(manager, "LuaScript")) return;
  auto& state = manager.LuaEnv().State();
  LuaScriptInjectionBinder().Register(state);
  LuaScriptClassBinder().Register(state);
}

void LuaScript::PushSelf(lua_State* L) {
  Platform::Lua::MarshalOf<LuaScript*>::Push(L, this);
}

// Does nothing once loaded, during a load or without a path. The loading flag matters because the
// script body runs with access to this component and may ask for Table, which would otherwise
// start a second load inside the first.
void LuaScript::Initialize() {
  if (m_isInit || m_isLoading || LuaScriptPath.empty()) return;
  LuaEnvManager* const manager = GetLuaEnvManager();
  if (manager == nullptr) throw CommonLang::InvalidOperationException("no Lua environment for scripts");
  RegisterClasses();
  m_isLoading = true;
  try {
    m_scriptEnv = manager->LoadAndBindingLuaTable(
        GetComponentType().FullName(), [this](lua_State* L) { PushSelf(L); }, LuaScriptPath);
  } catch (...) {
    // Clearing the flag while m_isInit is still false lets a later call try the load again after a
    // failure.
    m_isLoading = false;
    throw;
  }
  m_isLoading = false;
  // Injected objects go in after the script body has run but before Awake fires, so the handlers
  // can use them as fields while top-level script code cannot.
  if (Injections) {
    auto& state = manager->LuaEnv();
    for (const Injection& injection : *Injections) {
      Platform::Engine::SceneObject* value = injection.value.Get();
      state.SetField(m_scriptEnv, injection.name, [value](lua_State* L) {
        Platform::Lua::MarshalOf<Platform::Engine::SceneObject*>::Push(L, value);
      });
    }
  }
  // OnDestroy sets m_eventsDropped. A first load that comes after it still yields a table, but
  // binds no handlers, so no event can reach the script again.
  if (!m_eventsDropped) {
    for (int32_t i = 0; i < kLuaEventCount; ++i) {
      // Each handler is looked up once, here. A script that later assigns another function to its
      // Update field goes on receiving calls in the old one. Names without a function leave their
      // slot empty.
      LuaRef fn = GetFunc(kLuaScriptEventNames[i]);
      if (fn.IsValid()) m_luaEventDic[static_cast<size_t>(i)].emplace(fn, kLuaScriptEventNames[i]);
    }
  }
  // Set before Awake fires, so that a handler which leads back into Initialize returns at the
  // first test.
  m_isInit = true;
  // DoLuaEvent returns true only when a handler was called, and the flag keeps the engine's own
  // Awake from running that handler a second time.
  if (!m_awakeIsDo) m_awakeIsDo = DoLuaEvent(LuaEventEnum::Awake);
}

// Loads on demand, yet the reference may still not be live, for example with an empty path or
// while the load is running; callers have to test it.
const LuaScript::LuaRef& LuaScript::Table() {
  if (!m_scriptEnv.IsLive()) Initialize();
  return m_scriptEnv;
}

// Returns an empty reference when the table is not live or the field is missing or not a function.
// It does not start a load, unlike Table.
LuaScript::LuaRef LuaScript::GetFunc(std::string_view name) {
  if (!m_scriptEnv.IsLive()) return {};
  lua_State* L = m_scriptEnv.Push();
  lua_pushlstring(L, name.data(), name.size());
  lua_gettable(L, -2);  // the globals through the table's __index
  // The lookup has replaced the key with its value, leaving table and value on the stack. The
  // failing path pops both; the other lets LuaRef::Pop take the function and then pops the table.
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 2);
    return {};
  }
  LuaRef fn = LuaRef::Pop(Platform::Lua::CoreFor(L));
  lua_pop(L, 1);
  return fn;
}

bool LuaScript::DoLuaEvent(LuaEventEnum value, float x, float y, float z) {
  const LuaEventDel* fn = Bound(value);
  if (fn == nullptr) return false;
  (*fn)(x, y, z);
  return true;
}

bool LuaScript::DoLuaEvent(LuaEventEnum value, const LuaArgs& args) {
  return LuaScriptForwardList(Bound(value), args);
}

bool LuaScript::DoLuaEvent(LuaEventEnum value, const LuaRefArgs& args) {
  return LuaScriptForwardList(Bound(value), args);
}

// Capturing the value by reference is sound because SetParamWith calls the function before it
// returns and does not keep it.
void LuaScript::setParam(const std::string& key, const CommonLang::Dyn& value) {
  SetParamWith(key, [&value](lua_State* L) { Platform::Lua::PushDyn(L, value); });
}

void LuaScript::setParam(const std::string& key, const LuaRef& value) {
  SetParamWith(key, [&value](lua_State* L) { Platform::Lua::Push(L, value); });
}

// Sets one field of the script table, loading the script first if needed. If there is still no
// table, the value is dropped and the key is not recorded. The push function must leave exactly
// one value on the stack.
void LuaScript::SetParamWith(const std::string& key, const std::function<void(lua_State*)>& push) {
  if (!m_scriptEnv.IsLive()) Initialize();
  if (!m_scriptEnv.IsLive()) return;
  lua_State* L = m_scriptEnv.Push();
  lua_pushlstring(L, key.data(), key.size());
  try {
    push(L);
  } catch (const std::exception&) {  // Lua's own errors reset the stack
    // Table and key are on the stack at this point, so two pops restore it before the error goes
    // on.
    lua_pop(L, 2);
    throw;
  }
  // The raw form bypasses __newindex, so the value lands in the script's own table whatever its
  // metatable does. With key and value on top, the table is at -3.
  lua_rawset(L, -3);
  lua_pop(L, 1);
  if (!listParamKey) listParamKey.emplace();
  // Recorded only after the store has succeeded. A key set twice is listed twice, which does no
  // harm, as ClearParam then merely writes nil again.
  listParamKey->push_back(key);
}

// Removes the fields that setParam wrote; a value the script itself had under such a key is not
// brought back. The key list is emptied even when the table is gone.
void LuaScript::ClearParam() {
  if (!listParamKey) return;
  if (m_scriptEnv.IsLive()) {
    lua_State* L = m_scriptEnv.Push();
    for (const std::string& key : *listParamKey) {
      lua_pushlstring(L, key.data(), key.size());
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
    lua_pop(L, 1);
  }
  listParamKey->clear();
}

// The destroy mark is set first, even if no runtime is there to carry out the destruction.
void LuaScript::Destroy() {
  SetIsDestroy(true);
  if (IsDestroyed()) return;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current(); runtime != nullptr)
    runtime->Destroy(&GetSceneObject());
}

void LuaScript::Destroy(float seconds) {
  if (seconds <= 0) {
    Destroy();
    return;
  }
  // The mark is set when the delay starts, not when it ends: Destroy(2) marks the component now
  // and has the object destroyed about two seconds later.
  SetIsDestroy(true);
  if (IsDestroyed()) return;
  StartRoutine(LuaScriptDelayedDestroy(Platform::Engine::HandleOf(&GetSceneObject()), seconds),
               "LuaScript.Destroy");
}

// Reads the settings and then loads. Initialize waits until all keys are read, so the injections
// are in place whichever key comes first. An unknown key throws before any load is started.
void LuaScript::ApplyParams(const nlohmann::json& params) {
  for (const auto& [key, value] : params.items()) {
    if (key == "LuaScriptPath") {
      LuaScriptPath = value.get<std::string>();
    } else if (key == "Injections") {
      std::vector<Injection> injections;
      Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
      for (const nlohmann::json& entry : value) {
        Injection injection;
        injection.name = entry.at("name").get<std::string>();
        const std::string objectName = entry.at("value").get<std::string>();
        // Objects are found by name in the current runtime. Without a runtime the handle stays
        // empty, which is reported just like a name that matches nothing.
        if (runtime != nullptr) injection.value = runtime->FindObject(objectName);
        if (!injection.value)
          throw CommonLang::ArgumentException("no object '" + objectName + "' to inject");
        injections.push_back(std::move(injection));
      }
      // Assigned only once the whole list has been built, so a bad entry leaves the former
      // injections untouched.
      Injections = std::move(injections);
    } else {
      throw CommonLang::ArgumentException("unknown key '" + key + "'");
    }
  }
  Initialize();
}

// Initialize normally fires the script's Awake itself. The test after it covers the case where it
// returned early, and the flag prevents a repeat.
void LuaScript::Awake() {
  UICreate();
  Initialize();
  if (!m_awakeIsDo) m_awakeIsDo = DoLuaEvent(LuaEventEnum::Awake);
}

// The result is ignored here and in the callbacks below, so a script may leave out any handler it
// does not need.
void LuaScript::OnEnable() {
  DoLuaEvent(LuaEventEnum::OnEnable);
}
void LuaScript::Start() {
  DoLuaEvent(LuaEventEnum::Start);
}
void LuaScript::Update() {
  DoLuaEvent(LuaEventEnum::Update);
}
void LuaScript::OnDisable() {
  DoLuaEvent(LuaEventEnum::OnDisable);
}

// The script's handler runs first, while table, parameters and injections still exist. Its error
// is kept until the end so that a failing handler cannot cut the cleanup short.
void LuaScript::OnDestroy() {
  std::exception_ptr failure;
  try {
    DoLuaEvent(LuaEventEnum::OnDestroy);
  } catch (...) {
    failure = std::current_exception();
  }
  Injections.reset();
  SetIsDestroy(true);
  for (std::optional<LuaEventDel>& fn : m_luaEventDic) fn.reset();
  m_eventsDropped = true;
  // Must come before m_scriptEnv is released: without a live table ClearParam would empty its list
  // but leave the fields in a table that other references may still hold.
  ClearParam();
  listParamKey.reset();
  m_scriptEnv = LuaRef();
  UIRemove();
  if (failure) std::rethrow_exception(failure);
}

// Base classes are registered before the classes that name them as base. Each entry gives a short
// name and a full dotted one.
void RegisterLuaScriptComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UIBase, LifecycleComp>("UIBase", "Game.UI.UIBase");
  registry.Register<LuaScript, UIBase>("LuaScript", "Game.App.Lua.LuaScript");
  registry.Register<EventLuaScript, LuaScript>("EventLuaScript", "Game.App.Lua.EventLuaScript");
}

// This setter and those below pass their numbers unchanged to TransformHelper for this component's
// transform. The rotation setters come with three or four numbers, and the argument count picks
// the form.
void LuaScript::SetPosition(float x, float y, float z) {
  TransformHelper::SetPosition(GetTransform(), x, y, z);
}
void LuaScript::SetLocalPosition(float x, float y, float z) {
  TransformHelper::SetLocalPosition(GetTransform(), x, y, z);
}
void LuaScript::SetScale(float x, float y, float z) {
  TransformHelper::SetScale(GetTransform(), x, y, z);
}
void LuaScript::SetRotation(float x, float y, float z) {
  TransformHelper::SetRotation(GetTransform(), x, y, z);
}
void LuaScript::SetRotation(float x, float y, float z, float w) {
  TransformHelper::SetRotation(GetTransform(), x, y, z, w);
}
void LuaScript::SetLocalRotation(float x, float y, float z) {
  TransformHelper::SetLocalRotation(GetTransform(), x, y, z);
}
void LuaScript::SetLocalRotation(float x, float y, float z, float w) {
  TransformHelper::SetLocalRotation(GetTransform(), x, y, z, w);
}
