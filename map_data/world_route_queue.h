#pragma once

// WorldRouteQueue: the world route requests waiting to start, and the
// count of those started and not yet answered. A world map owner asks for
// routes with FindMapRoute and calls RunPathFindingTasks regularly (once a
// frame, say) to start waiting requests, at most MaxFindTaskCount running
// at once. Answers reach the callback on the main thread, through the
// queue's post: first the running count drops, then the callback runs
// with Success and the cells, or NotFind and null. A request that fails
// in any way, also by throwing on its worker, answers NotFind, so it never
// keeps its running place.
//
// Threading: main thread only (requests, starts, answers); the cell to
// cell searches run on pool workers and post their answers.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "map_data/task_map_route_path_finding.h"

class WorldRouteQueue {
 public:
  using Action = std::function<void()>;
  // Hands `action` to the main thread, to run once.
  using PostFunc = std::function<void(Action action)>;
  using FindRouteCallback = std::function<void(ResultFindRouteEnum result, const WorldRouteResult& cells)>;

  static constexpr int32_t MaxFindTaskCount = 5;

  // Without `post`, answers go through Loom::QueueOnMainThread, which
  // drops them while no dispatcher runs; a queue used without an engine
  // (tests, tools) passes a post it pumps itself.
  explicit WorldRouteQueue(PostFunc post = {});
  WorldRouteQueue(const WorldRouteQueue&) = delete;
  WorldRouteQueue& operator=(const WorldRouteQueue&) = delete;

  // The process's queue, answering through Loom.
  static WorldRouteQueue& Shared();

  // Queues a cell to cell search over `world`'s door routes, with its
  // grid and door checks. A start outside the map answers StartNotInMap,
  // a final outside FinalNotInMap, at once on this thread and queueing
  // nothing (also StartNotInMap while no basic data is linked).
  void FindMapRoute(std::shared_ptr<const WorldMapExpandData> world, int32_t startPoint, int32_t finalPoint,
                    FindRouteCallback callback);
  // Queues a route along `pointList`; a point outside the map answers
  // StartNotInMap at once, queueing nothing.
  void FindMapRoute(std::shared_ptr<const WorldMapExpandData> world, std::vector<int32_t> pointList,
                    FindRouteCallback callback);
  // Queues a route along `blockPath`'s blocks.
  void FindMapRoute(std::shared_ptr<const WorldMapExpandData> world, std::shared_ptr<const BigBlockPath> blockPath,
                    FindRouteCallback callback);

  // Starts the oldest waiting requests while fewer than MaxFindTaskCount
  // run. The along-cells and along-blocks forms search right here.
  void RunPathFindingTasks();
  // One running request has answered.
  void FindRouteOver();

  int32_t RunningTaskCount() const noexcept { return mState->runningTaskCount; }
  int32_t QueuedTaskCount() const noexcept { return static_cast<int32_t>(allPathFindingTask.size()); }
  // The expansions of the request answered last.
  int64_t LastExpansionCount() const noexcept { return mState->lastExpansionCount; }

 private:
  struct State {
    int32_t runningTaskCount = 0;
    int64_t lastExpansionCount = 0;
  };

  // The request's answer: posted to the main thread, where it frees the
  // running place and calls `callback`.
  ITaskMapRoutePathFinding::ResultCallback AnswerOnMainThread(FindRouteCallback callback) const;

  // Shared with the posted answers, which may outlive the queue.
  std::shared_ptr<State> mState;
  PostFunc mPost;
  std::deque<std::shared_ptr<ITaskMapRoutePathFinding>> allPathFindingTask;
};
