#include "frame/frame_lua_types.h"

#include <cstdint>
#include <memory>
#include <string>

#include "frame/corouine_task.h"
#include "frame/event_lua_script.h"
#include "frame/game_app.h"
#include "frame/lua_cor.h"
#include "frame/lua_script.h"
#include "frame/script_object_pools.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Transform;
using Platform::Lua::ClassBinder;

ClassBinder<GameApp> FrameGameAppBinder() {
  ClassBinder<GameApp> b("GameApp");
  b.StaticProperty(
       "InGame", [] { return GameApp::InGame.load(); }, [](bool value) { GameApp::InGame = value; })
      .StaticProperty("IsQuit", [] { return GameApp::IsQuit.load(); })
      .StaticProperty(
          "AppState", [] { return GameApp::AppState.load(); },
          [](EnumAppState value) { GameApp::AppState = value; })
      .Enum<EnumAppState>("EnumAppState", {{"None", EnumAppState::None},
                                           {"Loading", EnumAppState::Loading},
                                           {"Play", EnumAppState::Play},
                                           {"Pause", EnumAppState::Pause},
                                           {"Reloading", EnumAppState::Reloading}});
  return b;
}

ClassBinder<UIBase> FrameUIBaseBinder() {
  ClassBinder<UIBase> b("UIBase");
  b.Field("Visible", &UIBase::Visible)
      .Property(
          "IsDestroy", [](const UIBase& s) { return s.IsDestroy(); },
          [](UIBase& s, bool v) { s.SetIsDestroy(v); });
  return b;
}

// The members both script object pools have.
template <class Pool>
void FramePoolCommon(ClassBinder<Pool>& b) {
  b.Method("Get", [](Pool& pool, Transform* parent) { return pool.Get(parent); }, {"parent"})
      .Method("Put", [](Pool& pool, const typename Pool::Item& item) { pool.Put(item); }, {"t"})
      .Property("CacheCount", &Pool::CacheCount)
      .Property("MaxCacheCount", &Pool::MaxCacheCount);
}

ClassBinder<LuaScriptPool> FrameLuaScriptPoolBinder() {
  ClassBinder<LuaScriptPool> b("LuaScriptPool");
  b.Static("Create", &LuaScriptPool::Create, {"scriptPath", "loadFunc", "resetFunc", "cacheTrans", "maxCount"})
      .Property("ScriptPath", &LuaScriptPool::ScriptPath);
  FramePoolCommon(b);
  return b;
}

ClassBinder<LifecycleObjPool> FrameLifecycleObjPoolBinder() {
  ClassBinder<LifecycleObjPool> b("LifecycleObjPool");
  b.Static("Create", &LifecycleObjPool::Create,
           {"loadObjPath", "loadFunc", "resetFunc", "cacheTrans", "maxCount"})
      .Property("LoadObjPath", &LifecycleObjPool::LoadObjPath);
  FramePoolCommon(b);
  return b;
}

ClassBinder<LuaCor> FrameLuaCorBinder() {
  ClassBinder<LuaCor> b("LuaCor");
  b.Constructor<std::string>({"key"})
      .Method("AppendLuaFunc", &LuaCor::AppendLuaFunc, {"func"})
      .Method("Start", &LuaCor::Start)
      .Method("Dispose", &LuaCor::Dispose)
      .Property("Key", &LuaCor::Key);
  return b;
}

ClassBinder<CorouineTask> FrameCorouineTaskBinder() {
  ClassBinder<CorouineTask> b("CorouineTask");
  b.Static("CreateTask", &CorouineTask::CreateTask, {"key", "loopCount", "intervalTime", "handler"})
      .Method("Start", &CorouineTask::Start)
      .Method("Stop", &CorouineTask::Stop)
      .Method("Destroy", &CorouineTask::Destroy)
      .Property("TaskKey", &CorouineTask::TaskKey)
      .Property("LoopCount", &CorouineTask::LoopCount)
      .Property("RunIndex", &CorouineTask::RunIndex);
  return b;
}

}  // namespace

void RegisterFrameLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.App.GameApp", &FrameGameAppBinder);
  registry.AddBinder("UIBase", &FrameUIBaseBinder);
  registry.Add("Game.App.Lua.LuaScript", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(LuaScriptClassBinder());
    target.Alias("LuaScript");
  });
  registry.Add("Game.App.Lua.EventLuaScript", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(EventLuaScriptClassBinder());
  });
  registry.AddBinder("LuaScriptPool", &FrameLuaScriptPoolBinder);
  registry.AddBinder("LifecycleObjPool", &FrameLifecycleObjPoolBinder);
  registry.AddBinder("LuaCor", &FrameLuaCorBinder);
  registry.AddBinder("CorouineTask", &FrameCorouineTaskBinder);

  registry.AddHook<LuaCor::HandlerLuaCorFunc>("LuaCor::HandlerLuaCorFunc");
  registry.AddHook<CorouineTask::TaskInvokeHandler>("CorouineTask::TaskInvokeHandler");
}
