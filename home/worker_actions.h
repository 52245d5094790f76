#pragma once

// WorkerAction and its six kinds: the steps of a building figure's routine
// (WorkerActionSet). An action tells its set when it is done
// (ActionPlayFinish); the set then plays the next one at once, so one call
// may run several actions. Parameter fields are public: scripts fill them.
//
// Kinds by type id (CreateAction): 0 ActionIdle, 1 ActionPlayAct,
// 2 ActionFaceTo, 3 ActionInBuildingMoveTo, 4 ActionTalk, 5 ActionMapMoveTo.
//
// Threading: main thread only; the map move's route comes back through the
// main-thread dispatcher.

#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/list.h"
#include "base/lang/object.h"

struct PositionStruct;
class WorkerActionSet;

class WorkerAction : public std::enable_shared_from_this<WorkerAction> {
 public:
  explicit WorkerAction(const std::shared_ptr<WorkerActionSet>& actionSet);
  virtual ~WorkerAction();
  WorkerAction(const WorkerAction&) = delete;
  WorkerAction& operator=(const WorkerAction&) = delete;

  // A new action of type id `actionType` bound to `actionSet` with its
  // default parameters; null for an id other than 0 to 5.
  static std::shared_ptr<WorkerAction> CreateAction(int32_t actionType,
                                                    const std::shared_ptr<WorkerActionSet>& actionSet);

  // The set this action belongs to; null once it is gone.
  std::shared_ptr<WorkerActionSet> ActionSet() const { return actionSet.lock(); }

  virtual void Parse() = 0;
  virtual void Play() = 0;
  virtual void Reset() = 0;
  virtual void Update(int64_t /*currentMS*/) {}

 protected:
  // Tells the set this action is done; nothing once the set is gone.
  void FinishAction();

  std::weak_ptr<WorkerActionSet> actionSet;
};

// Stands: a new idle status, for idleMS of home time (0: done at once).
class ActionIdle : public WorkerAction {
 public:
  explicit ActionIdle(const std::shared_ptr<WorkerActionSet>& actionSet) : WorkerAction(actionSet) {}
  void Parse() override {}
  void Play() override;
  void Reset() override { finalMS = 0; }
  // Done at or after finalMS.
  void Update(int64_t currentMS) override;

  int32_t idleMS = 1000;
  int64_t finalMS = 0;
};

// Plays the animation actName for playMS of home time, then goes back to
// "Idle".
class ActionPlayAct : public WorkerAction {
 public:
  explicit ActionPlayAct(const std::shared_ptr<WorkerActionSet>& actionSet) : WorkerAction(actionSet) {}
  void Parse() override {}
  void Play() override;
  void Reset() override;
  // Runs PlayFinished at or after playFinalMS.
  void Update(int64_t currentMS) override;
  // The end step: back to "Idle" and a new idle status, then done.
  void PlayFinished();

  std::string actName = "Work";
  bool isLoop = false;
  int32_t playMS = 4000;
  int64_t playFinalMS = 0;
};

// Turns the figure right (faceTo 1) or left (any other value); done at once.
class ActionFaceTo : public WorkerAction {
 public:
  explicit ActionFaceTo(const std::shared_ptr<WorkerActionSet>& actionSet) : WorkerAction(actionSet) {}
  void Parse() override {}
  void Play() override;
  void Reset() override {}

  int32_t faceTo = 0;
};

// Walks a fixed route inside the building: the figure's cell s, then
// s + Pos_X + Pos_Y x LogicMaxCol for each configured point in order (every
// point an offset from s, with no search and no blocking test). Done when
// the walk ends, which leaves the figure on the route's last cell.
class ActionInBuildingMoveTo : public WorkerAction {
 public:
  explicit ActionInBuildingMoveTo(const std::shared_ptr<WorkerActionSet>& actionSet);
  void Parse() override {}
  void Play() override;
  void Reset() override {}

  CommonLang::Ref<CommonLang::List<CommonLang::Ref<PositionStruct>>> configRoutes;
  int32_t moveSpeed = 0;  // milliseconds per logic cell
  CommonLang::Ref<CommonLang::List<int32_t>> routes;
};

// Talk contents for the script layer; done only when OnStopTalk is called.
class ActionTalk : public WorkerAction {
 public:
  explicit ActionTalk(const std::shared_ptr<WorkerActionSet>& actionSet);
  void Parse() override {}
  void Play() override {}
  void Reset() override {}
  void OnStopTalk(int32_t configId);

  CommonLang::Ref<CommonLang::List<int32_t>> talkConfigsId;
  int32_t talkTargetNumber = 0;
  int32_t playTalkConfigId = 0;
};

// Walks around blocked cells to the middle logic cell of map cell
// moveToMapGrid. The route comes later; without one the line
// "UnitMoveTo findRoute = null start : <cell> final = <target>" is logged
// as an error and the action is done, so the routine goes on.
class ActionMapMoveTo : public WorkerAction {
 public:
  explicit ActionMapMoveTo(const std::shared_ptr<WorkerActionSet>& actionSet) : WorkerAction(actionSet) {}
  void Parse() override {}
  void Play() override;
  void Reset() override {}

  int32_t moveToMapGrid = 0;
  int32_t moveSpeed = 0;  // milliseconds per logic cell
};
