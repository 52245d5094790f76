/*
 * Plays a list of actions one after another for a worker unit, then rests and starts over. Start
 * plays the first action, each action reports back through ActionPlayFinish, and after the last
 * one PlayFinished resets them all and begins the cooldown, which Update watches.
 */
#include "home/worker_action_set.h"

#include <algorithm>

#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_actions.h"

WorkerActionSet::WorkerActionSet(const std::shared_ptr<::HomeWorkerUnit>& workerUnit) : workerUnit(workerUnit) {}

WorkerActionSet::~WorkerActionSet() = default;

PlayerHome* WorkerActionSet::GetPlayerHome() const {
  const auto unit = workerUnit.lock();
  return unit != nullptr ? unit->GetPlayerHome() : nullptr;
}

void WorkerActionSet::AppendAction(const std::shared_ptr<WorkerAction>& action) { allActions.push_back(action); }

void WorkerActionSet::Start() {
  play = true;
  cd = false;
  playActionIndex = 0;
  if (allActions.empty()) return;  // nothing to play; the pass waits
  // Held: the first action may end the pass and a script may drop it.
  const auto first = allActions.front();
  first->Play();
}

void WorkerActionSet::ActionPlayFinish(const WorkerAction* action) {
  if (!play) return;
  const auto it = std::find_if(allActions.begin(), allActions.end(),
                               [action](const std::shared_ptr<WorkerAction>& a) { return a.get() == action; });
  const int32_t index = it != allActions.end() ? static_cast<int32_t>(it - allActions.begin()) : -1;
  // With three actions, the second finishing has index 1, so index 2 plays next; the third ends
  // the pass. An action not in the list gives -1, which leads to the first.
  if (index + 1 == static_cast<int32_t>(allActions.size())) {
    PlayFinished();
    return;
  }
  playActionIndex = index + 1;
  const auto next = allActions[static_cast<size_t>(playActionIndex)];
  next->Play();
}

void WorkerActionSet::PlayFinished() {
  // Cleared before the resets, so an ActionPlayFinish call made from a Reset is ignored.
  play = false;
  // A copy: a script's Reset may change the list.
  const auto actions = allActions;
  for (const auto& action : actions) action->Reset();
  StartCD();
}

void WorkerActionSet::StartCD() {
  cd = true;
  PlayerHome* home = GetPlayerHome();
  if (home == nullptr) {
    // No home means no clock, so the next Update at time 0 or later starts again.
    cdFinalMS = 0;
    return;
  }
  cdFinalMS = home->CurrentTimeMS() + home->RandomRange(CDMS, 2 * CDMS);
}

void WorkerActionSet::CDOver() {
  cd = false;
  Start();
}

void WorkerActionSet::Update(int64_t currentMS) {
  if (play) {
    if (playActionIndex >= 0 && playActionIndex < static_cast<int32_t>(allActions.size())) {
      const auto current = allActions[static_cast<size_t>(playActionIndex)];
      current->Update(currentMS);
    }
    return;
  }
  if (cd && currentMS >= cdFinalMS) CDOver();
}
