/*
 * Keeps a deque of waiting tasks and one current-task slot, and moves tasks from the first to the
 * second. Start launches Poll, which runs one Step per wait; Step either retries the current task
 * or pulls the next one through TakeNextValid and MakeCurrent. Both paths end in TryPlayCurrent,
 * which hands the queue to the task's Play. A playing task holds the slot until it is reported
 * through TaskPlayFinished or Stop clears it, though PlayNextTask replaces it regardless.
 */
#include "frame/game_all_to_oneself_manager.h"

#include <exception>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "game_utils/fun.h"

const std::shared_ptr<GameAllToOneselfManager>& GameAllToOneselfManager::Instance() {
  static const std::shared_ptr<GameAllToOneselfManager> instance =
      std::make_shared<GameAllToOneselfManager>();
  return instance;
}

void GameAllToOneselfManager::Start() {
  // Both checks that can throw come before the flags change, so a failed Start leaves run, isPause
  // and an already running routine as they were.
  std::weak_ptr<GameAllToOneselfManager> self = weak_from_this();
  if (self.expired())
    throw CommonLang::InvalidOperationException(
        "GameAllToOneselfManager must be owned by a shared pointer to start.");
  CoroutineMgr& cor = CoroutineMgr::CheckedInstance();
  run = true;
  isPause = false;
  // An earlier routine under the key is stopped first, so two pollers do not step the same queue.
  // The flags must be set by now, because the first step runs inside StarCor and would end at once
  // if run were false.
  cor.StopKeyCor(kCorKey);
  cor.StarCor(kCorKey, Poll(std::move(self)), false);
}

Platform::Engine::Routine GameAllToOneselfManager::Poll(
    std::weak_ptr<GameAllToOneselfManager> queue) {
  const Platform::Engine::WaitSeconds pause(wait);
  for (;;) {
    {
      // The strong reference lives only in this block. Held across the co_await, it would keep the
      // queue alive and the routine could not notice that it is gone.
      const std::shared_ptr<GameAllToOneselfManager> self = queue.lock();
      if (self == nullptr || !self->run) {
        if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StopKeyCor(kCorKey);
        co_return;
      }
      self->Step();
    }
    co_await pause;
  }
}

void GameAllToOneselfManager::Step() {
  // A task stopped from outside before it played would stay current for
  // good: it can never play again.
  if (playTask != nullptr && !playTask->IsValid() && !playTask->IsPlaying()) playTask = nullptr;
  if (playTask != nullptr) {
    TryPlayCurrent();
    return;
  }
  if (isPause) return;
  if (TaskPtr next = TakeNextValid()) MakeCurrent(std::move(next));
}

void GameAllToOneselfManager::Stop() {
  run = false;
  // The slot is emptied before the task's Stop runs, so a TaskPlayFinished called from inside it
  // finds no match and does nothing.
  if (TaskPtr current = std::exchange(playTask, nullptr)) current->Stop();
  // Stopping runs script hooks; they may append meanwhile.
  std::deque<TaskPtr> waiting = std::exchange(allTask, {});
  for (const TaskPtr& task : waiting)
    if (task != nullptr) task->Stop();
}

void GameAllToOneselfManager::AppendTaskToLast(TaskPtr task) {
  Fun::OutputLog(1, "GameAllToOneselfManager AddLastTask");
  if (playTask != nullptr) Fun::OutputLog(1, "CurrentPlayTask = " + playTask->ToString());
  allTask.push_back(std::move(task));
}

void GameAllToOneselfManager::AppendTaskToFirst(TaskPtr task) {
  Fun::OutputLog(1, "GameAllToOneselfManager AppendTaskToFirst");
  if (playTask != nullptr) {
    const bool valid = playTask->IsValid();
    const bool playing = playTask->IsPlaying();
    Fun::OutputLog(1, "CurrentPlayTask = " + playTask->ToString() +
                          " isValid = " + std::string(AllToOneselfBoolText(valid)) +
                          " isPlaying = " + std::string(AllToOneselfBoolText(playing)));
    if (!valid) {
      playTask = nullptr;
    } else if (!playing) {
      // With A current but not playing, B waiting and N arriving, the deque goes from [B] to [A,
      // B] and then [N, A, B].
      allTask.push_front(std::exchange(playTask, nullptr));
    }
  }
  allTask.push_front(std::move(task));
}

void GameAllToOneselfManager::TaskPlayFinished(const IAllToOneselfTask* task) {
  // Matching by identity keeps a late report from an earlier task from clearing its successor.
  if (task != nullptr && playTask.get() == task) playTask = nullptr;
}

void GameAllToOneselfManager::PlayNextTask() {
  if (isPause) return;
  if (TaskPtr next = TakeNextValid()) MakeCurrent(std::move(next));
}

GameAllToOneselfManager::TaskPtr GameAllToOneselfManager::TakeNextValid() {
  while (!allTask.empty()) {
    TaskPtr task = std::move(allTask.front());
    allTask.pop_front();
    if (task != nullptr && task->IsValid()) return task;
  }
  return nullptr;
}

void GameAllToOneselfManager::MakeCurrent(TaskPtr task) {
  // The task becomes current before it is asked whether it can play, so one that is not ready
  // keeps its turn and Step asks again.
  playTask = std::move(task);
  TryPlayCurrent();
}

void GameAllToOneselfManager::TryPlayCurrent() {
  // The task's hooks may finish it or change the queue: hold it here.
  const TaskPtr current = playTask;
  if (current->IsPlaying()) return;
  try {
    if (!current->TryCanPlay() || !current->IsValid()) return;  // its question may stop it
  } catch (const std::exception& e) {
    Fun::LogErr("GameAllToOneselfManager TryCanPlay failed: ", e.what(), " ", current->ToString());
    return;  // asked again at the next step
  }
  try {
    current->Play(*this);
  } catch (const std::exception& e) {
    // A presentation that failed to start would hold the queue for good.
    Fun::LogErr("GameAllToOneselfManager Play failed: ", e.what(), " ", current->ToString());
    current->PlayFinished();
  }
}

void GameAllToOneselfManager::RegistClientLocalBattleListener() {
  GameModuleMgr* modules = GameModuleMgr::Instance();
  if (modules == nullptr) throw CommonLang::NullReferenceException("No game module manager exists.");
  // The actions hold the queue weakly, so the registration does not extend its life; once it is
  // gone they do nothing.
  const std::weak_ptr<GameAllToOneselfManager> self = weak_from_this();
  modules->AddOnBattleStartAction([self] {
    if (const auto queue = self.lock()) queue->OnBattleStart();
  });
  modules->AddOnBattleExitAction([self] {
    if (const auto queue = self.lock()) queue->OnBattleExit();
  });
}
