/*
 * Turns route requests into tasks, starts them in order of arrival within a running limit, and
 * brings their answers back through one post function. Each FindMapRoute overload queues a task
 * holding the callback built by AnswerOnMainThread. RunPathFindingTasks takes a running place for
 * each task it starts, and the posted answer gives that place back. The count lives in a shared
 * State, so a late answer still has something to update.
 */
#include "map_data/world_route_queue.h"

#include <algorithm>
#include <exception>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"

WorldRouteQueue::WorldRouteQueue(PostFunc post) : mState(std::make_shared<State>()), mPost(std::move(post)) {
  if (!mPost) mPost = [](Action action) { Loom::QueueOnMainThread(std::move(action)); };
}

WorldRouteQueue& WorldRouteQueue::Shared() {
  static WorldRouteQueue queue;
  return queue;
}

ITaskMapRoutePathFinding::ResultCallback WorldRouteQueue::AnswerOnMainThread(FindRouteCallback callback) const {
  return [state = mState, post = mPost, callback = std::move(callback)](const WorldRouteResult& result,
                                                                       int64_t expansionCount) {
    // The result arrives by reference and the action may run later, so it is copied in. Capturing
    // `this` instead of the state would tie the answer to the queue's lifetime.
    post([state, callback, result, expansionCount] {
      // Done first, and also without a callback, so a callback that calls RunPathFindingTasks
      // finds the place free and one that throws cannot hold it.
      --state->runningTaskCount;
      state->lastExpansionCount = expansionCount;
      if (!callback) return;
      if (result) {
        callback(ResultFindRouteEnum::Success, result);
      } else {
        callback(ResultFindRouteEnum::NotFind, std::nullopt);
      }
    });
  };
}

void WorldRouteQueue::FindMapRoute(std::shared_ptr<const WorldMapExpandData> world, int32_t startPoint,
                                   int32_t finalPoint, FindRouteCallback callback) {
  const std::shared_ptr<MapBasicData> basic = world != nullptr ? world->GetBasicData() : nullptr;
  if (basic == nullptr || !basic->IsInMap(startPoint)) {
    if (callback) callback(ResultFindRouteEnum::StartNotInMap, std::nullopt);
    return;
  }
  if (!basic->IsInMap(finalPoint)) {
    if (callback) callback(ResultFindRouteEnum::FinalNotInMap, std::nullopt);
    return;
  }
  // Both checks are taken from `world` before it is moved into the task.
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid = WorldResolveGridCheck(*world);
  WorldMapExpandData::DelegateCheckDoorValid checkDoor = world->CheckDoorValid;  // unset: every door
  allPathFindingTask.push_back(std::make_shared<TaskMapRoutePathFinding>(
      std::move(world), std::move(checkGrid), std::move(checkDoor), startPoint, finalPoint,
      AnswerOnMainThread(std::move(callback))));
}

void WorldRouteQueue::FindMapRoute(std::shared_ptr<const WorldMapExpandData> world, std::vector<int32_t> pointList,
                                   FindRouteCallback callback) {
  const std::shared_ptr<MapBasicData> basic = world != nullptr ? world->GetBasicData() : nullptr;
  // all_of is true for an empty list, so with basic data linked an empty pointList is queued, not
  // turned away.
  const bool inMap = basic != nullptr && std::all_of(pointList.begin(), pointList.end(),
                                                     [&](int32_t point) { return basic->IsInMap(point); });
  if (!inMap) {
    if (callback) callback(ResultFindRouteEnum::StartNotInMap, std::nullopt);
    return;
  }
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid = WorldResolveGridCheck(*world);
  allPathFindingTask.push_back(std::make_shared<TaskMapRoutePathFindingByRouteList>(
      std::move(world), std::move(checkGrid), std::move(pointList), AnswerOnMainThread(std::move(callback))));
}

void WorldRouteQueue::FindMapRoute(std::shared_ptr<const WorldMapExpandData> world,
                                   std::shared_ptr<const BigBlockPath> blockPath, FindRouteCallback callback) {
  // Nothing is answered early here: even a null `world` is queued, with an empty grid check.
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid =
      world != nullptr ? WorldResolveGridCheck(*world) : WorldMapExpandData::DelegateCheckGridIsValid{};
  allPathFindingTask.push_back(std::make_shared<TaskMapRoutePathFindingByBigBlockPath>(
      std::move(world), std::move(checkGrid), std::move(blockPath), AnswerOnMainThread(std::move(callback))));
}

void WorldRouteQueue::RunPathFindingTasks() {
  while (mState->runningTaskCount < MaxFindTaskCount && !allPathFindingTask.empty()) {
    std::shared_ptr<ITaskMapRoutePathFinding> task = std::move(allPathFindingTask.front());
    allPathFindingTask.pop_front();
    // Counted before Start, since a post that runs its action at once could lower the count inside
    // it. With 7 waiting and no answers yet, 5 start and 2 wait for a later call.
    ++mState->runningTaskCount;
    try {
      task->Start();
    } catch (...) {
      Fun::LogErr("WorldRouteQueue: ", CommonLang::ErrorTextWithCauses(std::current_exception()));
      // A task whose start threw still has to answer, as the answer is what returns the place
      // taken above.
      task->Finished(false);
    }
  }
}

// Lowers the count without any answer. A posted answer does this itself, so calling both for one
// request would count it twice.
void WorldRouteQueue::FindRouteOver() { --mState->runningTaskCount; }
