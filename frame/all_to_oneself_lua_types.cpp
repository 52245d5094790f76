/*
 * Describes the one-at-a-time task manager, its task kinds and their parameter objects to Lua, so
 * that scripts can build tasks and hand them to the manager. Each binder function lists the
 * script-visible names of one class and returns the finished binder. Binders of derived classes
 * call the binder function of their base and pass the result to Base, so shared members are
 * written once. The registration function at the end gives the registry these functions under
 * "Game." names, then adds the callback types that the parameter handlers use. The quoted names
 * are what scripts see, so changing one changes the script interface even when the C++ member
 * stays the same.
 */
#include "frame/all_to_oneself_lua_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/all_to_oneself_tasks.h"
#include "frame/game_all_to_oneself_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using Platform::Lua::LuaRef;
using AllToOneselfIdList = std::optional<std::vector<int32_t>>;

// Keeps "no list" apart from "empty list": an absent value becomes a null pointer, an empty list a
// pointer to an empty vector, and {3, 5} a shared vector holding 3 and 5. The ids are moved, not
// copied, into the shared vector.
std::shared_ptr<std::vector<int32_t>> AllToOneselfIds(AllToOneselfIdList ids) {
  return ids ? std::make_shared<std::vector<int32_t>>(std::move(*ids)) : nullptr;
}

// Scripts reach the manager through the static Instance property, as no constructor is bound.
// Names such as "Resum" follow the C++ members and must keep that spelling for scripts that call
// them.
ClassBinder<GameAllToOneselfManager> AllToOneselfManagerBinder() {
  using M = GameAllToOneselfManager;
  ClassBinder<M> b("GameAllToOneselfManager");
  // The instance is given as a function to call, so building the binder does not itself ask for
  // the manager.
  b.StaticProperty("Instance", [] { return M::Instance(); })
      .Method("Start", &M::Start)
      .Method("Stop", &M::Stop)
      .Method("Pause", &M::Pause)
      .Method("Resum", &M::Resum)
      .Method("OnBattleStart", &M::OnBattleStart)
      .Method("OnBattleExit", &M::OnBattleExit)
      .Method("RegistClientLocalBattleListener", &M::RegistClientLocalBattleListener)
      .Method("AppendTaskToLast",
              [](M& m, std::shared_ptr<IAllToOneselfTask> task) {
                // The wrapper takes its own shared pointer and moves it on, so the manager
                // receives a share in the task's ownership.
                m.AppendTaskToLast(std::move(task));
              },
              {"task"})
      .Method("AppendTaskToFirst",
              [](M& m, std::shared_ptr<IAllToOneselfTask> task) {
                m.AppendTaskToFirst(std::move(task));
              },
              {"task"})
      .Method("TaskPlayFinished",
              [](M& m, const std::shared_ptr<IAllToOneselfTask>& task) {
                // The manager wants a plain pointer here, not a share. The task stays alive for
                // the call through the shared pointer behind the reference, and an empty one is
                // passed on as null.
                m.TaskPlayFinished(task.get());
              },
              {"task"})
      .Method("PlayNextTask", &M::PlayNextTask);
  return b;
}

// The members common to the tasks, reused through Base by the five concrete task binders below. A
// name added here therefore shows up in all of them. IsValid can be written by scripts, while
// IsPlaying has a getter only.
ClassBinder<IAllToOneselfTask> AllToOneselfTaskBinder() {
  using T = IAllToOneselfTask;
  ClassBinder<T> b("IAllToOneselfTask");
  b.Property("IsValid", &T::IsValid, &T::SetIsValid)
      .Property("IsPlaying", &T::IsPlaying)
      .Method("TryCanPlay", &T::TryCanPlay)
      .Method("Play", &T::Play, {"manager"})
      .Method("Stop", &T::Stop)
      .Method("PlayFinished", &T::PlayFinished)
      .Method("ToString", &T::ToString);
  return b;
}

// The handlers are bound as plain fields, so a script can assign its callbacks directly. GuideTask
// goes through a getter and a setter instead. No constructor is bound: CreateGameGuideParam on the
// guide task class supplies the object.
ClassBinder<GameGuideParam> AllToOneselfGuideParamBinder() {
  using P = GameGuideParam;
  ClassBinder<P> b("GameGuideParam");
  b.Field("HandlerTryCanPlay", &P::HandlerTryCanPlay)
      .Field("HandlerPlayTask", &P::HandlerPlayTask)
      .Field("HandlerStopTask", &P::HandlerStopTask)
      .Field("GuideConfigId", &P::GuideConfigId)
      .Field("GuideFuncId", &P::GuideFuncId)
      .Property("GuideTask", &P::GuideTask, &P::SetGuideTask)
      .Method("Dispose", &P::Dispose);
  return b;
}

// Scripts work in two steps: get a parameter object from CreateGameGuideParam, fill in its
// handlers and ids, then pass it to CreateAllToOneselfTaskGameGuide. The task exposes its
// parameter again as GuideParam.
ClassBinder<AllToOneselfTaskGameGuide> AllToOneselfGuideTaskBinder() {
  using T = AllToOneselfTaskGameGuide;
  ClassBinder<T> b("AllToOneselfTaskGameGuide");
  b.Base(AllToOneselfTaskBinder())
      .Static("CreateGameGuideParam", &T::CreateGameGuideParam)
      .Static("CreateAllToOneselfTaskGameGuide", &T::CreateAllToOneselfTaskGameGuide, {"param"})
      .Field("GuideParam", &T::GuideParam);
  return b;
}

// Common part of the five upgrade parameter binders that follow. The link back to the task is a
// property with accessors, whereas type is a bare field.
ClassBinder<AGameUpgradeParam> AllToOneselfUpgradeParamBinder() {
  using P = AGameUpgradeParam;
  ClassBinder<P> b("AGameUpgradeParam");
  b.Field("type", &P::type)
      .Property("upgradeTask", &P::upgradeTask, &P::SetUpgradeTask)
      .Method("Dispose", &P::Dispose)
      .Method("PlayFinish", &P::PlayFinish);
  return b;
}

// The two levels carry the same names as the arguments of the ByPlayerLevel factory in the upgrade
// task binder.
ClassBinder<GameUpgradeParam_PlayerLv> AllToOneselfPlayerLvBinder() {
  ClassBinder<GameUpgradeParam_PlayerLv> b("GameUpgradeParam_PlayerLv");
  b.Base(AllToOneselfUpgradeParamBinder())
      .Field("lastPlayerLv", &GameUpgradeParam_PlayerLv::lastPlayerLv)
      .Field("currentPlayerLv", &GameUpgradeParam_PlayerLv::currentPlayerLv);
  return b;
}

// The field is bound directly, without the list conversion that the two factories taking open
// function ids go through.
ClassBinder<GameUpgradeParam_FuncOpen> AllToOneselfFuncOpenBinder() {
  ClassBinder<GameUpgradeParam_FuncOpen> b("GameUpgradeParam_FuncOpen");
  b.Base(AllToOneselfUpgradeParamBinder())
      .Field("openFuncs", &GameUpgradeParam_FuncOpen::openFuncs);
  return b;
}

ClassBinder<GameUpgradeParam_BuildingLv> AllToOneselfBuildingLvBinder() {
  ClassBinder<GameUpgradeParam_BuildingLv> b("GameUpgradeParam_BuildingLv");
  b.Base(AllToOneselfUpgradeParamBinder())
      .Field("buildingUpgradeCfgId", &GameUpgradeParam_BuildingLv::buildingUpgradeCfgId);
  return b;
}

ClassBinder<GameUpgradeParam_HomeLv> AllToOneselfHomeLvBinder() {
  ClassBinder<GameUpgradeParam_HomeLv> b("GameUpgradeParam_HomeLv");
  b.Base(AllToOneselfUpgradeParamBinder())
      .Field("currentHomeLv", &GameUpgradeParam_HomeLv::currentHomeLv);
  return b;
}

// The only class here with a bound constructor, so a script can create one itself, fill it and
// pass it to CreateAllToOneselfTaskGameUpgradeByLua.
ClassBinder<GameUpgradeParam_Lua> AllToOneselfLuaParamBinder() {
  using P = GameUpgradeParam_Lua;
  ClassBinder<P> b("GameUpgradeParam_Lua");
  // "table" has a getter and no setter: a script can't swap the whole table through it and adds
  // entries with SetParam. The name is lower case here but "Table" on the stage CG and custom
  // parameters.
  b.Base(AllToOneselfUpgradeParamBinder())
      .Constructor<>()
      .Method("SetParam",
              [](P& p, const std::string& key, const LuaRef& value) { p.SetParam(key, value); },
              {"key", "value"})
      .Property("table", [](const P& p) -> const LuaRef& { return p.table; });
  return b;
}

// Offers a factory for each of the five upgrade kinds, so for most of them a script passes plain
// values and needs no parameter object. ByLua is the exception and takes a parameter the script
// has built.
ClassBinder<AllToOneselfTaskGameUpgrade> AllToOneselfUpgradeTaskBinder() {
  using T = AllToOneselfTaskGameUpgrade;
  ClassBinder<T> b("AllToOneselfTaskGameUpgrade");
  b.Base(AllToOneselfTaskBinder())
      .Static("CreateAllToOneselfTaskGameUpgradeByPlayerLevel",
              &T::CreateAllToOneselfTaskGameUpgradeByPlayerLevel,
              {"lastPlayerLv", "currentPlayerLv"})
      .Static("CreateAllToOneselfTaskGameUpgradeByBuildingLv",
              &T::CreateAllToOneselfTaskGameUpgradeByBuildingLv, {"buildingUpgradeCfgId"})
      .Static("CreateAllToOneselfTaskGameUpgradeByHomeLv",
              &T::CreateAllToOneselfTaskGameUpgradeByHomeLv, {"currentHomeLv"})
      .Static(
          "CreateAllToOneselfTaskGameUpgradeByFuncOpen",
          [](AllToOneselfIdList ids) {
            // The factory takes a shared vector, while the binding receives an optional one. The
            // conversion lets an absent list arrive as null instead of as an empty list.
            return T::CreateAllToOneselfTaskGameUpgradeByFuncOpen(AllToOneselfIds(std::move(ids)));
          },
          {"openFuncList"})
      .Static("CreateAllToOneselfTaskGameUpgradeByLua", &T::CreateAllToOneselfTaskGameUpgradeByLua,
              {"upgradeParam"})
      .Static("CreateFuncOpenParam",
              [](AllToOneselfIdList ids) {
                // Same conversion as for the factory above, so both entry points treat an absent
                // list alike.
                return T::CreateFuncOpenParam(AllToOneselfIds(std::move(ids)));
              },
              {"openFuncList"})
      .Field("UpgradeParam", &T::UpgradeParam);
  return b;
}

// The members both table parameters have.
template <class P>
void AllToOneselfTableParamCommon(ClassBinder<P>& b) {
  // Works on members by name, so P needs both handler fields, Table, SetParam and Dispose, but no
  // common base class. The binder comes in by reference and the names are added to the caller's
  // own. Table has no setter, so entries go in through SetParam.
  b.Field("HandlerTryCanPlay", &P::HandlerTryCanPlay)
      .Field("HandlerPlayTask", &P::HandlerPlayTask)
      .Property("Table", [](const P& p) -> const LuaRef& { return p.Table(); })
      .Method("SetParam",
              [](P& p, const std::string& key, const LuaRef& value) { p.SetParam(key, value); },
              {"key", "value"})
      .Method("Dispose", &P::Dispose);
}

ClassBinder<StageCGParam> AllToOneselfStageCGParamBinder() {
  ClassBinder<StageCGParam> b("StageCGParam");
  AllToOneselfTableParamCommon(b);
  // The link to the task has a different name in each of the two table parameters, so it stays out
  // of the common helper.
  b.Property("TaskStageCG", &StageCGParam::TaskStageCG, &StageCGParam::SetTaskStageCG);
  return b;
}

// Same two steps as for the guide task: create the parameter, set its handlers and table entries,
// then create the task from it.
ClassBinder<AllToOneselfTaskStageCG> AllToOneselfStageCGTaskBinder() {
  using T = AllToOneselfTaskStageCG;
  ClassBinder<T> b("AllToOneselfTaskStageCG");
  b.Base(AllToOneselfTaskBinder())
      .Static("CreateStageCGParam", &T::CreateStageCGParam)
      .Static("CreateAllToOneselfTaskStageCG", &T::CreateAllToOneselfTaskStageCG, {"cgParam"})
      .Field("CGParam", &T::CGParam);
  return b;
}

ClassBinder<UserCustomParam> AllToOneselfCustomParamBinder() {
  ClassBinder<UserCustomParam> b("UserCustomParam");
  AllToOneselfTableParamCommon(b);
  b.Property("TaskUserCustom", &UserCustomParam::TaskUserCustom,
             &UserCustomParam::SetTaskUserCustom);
  return b;
}

// The task's parameter is called Param here, against CGParam and GuideParam on the other tasks, so
// script code can't treat them alike by name.
ClassBinder<AllToOneselfTaskUserCustom> AllToOneselfCustomTaskBinder() {
  using T = AllToOneselfTaskUserCustom;
  ClassBinder<T> b("AllToOneselfTaskUserCustom");
  b.Base(AllToOneselfTaskBinder())
      .Static("CreateUserCustomParam", &T::CreateUserCustomParam)
      .Static("CreateAllToOneselfTaskUserCustom", &T::CreateAllToOneselfTaskUserCustom, {"param"})
      .Field("Param", &T::Param);
  return b;
}

// Adds no names of its own. Neither a constructor nor a factory is bound, so this binding gives
// scripts just the shared task members.
ClassBinder<AllToOneselfTaskVipUpgrade> AllToOneselfVipTaskBinder() {
  ClassBinder<AllToOneselfTaskVipUpgrade> b("AllToOneselfTaskVipUpgrade");
  b.Base(AllToOneselfTaskBinder());
  return b;
}

}  // namespace

// Passes the binder functions themselves, not finished binders. The registered name is the class
// name given to the binder with "Game." in front, and the two need to be kept in step when a class
// is added.
void RegisterAllToOneselfLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameAllToOneselfManager", &AllToOneselfManagerBinder);
  registry.AddBinder("Game.IAllToOneselfTask", &AllToOneselfTaskBinder);
  registry.AddBinder("Game.GameGuideParam", &AllToOneselfGuideParamBinder);
  registry.AddBinder("Game.AllToOneselfTaskGameGuide", &AllToOneselfGuideTaskBinder);
  registry.AddBinder("Game.AGameUpgradeParam", &AllToOneselfUpgradeParamBinder);
  registry.AddBinder("Game.GameUpgradeParam_PlayerLv", &AllToOneselfPlayerLvBinder);
  registry.AddBinder("Game.GameUpgradeParam_FuncOpen", &AllToOneselfFuncOpenBinder);
  registry.AddBinder("Game.GameUpgradeParam_BuildingLv", &AllToOneselfBuildingLvBinder);
  registry.AddBinder("Game.GameUpgradeParam_HomeLv", &AllToOneselfHomeLvBinder);
  registry.AddBinder("Game.GameUpgradeParam_Lua", &AllToOneselfLuaParamBinder);
  registry.AddBinder("Game.AllToOneselfTaskGameUpgrade", &AllToOneselfUpgradeTaskBinder);
  registry.AddBinder("Game.StageCGParam", &AllToOneselfStageCGParamBinder);
  registry.AddBinder("Game.AllToOneselfTaskStageCG", &AllToOneselfStageCGTaskBinder);
  registry.AddBinder("Game.UserCustomParam", &AllToOneselfCustomParamBinder);
  registry.AddBinder("Game.AllToOneselfTaskUserCustom", &AllToOneselfCustomTaskBinder);
  registry.AddBinder("Game.AllToOneselfTaskVipUpgrade", &AllToOneselfVipTaskBinder);

  // One hook for each handler field bound above: three for the guide parameter and two each for
  // the stage CG and custom parameters. The upgrade parameters bind no handlers and so have none
  // here. A handler of a new callback type needs its own entry, named with "::" between class and
  // type.
  registry.AddHook<GameGuideParam::GameGuideTryCanPlayHandler>(
      "Game.GameGuideParam::GameGuideTryCanPlayHandler");
  registry.AddHook<GameGuideParam::GameGuidePlayTaskHandler>(
      "Game.GameGuideParam::GameGuidePlayTaskHandler");
  registry.AddHook<GameGuideParam::GameGuideStopTaskHandler>(
      "Game.GameGuideParam::GameGuideStopTaskHandler");
  registry.AddHook<StageCGParam::StageCGTryCanPlayHandler>(
      "Game.StageCGParam::StageCGTryCanPlayHandler");
  registry.AddHook<StageCGParam::StageCGPlayHandler>("Game.StageCGParam::StageCGPlayHandler");
  registry.AddHook<UserCustomParam::CustomTaskTryCanPlayHandler>(
      "Game.UserCustomParam::CustomTaskTryCanPlayHandler");
  registry.AddHook<UserCustomParam::CustomTaskPlayHandler>(
      "Game.UserCustomParam::CustomTaskPlayHandler");
}
