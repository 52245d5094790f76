/*
 * Moves a unit along its route in a cycle of waits and legs: StartWait sets a deadline, Update
 * sees it pass, StartMove walks one leg through a move status, and the completion callback of that
 * status leads back to StartWait. Accepting a route does not start the cycle, so SetAIRoutes has
 * to be followed by StartWait or StartMove. The position on the route advances through the move
 * status's reports, not when a leg is chosen.
 */
#include "map/unit_ai_move_comp.h"

#include <chrono>

#include "base/math/random.h"
#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map/route_positions.h"
#include "map/unit_location_comp.h"
#include "map/unit_status.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

namespace {

int32_t AiMoveClockSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
  // Keeping the low 31 bits means the narrowing to int32_t cannot give a negative seed.
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count() & 0x7FFFFFFF);
}

struct AiMoveShared {
  UnitAIMoveComp::SeedSource seedSource = AiMoveClockSeed;
  std::unique_ptr<CommonLang::Random> random;
};

AiMoveShared& AiMoveState() {
  static AiMoveShared state;
  return state;
}

}  // namespace

int64_t UnitAIMoveComp::AIMoveSet::RandomWaitMS(CommonLang::Random& random) const {
  // The upper bound is never drawn: with {2000, 5000} the draw is 0 to 2999 and the wait 2000 to
  // 4999 ms.
  return waitTimeMS[0] + static_cast<int64_t>(random.Next(waitTimeMS[1] - waitTimeMS[0]));
}

void UnitAIMoveComp::SetSeedSource(SeedSource source) {
  AiMoveShared& state = AiMoveState();
  state.seedSource = source ? std::move(source) : SeedSource(AiMoveClockSeed);
  state.random.reset();
}

CommonLang::Random& UnitAIMoveComp::SharedRandom() {
  AiMoveShared& state = AiMoveState();
  if (state.random == nullptr) state.random = std::make_unique<CommonLang::Random>(state.seedSource());
  return *state.random;
}

int32_t UnitAIMoveComp::PointAt(int32_t position) const noexcept { return RouteCellAt(aiRoutePoint, position); }

bool UnitAIMoveComp::SetAIRoutes(std::span<const Platform::Engine::Vector2Int> points, const AIMoveSet& set,
                                 NextPointHasUnit hasUnit) {
  if (points.empty() || (points.size() == 1 && !set.isContinue)) return false;
  const UnitLocationComp* location = mapUnit->Location();
  const MapBasicData* data = GetMapBasicData();
  if (location == nullptr || data == nullptr) return false;
  // Offsets become cells once, from where the unit stands now, so later moves do not shift the
  // route.
  aiRoutePoint.clear();
  for (const Platform::Engine::Vector2Int& offset : points)
    aiRoutePoint.push_back(data->ToIndex(location->GridCol() + offset.x, location->GridRow() + offset.y));
  aiMoveSet = set;
  nextPointHasUnit = std::move(hasUnit);
  currentRouteIndex = 0;
  nextRouteIndex = 0;
  routeStep = 1;
  return true;
}

void UnitAIMoveComp::StartWait() {
  waitFinalMS = mapUnit->GetBaseMap().CurrentTimeMS() + aiMoveSet.RandomWaitMS(SharedRandom());
  aiStep = Step::Wait;
}

void UnitAIMoveComp::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  if (aiStep == Step::Wait && currentTimeMS >= waitFinalMS) StartMove();
}

void UnitAIMoveComp::StartMove() {
  const auto count = static_cast<int32_t>(aiRoutePoint.size());
  UnitStatusComp* status = mapUnit->Status();
  if (count == 0 || status == nullptr) {
    aiStep = Step::Stop;
    return;
  }
  const int32_t stepBefore = routeStep;
  int32_t next = currentRouteIndex + routeStep;
  // Turning at an end skips the cell the unit is on: with 3 points, going up from position 2, 3 is
  // out of range, so next is 1 and the step -1.
  if (!aiMoveSet.isContinue) {
    if (routeStep > 0 && next >= count) {
      next = currentRouteIndex - 1;
      routeStep = -1;
    } else if (routeStep < 0 && next < 0) {
      next = currentRouteIndex + 1;
      routeStep = 1;
    }
  } else if (next >= count) {
    next = 0;
    routeStep = 1;
  }
  const int32_t from = PointAt(currentRouteIndex);
  const int32_t to = PointAt(next);
  if (from < 0 || to < 0) {  // no leg to walk
    routeStep = stepBefore;
    aiStep = Step::Stop;
    return;
  }
  const bool inBattle = status->GetUnitStatus() != nullptr && status->GetUnitStatus()->IsInBattle();
  // A taken cell or a battle only postpones the leg: position and direction stay as before, and
  // the same leg is tried after another wait.
  if ((nextPointHasUnit && nextPointHasUnit(*mapUnit, to)) || inBattle) {
    nextRouteIndex = currentRouteIndex;
    routeStep = stepBefore;
    StartWait();
    return;
  }
  nextRouteIndex = next;
  route = {from, to};
  auto move = std::make_shared<UnitStatusMove>(*status);
  // The move status may outlive this component.
  const std::weak_ptr<UnitAIMoveComp> self = weak_from_this();
  // self is filled only if a shared_ptr owns the component; without one, completing the leg would
  // not start the next wait.
  move->SetOnMoveNextPoint(
      [self](UnitStatusMove&, BaseMapUnit&, int32_t current, int32_t, UnitStatusMove::ForceEnum) {
        const auto comp = self.lock();
        return comp != nullptr && comp->OnNextPoint(current);
      });
  move->SetPath(route, from, to, aiMoveSet.moveSpeed, mapUnit->GetBaseMap().CurrentTimeMS(),
                [self](BaseMapUnit& unit) {
                  if (const auto comp = self.lock()) comp->MoveCompleted(unit);
                });
  status->ChangeStatus(std::move(move));
  aiStep = Step::Move;
}

bool UnitAIMoveComp::OnNextPoint(int32_t current) {
  // Looking the cell up lets an interrupted leg resume from the last cell reported.
  currentRouteIndex = RoutePositionOf(aiRoutePoint, current);
  return false;
}

void UnitAIMoveComp::Stop() {
  UnitStatusComp* status = mapUnit->Status();
  // Idle replaces only a move status, so another status that has taken over since is left alone.
  if (aiStep == Step::Move && status != nullptr && status->IsMove())
    status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
  aiStep = Step::Stop;
}

void UnitAIMoveComp::MoveCompleted(BaseMapUnit& /*unit*/) { StartWait(); }
