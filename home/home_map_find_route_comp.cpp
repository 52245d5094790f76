/*
 * Turns route requests into pooled tasks on this home's mission queue and brings each answer back
 * to the requester. RunFindRouteTask fills and queues a task, the relay receives the finished
 * search on the route thread, and HandBack runs the callback on the main thread. The return path
 * is static, so it touches no component state.
 */
#include "home/home_map_find_route_comp.h"

#include "game_utils/loom.h"
#include "home/home_area_comp.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "map/base_map.h"

// Holds no pointer to the component; it only forwards to a static method, so a late result can't
// reach a destroyed component through it.
class HomeMapFindRouteComp::ResultRelay final : public MapFindRouteThread::IHomeMapFindRouteResult {
 public:
  void OnHomeMapFindRouteFinished(const std::shared_ptr<IHomeRouteMission>& mission,
                                  const std::shared_ptr<IHomeRouteMissionResult>& result) override {
    HomeMapFindRouteComp::OnHomeMapFindRouteFinished(mission, result);
  }
};

HomeMapFindRouteComp::HomeMapFindRouteComp(BaseMap& map)
    : MapComponent(map),
      playerHome(dynamic_cast<PlayerHome*>(&map)),
      task_HomeFindRoute(std::make_shared<MapFindRouteThread::MapRenderTask_HomeFindRoute>()),
      mRelay(std::make_shared<ResultRelay>()) {
  task_HomeFindRoute->SetFindRouteResultListener(mRelay);
  // A home component: a map that is no home refuses it.
  if (playerHome == nullptr) isValid = false;
}

HomeMapFindRouteComp::~HomeMapFindRouteComp() { task_HomeFindRoute->Clear(); }

void HomeMapFindRouteComp::Reset() { task_HomeFindRoute->Clear(); }

void HomeMapFindRouteComp::RunFindRouteTask(int32_t startLogicIndex, int32_t finalLogicIndex, int32_t moveSpeed,
                                            bool ignoralBlock, TaskHomeMapFindRoute::Callback callback) {
  // Looked up on first use rather than in the constructor, and tried again on each request while
  // the block component is still absent.
  if (blockComp == nullptr) {
    blockComp = GetBaseMap().GetComponent<HomeMapBlockComp>();
    areaComp = GetBaseMap().GetComponent<HomeAreaComp>();
  }
  std::shared_ptr<TaskHomeMapFindRoute> task = TaskHomeMapFindRoute::Get();
  // fetch_add returns the old value, so the first task gets 110000000 and the next 110000001. The
  // counter is static, so homes share one sequence.
  task->id = TaskId.fetch_add(1);
  task->logicBits = blockComp != nullptr ? blockComp->SharedLogicBits() : nullptr;
  task->startLogicIndex = startLogicIndex;
  task->finalLogicIndex = finalLogicIndex;
  task->moveSpeed = moveSpeed;
  task->ignoralBlock = ignoralBlock;
  task->callback = std::move(callback);
  task_HomeFindRoute->AppendFindRouteMission(std::move(task));
}

void HomeMapFindRouteComp::OnHomeMapFindRouteFinished(const std::shared_ptr<IHomeRouteMission>& mission,
                                                      const std::shared_ptr<IHomeRouteMissionResult>& result) {
  auto task = std::dynamic_pointer_cast<TaskHomeMapFindRoute>(mission);
  auto found = std::dynamic_pointer_cast<TaskHomeMapFindRouteResult>(result);
  if (task == nullptr) return;
  if (found == nullptr) {  // the search threw: answer as a failure
    found = TaskHomeMapFindRoute::GetResult();
    found->resultEnum = HomeMapFindRouteResultEnum::Result_Failed;
  }
  // The lambda copies both shared pointers, which keeps task and result alive until the main
  // thread runs it.
  Loom::QueueOnMainThread([task, found] { HandBack(task, found); });
}

void HomeMapFindRouteComp::HandBack(const std::shared_ptr<TaskHomeMapFindRoute>& task,
                                    const std::shared_ptr<TaskHomeMapFindRouteResult>& result) {
  // Everything the callback needs is taken out before pooling, because a pooled task or result may
  // be reused at once, even by a new request made inside the callback.
  TaskHomeMapFindRoute::Callback callback = std::move(task->callback);
  const int32_t speed = task->moveSpeed;
  const HomeMapFindRouteResultEnum kind = result->resultEnum;
  CommonLang::Ref<CommonLang::List<int32_t>> route;
  // A success with no steps still gives a list, though an empty one; null is kept for failure.
  if (kind == HomeMapFindRouteResultEnum::Result_Success) {
    route = std::make_shared<CommonLang::List<int32_t>>(static_cast<int32_t>(result->routes.size()));
    route->AddRange(result->routes);
  }
  TaskHomeMapFindRoute::Put(task);
  TaskHomeMapFindRoute::PutResult(result);
  if (!callback) return;
  if (kind == HomeMapFindRouteResultEnum::Result_Success)
    callback(std::move(route), speed);
  else if (kind == HomeMapFindRouteResultEnum::Result_Failed)
    callback(nullptr, speed);
}
