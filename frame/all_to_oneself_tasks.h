#pragma once

// The pop-up tasks that GameAllToOneselfManager plays one at a time, and
// their parameters.
//
// A task is valid and not playing when made. Play(queue) remembers the
// queue, marks the task playing and starts its presentation. PlayFinished
// ends it: invalid, not playing, the queue's current task cleared when it
// is this one, the queue forgotten and the parameter disposed and dropped;
// a task never played has no queue, so only its own state changes. Stop is
// the same but leaves the queue's current task alone. A finished or
// stopped task never plays again.
//
// A presentation that cannot start (a guide or stage cut-scene without a
// play hook, an upgrade task while no upgrade panel is installed) writes
// one error line and finishes the task at once, so the queue moves on.
//
// Ownership: tasks and parameters are shared objects. A task owns its
// parameter; the parameter's link back to its task is weak, so a task
// that never ends does not keep itself alive. Parameter tables are script
// tables of the application's Lua environment (GameApp::Instance's
// LuaEnvManager); making one without that environment throws
// CommonLang::InvalidOperationException.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/str.h"
#include "platform/lua/lua_state.h"

class GameAllToOneselfManager;

class IAllToOneselfTask {
 public:
  virtual ~IAllToOneselfTask() = default;
  virtual bool IsValid() const = 0;
  virtual void SetIsValid(bool value) = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool TryCanPlay() = 0;
  virtual void Play(GameAllToOneselfManager& manager) = 0;
  virtual void Stop() = 0;
  virtual void PlayFinished() = 0;
  // The text form written in the queue's log lines; booleans read
  // "True" or "False", and the parameter's values are empty once the
  // parameter is dropped.
  virtual std::string ToString() const = 0;
};

// What every kind shares: the flags, the queue and the finish and stop
// rules. A kind supplies its question, its presentation and its parameter.
class AllToOneselfTaskBase : public IAllToOneselfTask,
                             public std::enable_shared_from_this<AllToOneselfTaskBase> {
 public:
  bool IsValid() const override { return isValid; }
  void SetIsValid(bool value) override { isValid = value; }
  bool IsPlaying() const override { return mIsPlaying; }
  void Play(GameAllToOneselfManager& manager) override;
  void Stop() override;
  void PlayFinished() override;
  // The queue that played the task; null until played and after it ends.
  GameAllToOneselfManager* Manager() const noexcept { return manager; }

 protected:
  // Starts the presentation; runs after the task is marked playing.
  virtual void OnPlay() = 0;
  // Runs first in Stop.
  virtual void OnStop() {}
  // Disposes and drops the parameter.
  virtual void DropParam() = 0;
  // Writes the error line for a presentation that cannot start and
  // finishes the task.
  void FinishUnplayable(std::string_view why);
  // This task as its own kind; REQUIRES: owned by a std::shared_ptr.
  template <class Kind>
  std::shared_ptr<Kind> Self() {
    return std::static_pointer_cast<Kind>(shared_from_this());
  }

  bool isValid = true;
  bool mIsPlaying = false;
  GameAllToOneselfManager* manager = nullptr;
};

// Whether a task that waits for the main screen may play: the map camera
// is on and only the main interface is open.
bool AllToOneselfMainScreenFree();

// "True" or "False".
std::string_view AllToOneselfBoolText(bool value);

// ---- Guide ----

class AllToOneselfTaskGameGuide;

class GameGuideParam {
 public:
  using GameGuideTryCanPlayHandler =
      std::function<bool(std::shared_ptr<AllToOneselfTaskGameGuide>)>;
  using GameGuidePlayTaskHandler = std::function<void(std::shared_ptr<AllToOneselfTaskGameGuide>)>;
  using GameGuideStopTaskHandler = std::function<void(std::shared_ptr<AllToOneselfTaskGameGuide>)>;

  // Clears the can-play hook and both ids; the play and stop hooks and the
  // task stay.
  void Dispose();

  std::shared_ptr<AllToOneselfTaskGameGuide> GuideTask() const { return mGuideTask.lock(); }
  void SetGuideTask(const std::shared_ptr<AllToOneselfTaskGameGuide>& task) { mGuideTask = task; }

  GameGuideTryCanPlayHandler HandlerTryCanPlay;
  GameGuidePlayTaskHandler HandlerPlayTask;
  GameGuideStopTaskHandler HandlerStopTask;
  int32_t GuideConfigId = 0;
  int32_t GuideFuncId = 0;

 private:
  std::weak_ptr<AllToOneselfTaskGameGuide> mGuideTask;
};

class AllToOneselfTaskGameGuide final : public AllToOneselfTaskBase {
 public:
  static std::shared_ptr<GameGuideParam> CreateGameGuideParam();
  // Throws CommonLang::ArgumentNullException for a null parameter.
  static std::shared_ptr<AllToOneselfTaskGameGuide> CreateAllToOneselfTaskGameGuide(
      const std::shared_ptr<GameGuideParam>& param);

  bool TryCanPlay() override;
  std::string ToString() const override;

  std::shared_ptr<GameGuideParam> GuideParam;

 protected:
  void OnPlay() override;
  void OnStop() override;
  void DropParam() override;
};

// ---- Upgrade ----

class AllToOneselfTaskGameUpgrade;

class AGameUpgradeParam {
 public:
  virtual ~AGameUpgradeParam() = default;
  // Forgets the task.
  virtual void Dispose();
  // Finishes the task when there is one: how the upgrade panel ends it.
  void PlayFinish();

  std::shared_ptr<AllToOneselfTaskGameUpgrade> upgradeTask() const { return mUpgradeTask.lock(); }
  void SetUpgradeTask(const std::shared_ptr<AllToOneselfTaskGameUpgrade>& task) {
    mUpgradeTask = task;
  }

  // Names the kind; null for a script-filled parameter.
  CommonLang::Str type;

 protected:
  explicit AGameUpgradeParam(CommonLang::Str kind) : type(std::move(kind)) {}

 private:
  std::weak_ptr<AllToOneselfTaskGameUpgrade> mUpgradeTask;
};

class GameUpgradeParam_PlayerLv final : public AGameUpgradeParam {
 public:
  GameUpgradeParam_PlayerLv() : AGameUpgradeParam(CommonLang::Str("PlayerUpgrade")) {}
  int32_t lastPlayerLv = 0;
  int32_t currentPlayerLv = 0;
};

class GameUpgradeParam_FuncOpen final : public AGameUpgradeParam {
 public:
  GameUpgradeParam_FuncOpen() : AGameUpgradeParam(CommonLang::Str("OnOpenFunction")) {}
  // Forgets only the function ids.
  void Dispose() override { openFuncs.reset(); }
  std::shared_ptr<std::vector<int32_t>> openFuncs;
};

class GameUpgradeParam_BuildingLv final : public AGameUpgradeParam {
 public:
  GameUpgradeParam_BuildingLv() : AGameUpgradeParam(CommonLang::Str("BuildingUpgrade")) {}
  int32_t buildingUpgradeCfgId = 0;
};

class GameUpgradeParam_HomeLv final : public AGameUpgradeParam {
 public:
  GameUpgradeParam_HomeLv() : AGameUpgradeParam(CommonLang::Str("HomeUpgrade")) {}
  int32_t currentHomeLv = 0;
};

class GameUpgradeParam_Lua final : public AGameUpgradeParam {
 public:
  GameUpgradeParam_Lua() : AGameUpgradeParam(CommonLang::Str()) {}
  // Sets table[key] = value, making the table on first use.
  void SetParam(std::string_view key, const Platform::Lua::LuaRef& value);
  // Forgets the task and releases the table.
  void Dispose() override;
  // Empty until the first SetParam.
  Platform::Lua::LuaRef table;
};

class AllToOneselfTaskGameUpgrade final : public AllToOneselfTaskBase {
 public:
  static std::shared_ptr<AllToOneselfTaskGameUpgrade>
  CreateAllToOneselfTaskGameUpgradeByPlayerLevel(int32_t lastPlayerLv, int32_t currentPlayerLv);
  static std::shared_ptr<AllToOneselfTaskGameUpgrade> CreateAllToOneselfTaskGameUpgradeByBuildingLv(
      int32_t buildingUpgradeCfgId);
  static std::shared_ptr<AllToOneselfTaskGameUpgrade> CreateAllToOneselfTaskGameUpgradeByHomeLv(
      int32_t currentHomeLv);
  // Null for a null or empty list.
  static std::shared_ptr<AllToOneselfTaskGameUpgrade> CreateAllToOneselfTaskGameUpgradeByFuncOpen(
      const std::shared_ptr<std::vector<int32_t>>& openFuncList);
  // Throws CommonLang::ArgumentNullException for a null parameter.
  static std::shared_ptr<AllToOneselfTaskGameUpgrade> CreateAllToOneselfTaskGameUpgradeByLua(
      const std::shared_ptr<GameUpgradeParam_Lua>& upgradeParam);
  // A function-open parameter without a task (a copy of the list; null
  // list: no ids).
  static std::shared_ptr<GameUpgradeParam_FuncOpen> CreateFuncOpenParam(
      const std::shared_ptr<std::vector<int32_t>>& openFuncList);

  bool TryCanPlay() override;
  std::string ToString() const override;

  std::shared_ptr<AGameUpgradeParam> UpgradeParam;

 protected:
  void OnPlay() override;
  void DropParam() override;

 private:
  static std::shared_ptr<AllToOneselfTaskGameUpgrade> Link(
      std::shared_ptr<AGameUpgradeParam> param);
};

// ---- Stage cut-scene and custom ----

class AllToOneselfTaskStageCG;
class AllToOneselfTaskUserCustom;

class StageCGParam {
 public:
  using StageCGTryCanPlayHandler = std::function<bool(std::shared_ptr<AllToOneselfTaskStageCG>)>;
  using StageCGPlayHandler = std::function<void(std::shared_ptr<AllToOneselfTaskStageCG>)>;

  // Sets table[key] = value, making the table on first use.
  void SetParam(std::string_view key, const Platform::Lua::LuaRef& value);
  // Clears both hooks and releases the table.
  void Dispose();

  const Platform::Lua::LuaRef& Table() const noexcept { return table; }
  std::shared_ptr<AllToOneselfTaskStageCG> TaskStageCG() const { return mTaskStageCG.lock(); }
  void SetTaskStageCG(const std::shared_ptr<AllToOneselfTaskStageCG>& task) { mTaskStageCG = task; }

  StageCGTryCanPlayHandler HandlerTryCanPlay;
  StageCGPlayHandler HandlerPlayTask;

 private:
  Platform::Lua::LuaRef table;
  std::weak_ptr<AllToOneselfTaskStageCG> mTaskStageCG;
};

class UserCustomParam {
 public:
  using CustomTaskTryCanPlayHandler =
      std::function<bool(std::shared_ptr<AllToOneselfTaskUserCustom>)>;
  using CustomTaskPlayHandler = std::function<void(std::shared_ptr<AllToOneselfTaskUserCustom>)>;

  UserCustomParam() = default;
  UserCustomParam(const UserCustomParam&) = delete;
  UserCustomParam& operator=(const UserCustomParam&) = delete;
  // Returns the text builder to the pool.
  ~UserCustomParam();

  // Sets table[key] = value and records " key = K value = V" for the log;
  // the first call takes a builder from StringBuilderPool and makes the
  // table.
  void SetParam(std::string_view key, const Platform::Lua::LuaRef& value);
  // Clears both hooks, releases the table and returns the builder.
  void Dispose();

  const Platform::Lua::LuaRef& Table() const noexcept { return table; }
  // The parameter record; null before the first SetParam and after Dispose.
  const std::shared_ptr<std::string>& Record() const noexcept { return sb; }
  std::shared_ptr<AllToOneselfTaskUserCustom> TaskUserCustom() const {
    return mTaskUserCustom.lock();
  }
  void SetTaskUserCustom(const std::shared_ptr<AllToOneselfTaskUserCustom>& task) {
    mTaskUserCustom = task;
  }

  CustomTaskTryCanPlayHandler HandlerTryCanPlay;
  CustomTaskPlayHandler HandlerPlayTask;

 private:
  Platform::Lua::LuaRef table;
  std::shared_ptr<std::string> sb;
  std::weak_ptr<AllToOneselfTaskUserCustom> mTaskUserCustom;
};

class AllToOneselfTaskStageCG final : public AllToOneselfTaskBase {
 public:
  static std::shared_ptr<StageCGParam> CreateStageCGParam();
  // Throws CommonLang::ArgumentNullException for a null parameter.
  static std::shared_ptr<AllToOneselfTaskStageCG> CreateAllToOneselfTaskStageCG(
      const std::shared_ptr<StageCGParam>& cgParam);

  bool TryCanPlay() override;
  std::string ToString() const override;

  std::shared_ptr<StageCGParam> CGParam;

 protected:
  void OnPlay() override;
  void DropParam() override;
};

class AllToOneselfTaskUserCustom final : public AllToOneselfTaskBase {
 public:
  static std::shared_ptr<UserCustomParam> CreateUserCustomParam();
  // Throws CommonLang::ArgumentNullException for a null parameter.
  static std::shared_ptr<AllToOneselfTaskUserCustom> CreateAllToOneselfTaskUserCustom(
      const std::shared_ptr<UserCustomParam>& param);

  bool TryCanPlay() override;
  std::string ToString() const override;

  std::shared_ptr<UserCustomParam> Param;

 protected:
  // Without a play hook the task finishes at once.
  void OnPlay() override;
  void DropParam() override;
};

// ---- VIP ----

class AllToOneselfTaskVipUpgrade final : public AllToOneselfTaskBase {
 public:
  bool TryCanPlay() override { return AllToOneselfMainScreenFree(); }
  std::string ToString() const override;

 protected:
  // Only marks the task playing; it ends through PlayFinished.
  void OnPlay() override {}
  void DropParam() override {}
};
