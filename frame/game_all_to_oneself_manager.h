#pragma once

// GameAllToOneselfManager: the queue of full-screen pop-up tasks, played
// one at a time in queue order, each once it says it can play.
//
// A polling routine runs on CoroutineMgr::Instance() under the key
// "GameAllToOneselfManager" (not saved), one step every `wait` seconds:
// after Stop it releases its key and ends; with a current task it plays
// that task when it is not playing and can play (pause and validity not
// asked); otherwise, unless paused, it takes the first valid task from the
// head (dropping null and invalid ones), makes it current and plays it
// when it can. A current task that was stopped from outside before it
// played is dropped at the next step, which then goes on as if there were
// none, so it cannot block the queue. A task whose question throws is
// asked again at the next step; one whose Play throws is finished. Both
// write an error line.
//
// Tasks appended before Start wait in the queue. The routine holds the
// queue weakly: it ends at its next step once the queue is gone.
//
// Threading: main thread only; no locks.

#include <deque>
#include <memory>

#include "platform/engine/routine.h"

class IAllToOneselfTask;

class GameAllToOneselfManager : public std::enable_shared_from_this<GameAllToOneselfManager> {
 public:
  using TaskPtr = std::shared_ptr<IAllToOneselfTask>;

  // The seconds between two steps of the polling routine.
  static constexpr float wait = 0.2f;
  static constexpr const char* kCorKey = "GameAllToOneselfManager";

  GameAllToOneselfManager() = default;
  GameAllToOneselfManager(const GameAllToOneselfManager&) = delete;
  GameAllToOneselfManager& operator=(const GameAllToOneselfManager&) = delete;

  // The queue of the process, made on first use.
  static const std::shared_ptr<GameAllToOneselfManager>& Instance();

  // Sets `run`, clears the pause and (re)starts the polling routine; its
  // first step runs before this returns. Throws
  // CommonLang::NullReferenceException when no CoroutineMgr exists and
  // CommonLang::InvalidOperationException when the queue is not owned by
  // a std::shared_ptr.
  void Start();
  // Clears `run`, stops the current task and every waiting one and empties
  // the queue; the routine ends at its next step.
  void Stop();
  void Pause() { isPause = true; }
  void Resum() { isPause = false; }
  void OnBattleStart() { isPause = true; }
  void OnBattleExit() { isPause = false; }
  // Pauses the queue at every battle start and resumes it at every exit
  // (the module manager's battle events); called once all config tables
  // have loaded. Throws CommonLang::NullReferenceException when no module
  // manager exists.
  void RegistClientLocalBattleListener();

  // Appends `task` at the end (a null one is dropped when it reaches the
  // head).
  void AppendTaskToLast(TaskPtr task);
  // Puts `task` at the head. A current task not yet playing goes back to
  // the head right behind it; an invalid current task is dropped; a
  // playing one stays current.
  void AppendTaskToFirst(TaskPtr task);
  // Clears the current task when it is `task`.
  void TaskPlayFinished(const IAllToOneselfTask* task);
  // Unless paused: takes the next valid task from the head, makes it
  // current and plays it when it can. Does not look at the current task.
  void PlayNextTask();

  const TaskPtr& PlayTask() const noexcept { return playTask; }
  const std::deque<TaskPtr>& AllTask() const noexcept { return allTask; }
  bool IsRun() const noexcept { return run; }
  bool IsPause() const noexcept { return isPause; }

 private:
  static Platform::Engine::Routine Poll(std::weak_ptr<GameAllToOneselfManager> queue);
  // One step of the routine, after the run check.
  void Step();
  // The first valid task taken from the head, or null.
  TaskPtr TakeNextValid();
  // Makes `task` current and plays it when it can.
  void MakeCurrent(TaskPtr task);
  // Plays the current task when it is not playing and can.
  void TryPlayCurrent();

  std::deque<TaskPtr> allTask;
  TaskPtr playTask;
  bool run = true;
  bool isPause = false;
};
