#pragma once

// WorkerActionSet: a building figure's routine: an ordered list of
// actions played one after the other, then a pause of CDMS to 2 x CDMS - 1
// milliseconds of home time (the home's deterministic RandomRange), then
// the same pass again, for as long as the figure's order steps the set.
//
// The set owns its actions; each action keeps a weak link back, so a set
// may be dropped while a route answer for one of its actions is on its
// way. The set keeps its worker weakly as well: the worker's order owns
// the set, and a gone worker makes every step that needs it do nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

class HomeWorkerUnit;
class PlayerHome;
class WorkerAction;

class WorkerActionSet {
 public:
  static constexpr int32_t kDefaultCDMS = 2000;

  explicit WorkerActionSet(const std::shared_ptr<HomeWorkerUnit>& workerUnit);
  ~WorkerActionSet();
  WorkerActionSet(const WorkerActionSet&) = delete;
  WorkerActionSet& operator=(const WorkerActionSet&) = delete;

  // The performing worker (scripts: HomeWorkerUnit); null once it is gone.
  std::shared_ptr<HomeWorkerUnit> GetHomeWorkerUnit() const { return workerUnit.lock(); }
  // The worker's home; null once the worker is gone.
  PlayerHome* GetPlayerHome() const;

  void AppendAction(const std::shared_ptr<WorkerAction>& action);
  const std::vector<std::shared_ptr<WorkerAction>>& AllActions() const noexcept { return allActions; }

  // Begins a pass at the first action.
  // REQUIRES: at least one action.
  void Start();
  // Called by `action` when it is done: nothing while no pass runs; the
  // last action ends the pass, any other plays the one after it at once
  // (an action not in the list counts as index -1).
  void ActionPlayFinish(const WorkerAction* action);
  // Ends the pass: resets every action in list order, then starts the pause.
  void PlayFinished();
  void StartCD();
  void CDOver();
  // Steps the current action during a pass; restarts the pass once the
  // pause has run out.
  void Update(int64_t currentMS);

  bool IsPlay() const noexcept { return play; }
  bool IsCD() const noexcept { return cd; }
  int32_t PlayActionIndex() const noexcept { return playActionIndex; }
  int64_t CDFinalMS() const noexcept { return cdFinalMS; }

  int32_t configId = 0;
  int32_t CDMS = kDefaultCDMS;

 private:
  std::weak_ptr<HomeWorkerUnit> workerUnit;
  bool play = false;
  int32_t playActionIndex = 0;
  std::vector<std::shared_ptr<WorkerAction>> allActions;
  int64_t cdFinalMS = 0;
  bool cd = false;
};
