/*
 * Describes the map frame's C++ types to Lua and names their delegate types for scripts.
 * RegisterMapFrameLuaTypes is the entry point: it hands the registry one binder function per type,
 * and each function builds a ClassBinder that pairs script names with C++ members. Class-wide
 * values are bound by reference and instance hooks by pointer to member, so scripts reach live
 * state rather than a snapshot. A hook of the module or the frame appears both in its binder and
 * in MapFrameLuaForgetScriptHooks, so adding one means changing both, and a new delegate type
 * needs an AddHook line as well.
 */
#include "map/frame/map_frame_lua_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// First: unit_animation.h's inline renderer accessor needs the complete type.
#include "platform/engine/render/renderer.h"

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/map_effect_object.h"
#include "anim/ports/map_effect_ports.h"
#include "anim/skeleton/unit_animation.h"
#include "frame/lua_env_manager.h"
#include "game_utils/hook_slot_lua.h"
#include "map/frame/frame_update_task.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_all_unit_animations.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

// Hooks holding script functions of a state that is going away are
// forgotten; native ones stay. Slots hold their hook as a copy.
using Platform::Lua::ForgetScriptHook;

// Overload for class-wide slots. It works on a copy of the slot's delegate and writes back just
// the one outcome that matters, an empty delegate.
template <class Delegate>
void ForgetScriptHook(GameUtils::HookSlot<Delegate>& slot) {
  // Clearing this copy does not touch the slot, which would go on holding the script function
  // without the assignment below.
  Delegate hook = slot.Get();
  ForgetScriptHook(hook);
  // An empty copy means that the hook was a script function or that the slot was empty already;
  // both end as an empty slot. A native hook leaves the copy set, so the slot keeps it untouched.
  if (!hook) slot = nullptr;
}

// Runs when the Lua environment manager is replaced, through the callback added in
// RegisterMapFrameLuaTypes. A script function left in a hook would be called later although its
// Lua state is gone, so a hook that scripts can set on the module or the frame must be listed
// here.
void MapFrameLuaForgetScriptHooks() {
  ForgetScriptHook(GameModuleMap::HandlerStartLoad);
  ForgetScriptHook(GameModuleMap::LoadedSuccessedHandler);
  ForgetScriptHook(GameModuleMap::HomeMapObjectCreatedHandler);
  ForgetScriptHook(GameModuleMap::StageMapObjectCreatedHandler);
  ForgetScriptHook(GameModuleMap::OtherHomeMapObjectCreatedHandler);
  ForgetScriptHook(GameModuleMap::MapMainUpdateHandler);
  ForgetScriptHook(GameModuleMap::MapCameraEnabledHandler);
  // The module's slots above are class-wide and are cleared in any case. The hooks below are
  // members of the frame object, so with no instance there is nothing to clear.
  if (MapMain* frame = MapMain::Instance()) {
    ForgetScriptHook(frame->LuaMapMainUpdate);
    ForgetScriptHook(frame->LuaMapMainLateUpdate);
    ForgetScriptHook(frame->LuaMapMainDropReward);
    ForgetScriptHook(frame->LuaMapMainShowMapEffect);
    ForgetScriptHook(frame->LuaMapMainPlayEffect);
    ForgetScriptHook(frame->LuaMapMainSetEffectCompPositionOffset);
    ForgetScriptHook(frame->LuaMapMainSetEffectCompLocalPositionOffset);
    ForgetScriptHook(frame->LuaMapMainSetMapEffectParam);
  }
}

// Scripts hold the module by its owner's reference.
std::shared_ptr<GameModuleMap> MapFrameLuaModuleOf(GameModuleMap* module) {
  // Locking the weak reference shares the existing owner's control block. Building a new
  // shared_ptr from the raw pointer would create a second owner and delete the module twice. The
  // result is null for a null module, and also for one that no shared_ptr owns or whose last owner
  // has already let go.
  return module != nullptr ? module->weak_from_this().lock() : nullptr;
}

// Binds the module's instance members first and its class-wide hook slots after them. The strings
// are the names scripts use, so renaming a C++ member must leave its string alone or existing
// scripts stop finding it.
ClassBinder<GameModuleMap> MapFrameLuaModuleBinder() {
  using M = GameModuleMap;
  ClassBinder<M> b("GameModuleMap");
  // Enable is one C++ name for both the getter and the setter, so two lambdas choose the overload;
  // a plain member pointer would be ambiguous. The other properties here pass a getter and no
  // setter. The names in braces after a method label its script arguments in order.
  b.Property("ModuleType", &M::ModuleType)
      .Property(
          "Enable", [](const M& m) { return m.Enable(); },
          [](M& m, bool value) { m.Enable(value); })
      .Property("ForeGroundMapType", &M::ForeGroundMapType)
      .Property("ForeGroundMapIsHomeMap", &M::ForeGroundMapIsHomeMap)
      .Property("ForeGroundMapIsStageMap", &M::ForeGroundMapIsStageMap)
      .Property("MapLoadSuccess", &M::MapLoadSuccess)
      .Property("HomeMapLoadProgress", &M::HomeMapLoadProgress)
      .Property("StageMapLoadProgress", &M::StageMapLoadProgress)
      .Property("EnterHomeMapProgress", &M::EnterHomeMapProgress)
      .Property("EnterStageMapProgress", &M::EnterStageMapProgress)
      .Property("TotalCount", &M::TotalCount)
      .Property("LoadMapAtlasProgress", &M::LoadMapAtlasProgress)
      .Method("SyncSceneMapLoadProgress", &M::SyncSceneMapLoadProgress, {"progress"})
      .Method("SyncStageMapLoadProgress", &M::SyncStageMapLoadProgress, {"progress"})
      .Method("SyncEnterHomeMapProgress", &M::SyncEnterHomeMapProgress, {"progress"})
      .Method("SyncEnterStageMapProgress", &M::SyncEnterStageMapProgress, {"progress"})
      .Method("LoadHomeMap", &M::LoadHomeMap, {"finishAction"})
      .Method("LoadStageMap", &M::LoadStageMap, {"finishAction"})
      .Method("LoadOtherHomeMap", &M::LoadOtherHomeMap, {"finishAction"})
      .Method("StartEnterHomeMap", &M::StartEnterHomeMap, {"finishAction", "ToForeGround"})
      .Method("StartEnterLocalHomeMap", &M::StartEnterLocalHomeMap,
              {"finishAction", "ToForeGround"})
      .Method("StartEnterStageMap", &M::StartEnterStageMap, {"finishAction", "ToForeGround"})
      .Method("StartEnterLocalStageMap", &M::StartEnterLocalStageMap,
              {"finishAction", "ToForeGround"})
      .Method("StartOuterHomeMap", &M::StartOuterHomeMap, {"finishAction"})
      .Method("StartOuterStageMap", &M::StartOuterStageMap, {"finishAction"})
      .Method("ShowHomeMap", &M::ShowHomeMap)
      .Method("ShowStageMap", &M::ShowStageMap)
      .Method("HideHomeMap", &M::HideHomeMap)
      .Method("HideStageMap", &M::HideStageMap)
      .Method("HideAllMap", &M::HideAllMap)
      .Method("CloseOtherHomeMap", &M::CloseOtherHomeMap)
      .Method("OurerOtherHomeMap", &M::OurerOtherHomeMap)
      .Method("LoadAllMapAtlasList", &M::LoadAllMapAtlasList)
      .Method("LoadMapAtlasList", &M::LoadMapAtlasList)
      .Method("OnStageMapEnterGameSuccess", &M::OnStageMapEnterGameSuccess)
      .Method("OnCloseForm", &M::OnCloseForm, {"uiTag"})
      .Method("ConfigLoadSuccess", &M::ConfigLoadSuccess)
      .Method("OnEnterGameSuccess", &M::OnEnterGameSuccess)
      .Method("OnStartOuterGame", &M::OnStartOuterGame, {"toLogin"});
  // The slots are static members of the module class, so the slot itself is passed and no instance
  // is involved. A hook set by a script therefore applies to whichever module object is current,
  // and it stays until it is replaced or forgotten. These are the same seven slots that
  // MapFrameLuaForgetScriptHooks clears.
  GameUtils::HookSlotProperty(b, "HandlerStartLoad", M::HandlerStartLoad);
  GameUtils::HookSlotProperty(b, "LoadedSuccessedHandler", M::LoadedSuccessedHandler);
  GameUtils::HookSlotProperty(b, "HomeMapObjectCreatedHandler", M::HomeMapObjectCreatedHandler);
  GameUtils::HookSlotProperty(b, "StageMapObjectCreatedHandler", M::StageMapObjectCreatedHandler);
  GameUtils::HookSlotProperty(b, "OtherHomeMapObjectCreatedHandler",
                              M::OtherHomeMapObjectCreatedHandler);
  GameUtils::HookSlotProperty(b, "MapMainUpdateHandler", M::MapMainUpdateHandler);
  GameUtils::HookSlotProperty(b, "MapCameraEnabledHandler", M::MapCameraEnabledHandler);
  return b;
}

// A class-wide value of MapMain, read and written by scripts.
template <class V>
void MapFrameLuaStatic(ClassBinder<MapMain>& b, const std::string& name, V& value) {
  // Both lambdas keep a reference to the variable, so it must outlive the binder; the callers pass
  // static members of MapMain, which do. The getter returns a copy, so a script that wants to
  // change the C++ variable has to assign the property. The setter takes its argument by value and
  // moves it in.
  b.StaticProperty(
      name, [&value] { return value; }, [&value](V v) { value = std::move(v); });
}

// An instance hook of MapMain.
template <class H>
void MapFrameLuaHook(ClassBinder<MapMain>& b, const std::string& name, H MapMain::*hook) {
  // The captured pointer to member says which hook is meant, and the object comes in with each
  // access. One helper can thus serve hooks of different delegate types, with H deduced from the
  // member. Reading gives a copy of the delegate, and assigning replaces the one held by that
  // frame.
  b.Property(
      name, [hook](const MapMain& m) { return m.*hook; },
      [hook](MapMain& m, H value) { m.*hook = std::move(value); });
}

// Binds constants, then class-wide values and functions, then members of the frame object. Scripts
// can reach the class-wide part without a frame, while the instance part needs the object that
// Instance returns.
ClassBinder<MapMain> MapFrameLuaMainBinder() {
  using M = MapMain;
  using Transform = Platform::Engine::Transform;
  using Vector3 = Platform::Engine::Vector3;
  ClassBinder<M> b("MapMain");
  // The behaviour binder supplies the members inherited from the engine. Constants are handed over
  // by value at this point, whereas Instance, MapCamera and MapModule are lambdas that look up the
  // current value on each read, so a script sees a new frame or module as soon as it is set. These
  // three have no setter. ViewSize is turned into a vector for reading, so changing an element of
  // the returned list does not reach the frame; the whole list must be assigned.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("LAYER_SORTING_MAP", std::string(M::LAYER_SORTING_MAP))
      .Constant("LAYER_SORTING_MAPSORTING", std::string(M::LAYER_SORTING_MAPSORTING))
      .Constant("LAYER_SORTING_CONSTRUCTION", std::string(M::LAYER_SORTING_CONSTRUCTION))
      .Constant("LAYER_SUFACE", M::LAYER_SUFACE)
      .Constant("LAYER_UP", M::LAYER_UP)
      .Constant("LAYER_SORT", M::LAYER_SORT)
      .Constant("LAYER_EFFECT", M::LAYER_EFFECT)
      .Constant("LAYER_TOP", M::LAYER_TOP)
      .Constant("LAYER_FOG", M::LAYER_FOG)
      .Constant("LAYER_UP_FOG", M::LAYER_UP_FOG)
      .Constant("TIME_CAMERA_MOVE_MAX", M::TIME_CAMERA_MOVE_MAX)
      .Constant("TIME_CAMERA_MOVE_MIN", M::TIME_CAMERA_MOVE_MIN)
      .Constant("TIME_CAMERA_SCALE", M::TIME_CAMERA_SCALE)
      .StaticProperty("Instance", [] { return M::Instance(); })
      .StaticProperty("MapCamera", [] { return M::MapCamera; })
      .StaticProperty("MapModule", [] { return MapFrameLuaModuleOf(M::MapModule); })
      .StaticProperty(
          "ViewSize", [] { return std::vector<int32_t>(M::ViewSize.begin(), M::ViewSize.end()); },
          [](std::vector<int32_t> sizes) {
            // Copies as many entries as both lists have, because ViewSize keeps its own length. If
            // it held four entries and a script assigned two, the first two would change and the
            // last two would keep their values. Surplus script entries are ignored, and an empty
            // list changes nothing.
            for (size_t i = 0; i < M::ViewSize.size() && i < sizes.size(); ++i)
              M::ViewSize[i] = sizes[i];
          });
  // From here to MoveTweenTime each value can be both read and assigned by scripts. The assignment
  // goes straight into the static member, with no range check and no notice to code that has
  // already used the old value.
  MapFrameLuaStatic(b, "Root", M::Root);
  MapFrameLuaStatic(b, "CacheRoot", M::CacheRoot);
  MapFrameLuaStatic(b, "UIRoot", M::UIRoot);
  MapFrameLuaStatic(b, "DeviseSize", M::DeviseSize);
  MapFrameLuaStatic(b, "DeviseWHScale", M::DeviseWHScale);
  MapFrameLuaStatic(b, "ViewScale", M::ViewScale);
  MapFrameLuaStatic(b, "TextUIScale", M::TextUIScale);
  MapFrameLuaStatic(b, "ScreenSizeW", M::ScreenSizeW);
  MapFrameLuaStatic(b, "ScreenSizeH", M::ScreenSizeH);
  MapFrameLuaStatic(b, "ScreenSizeHW", M::ScreenSizeHW);
  MapFrameLuaStatic(b, "ScreenSizeHH", M::ScreenSizeHH);
  MapFrameLuaStatic(b, "NoVisibleLayer", M::NoVisibleLayer);
  MapFrameLuaStatic(b, "WaitUpdateTime", M::WaitUpdateTime);
  MapFrameLuaStatic(b, "WaitFrameMS", M::WaitFrameMS);
  MapFrameLuaStatic(b, "FrameUpdateTime", M::FrameUpdateTime);
  MapFrameLuaStatic(b, "SkelanAnimationWaitTime", M::SkelanAnimationWaitTime);
  MapFrameLuaStatic(b, "AnimationWaitTime", M::AnimationWaitTime);
  MapFrameLuaStatic(b, "MoveTweenTime", M::MoveTweenTime);
  // These functions act on the class, so a script calls them without a frame object.
  // GetUILocalPosByScreen is bound twice under one name, for a transform and for a world position;
  // lambdas pick the C++ overload that a bare function pointer would leave ambiguous.
  b.Static("StaticAwake", &M::StaticAwake)
      .Static("InitViewSize", &M::InitViewSize)
      .Static("ViewScaleLayer", &M::ViewScaleLayer, {"scaleValue", "zoomFactor"})
      .Static("SetMapCameraRect", &M::SetMapCameraRect)
      .Static("DoCameraMove", &M::DoCameraMove, {"pos", "time", "ease"})
      .Static("DoCameraOrthoSize", &M::DoCameraOrthoSize, {"value", "time", "ease"})
      .Static("CameraSmoothMove", &M::CameraSmoothMove, {"pos", "time"})
      .Static("GetUILocalPosByScreen",
              [](Transform* trans) {
                // The C++ overload takes a reference, so a null transform must be caught before it
                // is dereferenced. The script then gets a default Vector3 and no error, which it
                // cannot tell apart from a real result of the same value.
                return trans != nullptr ? M::GetUILocalPosByScreen(*trans) : Vector3{};
              },
              {"trans"})
      .Static("GetUILocalPosByScreen",
              [](Vector3 worldPos) { return M::GetUILocalPosByScreen(worldPos); }, {"worldPos"})
      .Static("GetUILocalPosByMapWorldPos", &M::GetUILocalPosByMapWorldPos, {"mapX", "mapY"})
      .StaticProperty("Layer", [] { return M::Layer(); })
      .Static("Destroy", &M::Destroy);
  // Instance members start here. MapCameraEnabled names a getter and a setter in C++, so lambdas
  // separate the two as they do for the module's Enable.
  b.Property(
       "MapCameraEnabled", [](const M& m) { return m.MapCameraEnabled(); },
       [](M& m, bool enabled) { m.MapCameraEnabled(enabled); })
      .Method("OnBattleShow", &M::OnBattleShow, {"isShowUI"})
      .Method("OnEnterGameSuccess", &M::OnEnterGameSuccess)
      .Method("OnOuterGameSuccess", &M::OnOuterGameSuccess)
      .Method("StartLoad", &M::StartLoad)
      .Method("ShowMapDropReward", &M::ShowMapDropReward,
              {"uiTrans", "mapObject", "mapType", "itemId", "num", "posX", "posY", "targetPosX",
               "targetPosY", "targetTransKey", "cameraLayer", "isLocal"})
      .Method("LocalShowMapDropReward", &M::LocalShowMapDropReward,
              {"uiTrans", "mapObject", "mapType", "itemId", "num", "posX", "posY", "targetPosX",
               "targetPosY", "targetTransKey", "cameraLayer"})
      .Method("GetRandomDropDistance", &M::GetRandomDropDistance)
      .Method("GetRewardItemDirection",
              [](M& m, int32_t count) {
                // The Ref is held in a local so that the array stays alive while its elements are
                // copied.
                const CommonLang::Ref<CommonLang::Array<float>> angles =
                    m.GetRewardItemDirection(count);
                // Copying into a vector gives the script a list of its own, detached from the C++
                // array. A null array becomes an absent value, while an array with no elements
                // becomes an empty list, so the two cases stay distinct. Three angles, for
                // example, arrive as a list of three floats.
                return angles != nullptr ? std::optional<std::vector<float>>(
                                               std::vector<float>(angles->begin(), angles->end()))
                                         : std::nullopt;
              },
              {"rewardCount"})
      .Method("DisposeAllMap", &M::DisposeAllMap)
      // The map view's pool as its own type; nil without one.
      .Property("AtlasEffectPool",
                [](const M& m) -> Platform::Engine::Component* {
                  // The cast goes from the pool's declared type to the engine component it may
                  // also be, so that the script sees the concrete type's members. A missing pool
                  // gives null, and so does a pool that is not an engine component. The raw
                  // pointer carries no ownership.
                  return dynamic_cast<Platform::Engine::Component*>(m.AtlasEffectPool().get());
                })
      .Method("CreateSufaceLayer", &M::CreateSufaceLayer)
      .Method("HideSufaceLayer", &M::HideSufaceLayer)
      .Method("AssistSyncPos", &M::AssistSyncPos)
      .Property("CurrentTime", &M::CurrentTime)
      .Field("IsDestroy", &M::IsDestroy)
      .Field("IsStartGuide", &M::IsStartGuide)
      .Field("isShowBattleUI", &M::isShowBattleUI)
      .Field("UseAssist", &M::UseAssist)
      .Field("CurrentShowMap", &M::CurrentShowMap);
  // These eight hooks belong to one frame object, so a new frame starts with its own set and
  // scripts have to install theirs again. MapFrameLuaForgetScriptHooks names the same eight
  // members.
  MapFrameLuaHook(b, "LuaMapMainUpdate", &M::LuaMapMainUpdate);
  MapFrameLuaHook(b, "LuaMapMainLateUpdate", &M::LuaMapMainLateUpdate);
  MapFrameLuaHook(b, "LuaMapMainDropReward", &M::LuaMapMainDropReward);
  MapFrameLuaHook(b, "LuaMapMainShowMapEffect", &M::LuaMapMainShowMapEffect);
  MapFrameLuaHook(b, "LuaMapMainPlayEffect", &M::LuaMapMainPlayEffect);
  MapFrameLuaHook(b, "LuaMapMainSetEffectCompPositionOffset",
                  &M::LuaMapMainSetEffectCompPositionOffset);
  MapFrameLuaHook(b, "LuaMapMainSetEffectCompLocalPositionOffset",
                  &M::LuaMapMainSetEffectCompLocalPositionOffset);
  MapFrameLuaHook(b, "LuaMapMainSetMapEffectParam", &M::LuaMapMainSetMapEffectParam);
  return b;
}

// Describes the task interface on its own, because the two concrete task binders below take it as
// their base and get FrameUpdate from there.
ClassBinder<IFrameUpdateTask> MapFrameLuaTaskBinder() {
  ClassBinder<IFrameUpdateTask> b("IFrameUpdateTask");
  // The argument is an interval in milliseconds, passed on to whichever task implements the
  // interface.
  b.Method("FrameUpdate", &IFrameUpdateTask::FrameUpdate, {"intervalMS"});
  return b;
}

// Binds the list that runs other tasks. It derives from the task interface itself, so scripts can
// also drive a whole list through FrameUpdate.
ClassBinder<FrameUpdateTask> MapFrameLuaTaskListBinder() {
  using T = FrameUpdateTask;
  ClassBinder<T> b("FrameUpdateTask");
  // Count is computed from the task container on each read and narrowed to int32_t. Scripts get
  // the number but not the container, so changes go through AppendTask, RemoveTask and Clear.
  b.Base(MapFrameLuaTaskBinder())
      .Property("IntervalMS", &T::IntervalMS)
      .Property("IsStart", &T::IsStart)
      .Property("Count", [](const T& t) { return static_cast<int32_t>(t.AllTask().size()); })
      .Method("AppendTask", &T::AppendTask, {"task"})
      .Method("RemoveTask", &T::RemoveTask, {"task"})
      .Method("Clear", &T::Clear)
      .Method("Start", &T::Start);
  return b;
}

// Binds the task whose work is a delegate, which lets a script function take part in the frame
// tasks without a C++ class of its own.
ClassBinder<CustomFrameUpdateTask> MapFrameLuaCustomTaskBinder() {
  using T = CustomFrameUpdateTask;
  ClassBinder<T> b("CustomFrameUpdateTask");
  // Create takes the handler at once, and the field gives access to the same task's handler
  // afterwards.
  b.Base(MapFrameLuaTaskBinder())
      .Static("Create", &T::Create, {"handler"})
      .Field("FrameUpdateHandler", &T::FrameUpdateHandler);
  return b;
}

// Binds the holder of running unit animations. Scripts add and remove animations through its
// methods and otherwise see just a count and one flag.
ClassBinder<MapAllUnitAnimations> MapFrameLuaAnimationsBinder() {
  using A = MapAllUnitAnimations;
  ClassBinder<A> b("MapAllUnitAnimations");
  // GroupCount counts the entries of allRunningAnimations, which are groups, so it is not the
  // number of single animations.
  b.Method("AppendAnimation", &A::AppendAnimation, {"animation"})
      .Method("RemoveAnimation", &A::RemoveAnimation, {"animation"})
      .Property("GroupCount",
                [](const A& a) { return static_cast<int32_t>(a.allRunningAnimations.Count()); })
      .Field("isSetState", &A::isSetState);
  return b;
}

// Binds the controller with the same pattern as MapMain: an instance looked up on each read,
// constants, then members.
ClassBinder<MapCtrl> MapFrameLuaCtrlBinder() {
  using C = MapCtrl;
  ClassBinder<C> b("MapCtrl");
  // ModuleMap is a raw pointer in the controller, so it goes through MapFrameLuaModuleOf to give
  // scripts a reference that shares ownership. UpdateTask33 likewise uses the accessor that
  // returns a pointer to the task list. AllMapSkelanComp must keep its string, since it differs
  // from the C++ name on purpose.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return C::Instance(); })
      .Constant("logicFrameTime", C::logicFrameTime)
      .Constant("logicFrameMS", C::logicFrameMS)
      .Constant("ForeRunMS", C::ForeRunMS)
      .Constant("frame33Time", C::frame33Time)
      .Constant("frame33MS", C::frame33MS)
      .Property("ModuleMap", [](const C& c) { return MapFrameLuaModuleOf(c.ModuleMap); })
      .Property("UpdateTask33", [](const C& c) { return c.UpdateTask33Ptr(); })
      .Property("ForeMapType", &C::ForeMapType)
      // The field is allUnitAnimations; scripts know it by this name.
      .Property("AllMapSkelanComp", &C::AllUnitAnimations)
      .Field("CurrentTime", &C::CurrentTime)
      .Field("IsRunning", &C::IsRunning)
      .Field("RunnintMS", &C::RunnintMS)
      .Method("OnEnterGameSuccess", &C::OnEnterGameSuccess)
      .Method("OnOuterGameSuccess", &C::OnOuterGameSuccess)
      .Method("StartLoad", &C::StartLoad);
  return b;
}

}  // namespace

// Adds the binders and delegate types to the given registry. The class names all carry the
// "Game.GameMap." prefix, and delegate types add their owning class and "::" before the type name.
void RegisterMapFrameLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once per process, so calling this again, for instance
  // with another registry, does not add the clear callback twice. The token is kept but never
  // read, which is why it is marked maybe_unused.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&MapFrameLuaForgetScriptHooks);
  // The registry receives the functions' addresses; no binder is built by these lines themselves.
  registry.AddBinder("Game.GameMap.GameModuleMap", &MapFrameLuaModuleBinder);
  registry.AddBinder("Game.GameMap.MapMain", &MapFrameLuaMainBinder);
  registry.AddBinder("Game.GameMap.IFrameUpdateTask", &MapFrameLuaTaskBinder);
  registry.AddBinder("Game.GameMap.FrameUpdateTask", &MapFrameLuaTaskListBinder);
  registry.AddBinder("Game.GameMap.CustomFrameUpdateTask", &MapFrameLuaCustomTaskBinder);
  registry.AddBinder("Game.GameMap.MapAllUnitAnimations", &MapFrameLuaAnimationsBinder);
  registry.AddBinder("Game.GameMap.MapCtrl", &MapFrameLuaCtrlBinder);

  // Each AddHook names a delegate type, not a slot: the template argument is the C++ type and the
  // string is its script-side name. The slots that hold values of these types are bound in the
  // binders above.
  registry.AddHook<GameModuleMap::StartLoadHandler>("Game.GameMap.GameModuleMap::StartLoadHandler");
  registry.AddHook<GameModuleMap::HandlerOnLoadedSuccessed>(
      "Game.GameMap.GameModuleMap::HandlerOnLoadedSuccessed");
  registry.AddHook<GameModuleMap::HandlerOnHomeMapObjectCreated>(
      "Game.GameMap.GameModuleMap::HandlerOnHomeMapObjectCreated");
  registry.AddHook<GameModuleMap::HandlerOnStageMapObjectCreated>(
      "Game.GameMap.GameModuleMap::HandlerOnStageMapObjectCreated");
  registry.AddHook<GameModuleMap::HandlerOtherHomeMapObjectCreated>(
      "Game.GameMap.GameModuleMap::HandlerOtherHomeMapObjectCreated");
  registry.AddHook<GameModuleMap::HandlerMapMainUpdate>(
      "Game.GameMap.GameModuleMap::HandlerMapMainUpdate");
  registry.AddHook<GameModuleMap::HandlerMapCameraEnabled>(
      "Game.GameMap.GameModuleMap::HandlerMapCameraEnabled");
  // The frame's delegate types follow, one for each of the eight hooks bound in
  // MapFrameLuaMainBinder.
  registry.AddHook<MapMain::MapMainUpdateHandler>("Game.GameMap.MapMain::MapMainUpdateHandler");
  registry.AddHook<MapMain::MapMainLateUpdateHandler>("Game.GameMap.MapMain::MapMainLateUpdateHandler");
  registry.AddHook<MapMain::MapMainDropRewardItemHandler>(
      "Game.GameMap.MapMain::MapMainDropRewardItemHandler");
  registry.AddHook<MapMain::MapMainPlayEffectHandler>("Game.GameMap.MapMain::MapMainPlayEffectHandler");
  registry.AddHook<MapMain::MapMainShowMapEffectHandler>(
      "Game.GameMap.MapMain::MapMainShowMapEffectHandler");
  registry.AddHook<MapMain::MapMainSetEffectCompPositionOffsetHandler>(
      "Game.GameMap.MapMain::MapMainSetEffectCompPositionOffsetHandler");
  registry.AddHook<MapMain::MapMainSetEffectCompLocalPositionOffsetHandler>(
      "Game.GameMap.MapMain::MapMainSetEffectCompLocalPositionOffsetHandler");
  registry.AddHook<MapMain::MapMainSetMapEffectParmaHandler>(
      "Game.GameMap.MapMain::MapMainSetMapEffectParmaHandler");
  registry.AddHook<CustomFrameUpdateTask::HandlerFrameUpdate>(
      "Game.GameMap.CustomFrameUpdateTask::HandlerFrameUpdate");
}
