/*
 * Runs queued route missions one at a time on a background thread and reports each outcome to a
 * weakly held listener. Start clears the stop event and launches Run; each turn of Run takes its
 * own reference to the installed task and calls DoTask, which pops a mission, searches and
 * reports. Separate mutexes guard the queue, the listener and the task pointer, and none of them
 * is held while a mission or the listener runs, so both may call back into the task.
 */
#include "map_data/map_find_route_thread.h"

#include <chrono>
#include <exception>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"

namespace {

constexpr int kRouteThreadPollMs = 3;
constexpr int kRouteThreadIdleMs = 10;

// Call only from a catch block, since it reads the exception in flight. A throw while logging is
// swallowed too: one leaving the thread function would end the process.
void RouteThreadLogFailure(const char* where) noexcept {
  try {
    Fun::LogErr(where, CommonLang::ErrorTextWithCauses(std::current_exception()));
  } catch (...) {
  }
}

}  // namespace

// --- the task ---

void MapFindRouteThread::MapRenderTask_HomeFindRoute::AppendFindRouteMission(
    std::shared_ptr<IHomeRouteMission> mission) {
  if (mission == nullptr) return;
  std::lock_guard<std::mutex> guard(mMissionsLock);
  allMissions.push_back(std::move(mission));
}

void MapFindRouteThread::MapRenderTask_HomeFindRoute::Clear() {
  std::deque<std::shared_ptr<IHomeRouteMission>> dropped;
  {
    std::lock_guard<std::mutex> guard(mMissionsLock);
    dropped.swap(allMissions);
  }
  // Released outside the lock: a mission's destructor may queue again.
}

bool MapFindRouteThread::MapRenderTask_HomeFindRoute::IsMissionsEmpty() const {
  std::lock_guard<std::mutex> guard(mMissionsLock);
  return allMissions.empty();
}

void MapFindRouteThread::MapRenderTask_HomeFindRoute::SetFindRouteResultListener(
    std::weak_ptr<IHomeMapFindRouteResult> listener) {
  std::lock_guard<std::mutex> guard(mListenerLock);
  onFindRouteResult = std::move(listener);
}

std::shared_ptr<IHomeRouteMission> MapFindRouteThread::MapRenderTask_HomeFindRoute::TakeMission() {
  std::lock_guard<std::mutex> guard(mMissionsLock);
  if (allMissions.empty()) return nullptr;
  std::shared_ptr<IHomeRouteMission> mission = std::move(allMissions.front());
  allMissions.pop_front();
  return mission;
}

void MapFindRouteThread::MapRenderTask_HomeFindRoute::DoTask() {
  std::shared_ptr<IHomeRouteMission> mission = TakeMission();
  if (mission == nullptr) return;
  // Stays null when FindRoute throws, which is how the listener learns of the failure.
  std::shared_ptr<IHomeRouteMissionResult> result;
  try {
    result = mission->FindRoute();
  } catch (...) {
    RouteThreadLogFailure("MapFindRouteThread mission");
  }
  std::shared_ptr<IHomeMapFindRouteResult> listener;
  {
    std::lock_guard<std::mutex> guard(mListenerLock);
    // The strong reference keeps the listener alive through the call below.
    listener = onFindRouteResult.lock();
  }
  if (listener == nullptr) return;
  try {
    listener->OnHomeMapFindRouteFinished(mission, result);
  } catch (...) {
    RouteThreadLogFailure("MapFindRouteThread listener");
  }
}

// --- the stop event ---

void MapFindRouteThread::StopEvent::Set() {
  {
    // Changing the flag under the lock keeps a waiter from missing the notify between its test of
    // mSet and its sleep.
    std::lock_guard<std::mutex> guard(mLock);
    mSet = true;
  }
  mSignal.notify_all();
}

void MapFindRouteThread::StopEvent::Unset() {
  std::lock_guard<std::mutex> guard(mLock);
  mSet = false;
}

bool MapFindRouteThread::StopEvent::IsSet() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mSet;
}

bool MapFindRouteThread::StopEvent::WaitFor(int ms) {
  std::unique_lock<std::mutex> guard(mLock);
  return mSignal.wait_for(guard, std::chrono::milliseconds(ms), [this] { return mSet; });
}

// --- the loop ---

MapFindRouteThread::~MapFindRouteThread() { Stop(); }

void MapFindRouteThread::Start() {
  std::lock_guard<std::mutex> guard(mLifeLock);
  if (m_Thread.joinable()) return;
  // Must precede the new thread: an event left set by the last Stop would end Run at its first
  // wait.
  threadStop.Unset();
  m_Thread = std::thread([this] { Run(); });
  mRunning.store(true);
}

void MapFindRouteThread::Stop() {
  std::lock_guard<std::mutex> guard(mLifeLock);
  if (!m_Thread.joinable()) return;
  threadStop.Set();
  m_Thread.join();
  m_Thread = std::thread();
  mRunning.store(false);
}


void MapFindRouteThread::SetHomeFindRouteTask(std::shared_ptr<MapRenderTask_HomeFindRoute> task) {
  std::lock_guard<std::mutex> guard(mTaskLock);
  homeFindRouteTask = std::move(task);
}

std::shared_ptr<MapFindRouteThread::MapRenderTask_HomeFindRoute> MapFindRouteThread::CurrentTask() const {
  std::lock_guard<std::mutex> guard(mTaskLock);
  return homeFindRouteTask;
}

void MapFindRouteThread::Run() {
  while (!threadStop.WaitFor(kRouteThreadPollMs)) {
    const std::shared_ptr<MapRenderTask_HomeFindRoute> task = CurrentTask();
    if (task == nullptr) continue;
    try {
      task->DoTask();
    } catch (...) {
      RouteThreadLogFailure("MapFindRouteThread");
    }
    // With an empty queue the next poll comes after 10 + 3 ms, with missions waiting after 3 ms. A
    // stop leaves the remaining missions queued in the task.
    if (task->IsMissionsEmpty() && threadStop.WaitFor(kRouteThreadIdleMs)) break;
  }
}
