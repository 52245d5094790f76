/*
 * Answers a route request between two cells of the stage map in one of two ways. StartFind steps a
 * single cell search over several frames and reports through the callback, while Start blocks:
 * CheckZone plans one or two legs around the doors between the zones, RunLegs runs them, and
 * Stitch joins their cells. SetTask must come first, as both ways rely on the zones it looks up.
 * The finished flag has two uses, telling the owner that the request is done and telling Start
 * that a leg failed.
 */
#include "map_data/stage_find_route_task.h"

#include <chrono>
#include <exception>
#include <thread>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/stage_expand_data.h"
#include "map_data/stage_find_route_legs.h"
#include "map_data/map_route_pool.h"

namespace {
constexpr int32_t kStageFindYieldEvery = 101;

std::shared_ptr<StageMapFindRouteResult> StageFindAnswer(FindRouteResultEnum status, ListInt path = nullptr) {
  std::shared_ptr<StageMapFindRouteResult> answer = StageMapFindRouteResult::Get();
  answer->result = status;
  answer->path = std::move(path);
  return answer;
}
}  // namespace

StageFindRouteTask::~StageFindRouteTask() = default;

MapRoutePool<StageFindRouteTask>& StageFindRouteTask::pool() {
  static MapRoutePool<StageFindRouteTask> spares;
  return spares;
}

std::shared_ptr<StageFindRouteTask> StageFindRouteTask::Get() { return pool().Get(); }

void StageFindRouteTask::Put(std::shared_ptr<StageFindRouteTask> task) { pool().Put(std::move(task)); }

const MapBasicData* StageFindRouteTask::BasicData() const {
  return stageMap != nullptr ? stageMap->BasicData() : nullptr;
}

const StageExpandData* StageFindRouteTask::ExpandData() const {
  return stageMap != nullptr ? stageMap->ExpandData() : nullptr;
}

void StageFindRouteTask::SetTask(IStageRouteHost* map, int64_t unitId, int32_t start, int32_t final, bool ignoral) {
  stageMap = map;
  teamUnitId = unitId;
  startIndex = start;
  finalIndex = final;
  ignoralInExplore = ignoral;
  // Cleared before the lookups, so that a request without map or expand data keeps null zones and
  // both searches answer ZoneInvalid.
  startZone = nullptr;
  finalZone = nullptr;
  finalAreaIsOpen = false;
  const MapBasicData* basic = BasicData();
  const StageExpandData* expand = ExpandData();
  if (basic == nullptr || expand == nullptr) return;
  startZone = expand->allZoneConnect.Find(basic->GetLayerValue("AreaLayer", start));
  finalZone = expand->allZoneConnect.Find(basic->GetLayerValue("AreaLayer", final));
  // Asked once here; the searches use this stored answer and do not ask the host again.
  if (finalZone != nullptr) finalAreaIsOpen = map->IsOpenedStageArea(finalZone->zoneId);
}

// PlanLeg enters a null for a planned leg and RunLegs replaces it with the result, so a null marks
// a leg still open.
bool StageFindRouteTask::IsAllTaskFinished() const {
  for (const auto& entry : allP2PTasks)
    if (entry.second == nullptr) return false;
  return true;
}

void StageFindRouteTask::Report(FindRouteResultEnum status, ListInt path) {
  try {
    std::shared_ptr<StageMapFindRouteResult> answer = StageFindAnswer(status, std::move(path));
    if (callback) callback(teamUnitId, std::move(answer));
  } catch (const std::exception& e) {
    // The owner waits for IsFinished to take the next request.
    Fun::LogErr(CommonLang::ErrorTextWithCauses(e));
  }
  // Set last, after the callback has returned or thrown, because the owner may put the request
  // back in the pool once it sees the flag.
  SetIsFinished(true);
}

// Continues from where mSearch stopped; count belongs to the caller and carries on across pauses.
// The relaxed store is enough because the number is published by itself and no other data depends
// on it.
StageCellSearch::ExpandEnd StageFindRouteTask::ExpandSome(const MapBasicData& basic, int32_t& count) {
  const IStageRouteHost& host = *stageMap;
  const bool ignoral = ignoralInExplore;
  const StageCellSearch::ExpandEnd end = mSearch.Expand(
      basic, finalIndex, [&host, ignoral](int32_t n) { return host.IsValidMapPoint(n, ignoral); },
      kStageFindYieldEvery, count, mRoute);
  mExpandCount.store(count, std::memory_order_relaxed);
  return end;
}

// The routine keeps using this object and the map data after each pause, so both have to stay in
// place until IsFinished is set.
Platform::Engine::Routine StageFindRouteTask::StartFind() {
  SetIsFinished(false);
  mExpandCount.store(0);
  if (startZone == nullptr || finalZone == nullptr) {
    Report(FindRouteResultEnum::ZoneInvalid, nullptr);
    co_return;
  }
  // The final cell is checked with false just when the request itself does not ignore exploration;
  // otherwise the open area is enough.
  if (!finalAreaIsOpen || (!ignoralInExplore && !stageMap->IsValidMapPoint(finalIndex, false))) {
    Report(FindRouteResultEnum::ZoneNotOpen, nullptr);
    co_return;
  }
  // Cannot be null here: SetTask finds zones only when the map data and the expand data both
  // exist.
  const MapBasicData& basic = *BasicData();
  mSearch.Start(basic, startIndex);
  int32_t count = 0;
  for (;;) {
    switch (ExpandSome(basic, count)) {
      case StageCellSearch::ExpandEnd::Found: {
        ListInt path = ListIntPool::Instance().Get();
        path->AddRange(mRoute);
        Report(FindRouteResultEnum::Success, std::move(path));
        co_return;
      }
      case StageCellSearch::ExpandEnd::Exhausted:
        // Kept as the stage map reads it: no route answers ZoneNotOpen.
        Report(FindRouteResultEnum::ZoneNotOpen, nullptr);
        co_return;
      case StageCellSearch::ExpandEnd::Paused:
        co_await Platform::Engine::NextFrame{};
        break;
    }
  }
}

std::shared_ptr<StageMapFindRouteResult> StageFindRouteTask::Start() {
  SetIsFinished(false);
  mExpandCount.store(0);
  if (startZone == nullptr || finalZone == nullptr) return StageFindAnswer(FindRouteResultEnum::ZoneInvalid);
  if (!finalAreaIsOpen || (!ignoralInExplore && !stageMap->IsValidMapPoint(finalIndex, false)))
    return StageFindAnswer(FindRouteResultEnum::ZoneNotOpen);
  std::shared_ptr<StageMapFindRouteResult> answer;
  try {
    CheckZone();
    for (;;) {
      // Tested before completeness, because a failed leg also fills its table entry, just without
      // a path, and Stitch would throw on it. RunLegs has already waited for the legs, so the
      // first pass normally decides.
      if (IsFinished()) {  // a leg failed
        answer = StageFindAnswer(FindRouteResultEnum::Failed);
        break;
      }
      if (IsAllTaskFinished()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (answer == nullptr) {
      Stitch();
      SetIsFinished(true);
      // The answer gets its own list, since result goes back to the pool below.
      ListInt copy = ListIntPool::Instance().Get();
      copy->AddRange(std::as_const(*result).Span());
      answer = StageFindAnswer(FindRouteResultEnum::Success, std::move(copy));
    }
  } catch (const std::exception& e) {
    Fun::LogErr(CommonLang::ErrorTextWithCauses(e));
    answer = StageFindAnswer(FindRouteResultEnum::Failed);
  }
  // Placed after the try block so that the list is returned on failure too.
  ListIntPool::Instance().Put(std::move(result));
  result = nullptr;
  return answer;
}

// Fills the next of the two run slots and resets its flags, which may still be set from an earlier
// request. The table keeps planning order, and Stitch relies on that to join the legs.
void StageFindRouteTask::PlanLeg(int32_t start, int32_t final, int32_t key) {
  LegRun& run = mLegRuns[static_cast<size_t>(mLegCount++)];
  run.leg = StageFindRouteP2PTask::Get();
  run.leg->SetTask(stageMap, this, start, final);
  run.out = nullptr;
  run.key = key;
  run.taken.store(false);
  run.done.store(false);
  allP2PTasks.TryAdd(key, nullptr);
}

void StageFindRouteTask::CheckZone() {
  SetIsFinished(false);
  mLegCount = 0;
  const StageExpandData& expand = *ExpandData();
  // Same zone: one leg covers the whole way and result stays null, which sends Stitch to its
  // second half.
  if (startZone->zoneId == finalZone->zoneId) {
    PlanLeg(startIndex, finalIndex, startIndex);
  } else if (std::optional<Route::RouteList> routes = expand.GetZonesConnectRoute(*startZone, *finalZone)) {
    result = StageExpandData::RoutesToGrids(*routes);
    const int32_t b = (*result)[0];  // an empty door route throws here
    const int32_t a = (*result)[result->Count() - 1];
    // With start 10, door route 20, 21, 22 and final 30, the legs run from 10 to 20 under key 10
    // and from 22 to 30 under key 22.
    PlanLeg(startIndex, b, startIndex);
    PlanLeg(a, finalIndex, a);
  } else {
    allP2PTasks.Clear();
    const int32_t a = expand.GetZoneConnectPoint(*startZone, *finalZone);
    // If the connecting cell is the start or the final cell, one of the two legs would lead from a
    // cell to itself, so a single leg is planned.
    if (a == startIndex) {
      PlanLeg(a, finalIndex, startIndex);
    } else {
      PlanLeg(startIndex, a, startIndex);
      if (a != finalIndex) PlanLeg(a, finalIndex, a);
    }
  }
  RunLegs();
}

void StageFindRouteTask::RunLeg(LegRun& run) noexcept {
  // The exchange lets one thread through: the first caller reads false and runs the leg, a later
  // one reads true and leaves.
  if (run.taken.exchange(true)) return;
  try {
    run.out = run.leg->Start();
  } catch (...) {
    run.out = nullptr;  // Start logs its own failures; nothing else throws
  }
  // Reached after a throw as well, or RunLegs would wait forever. The out pointer is written
  // before this store, so a thread that sees done also sees the result.
  run.done.store(true);
  run.done.notify_all();
}

void StageFindRouteTask::RunLegs() {
  for (int32_t i = 1; i < mLegCount; ++i) {
    LegRun* run = &mLegRuns[static_cast<size_t>(i)];
    Loom::TryRunAsync([run] { RunLeg(*run); });
  }
  // Runs the first leg here and offers to run the others too; RunLeg returns at once for those a
  // worker has taken.
  for (int32_t i = 0; i < mLegCount; ++i) RunLeg(mLegRuns[static_cast<size_t>(i)]);
  int32_t expanded = 0;
  for (int32_t i = 0; i < mLegCount; ++i) {
    LegRun& run = mLegRuns[static_cast<size_t>(i)];
    // Blocks while done is false and returns immediately if the leg has already ended.
    run.done.wait(false);
    expanded += run.leg->ExpandCount();
    std::shared_ptr<StageP2PTaskResult> out = std::move(run.out);
    if (out == nullptr) {  // a leg always answers; keep the table complete regardless
      out = StageP2PTaskResult::Get();
      out->task = run.leg;
      SetIsFinished(true);
    }
    // Must follow the ExpandCount call above. The leg lives on through the task pointer in its
    // result, from which Reset returns it to the pool.
    run.leg = nullptr;
    allP2PTasks[run.key] = std::move(out);
  }
  mExpandCount.store(expanded);
}

void StageFindRouteTask::Stitch() {
  // Start catches this exception and answers Failed.
  const auto emptyAt = [this] {
    Fun::OutputLog(2, "startAreaId = ", startZone->zoneId, " finalAreaId = ", finalZone->zoneId);
    throw CommonLang::InvalidOperationException("An empty route cannot be stitched.");
  };
  if (result != nullptr) {
    for (const auto& entry : allP2PTasks) {
      const ListInt& leg = entry.second != nullptr ? entry.second->path : nullptr;
      if (leg == nullptr || leg->Count() == 0 || result->Count() == 0) emptyAt();
      const std::span<const int32_t> legCells = std::as_const(*leg).Span();
      if ((*result)[0] == legCells.back()) {
        // The leg ends where the door route begins, so it goes in front: 10, 11, 20 and 20, 21, 22
        // give 10, 11, 20, 21, 22. The joined cells are built in mRoute because rest is a view
        // into result, which may be cleared just after the copy.
        mRoute.assign(legCells.begin(), legCells.end());
        const std::span<const int32_t> rest = std::as_const(*result).Span().subspan(1);
        mRoute.insert(mRoute.end(), rest.begin(), rest.end());
        result->Clear();
        result->AddRange(mRoute);
      } else if ((*result)[result->Count() - 1] == legCells.front()) {
        // The leg starts at the last door cell, so that cell is dropped before the leg is added.
        result->RemoveAt(result->Count() - 1);
        result->AddRange(legCells);
      }
    }
    return;
  }
  // Without a door route the legs meet directly. The first is stored under the start cell, so 1,
  // 2, 3 and then 3, 4 become 1, 2, 3, 4.
  const std::shared_ptr<StageP2PTaskResult>* first = allP2PTasks.Find(startIndex);
  if (first == nullptr || *first == nullptr || (*first)->path == nullptr) emptyAt();
  result = ListIntPool::Instance().Get();
  result->AddRange(std::as_const(*(*first)->path).Span());
  if (allP2PTasks.size() > 1) {
    result->RemoveAt(result->Count() - 1);  // the door, which the next leg starts with
    for (const auto& entry : allP2PTasks) {
      if (entry.first == startIndex) continue;
      if (entry.second == nullptr || entry.second->path == nullptr) emptyAt();
      result->AddRange(std::as_const(*entry.second->path).Span());
    }
  }
}

void StageFindRouteTask::Reset() {
  stageMap = nullptr;
  callback = nullptr;
  startZone = nullptr;
  finalZone = nullptr;
  teamUnitId = -1;
  startIndex = -1;
  finalIndex = -1;
  ignoralInExplore = true;
  finalAreaIsOpen = false;
  SetIsFinished(false);
  mSearch.Clear();
  for (auto& entry : allP2PTasks) {
    if (entry.second == nullptr) continue;
    // The leg is taken out of its result first, as the two go to different pools.
    StageFindRouteP2PTask::Put(std::move(entry.second->task));
    StageP2PTaskResult::Put(std::move(entry.second));
  }
  allP2PTasks.Clear();
  ListIntPool::Instance().Put(std::move(result));
  result = nullptr;
  mLegCount = 0;
}
