/*
 * Drives a map's timed logic: InitMap stores the grid model and seeds the random, Keep files each
 * new component, and SetEventDispatch makes the queue object that events wait in. SendMapEvent and
 * RecvMapEvent fill it, and PerUpdate and LateUpdate pass the tick's time on to it. Without a grid
 * model the getters give 0 or false, and without queues events are dropped.
 */
#include "map/a_map_base_logic.h"

#include <chrono>
#include <utility>

#include "game_utils/fun.h"
#include "map/base_map.h"
#include "map/map_logic_events.h"
#include "map_data/map_basic_data.h"

namespace {

int32_t LogicClockSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
  // Only the low 32 bits matter: any value that differs from run to run.
  return static_cast<int32_t>(
      static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count()));
}

}  // namespace

AMapBaseLogic::AMapBaseLogic(SeedSource seedSource) : seedSource(std::move(seedSource)) {}
AMapBaseLogic::~AMapBaseLogic() = default;

void AMapBaseLogic::InitMap(std::shared_ptr<MapBasicData> basicData) {
  BasicData = std::move(basicData);
  // Calling an empty seedSource would throw, so it is tested first. SeedDraw turns either number
  // into a start seed in [800,000,000, 900,000,000).
  RandomSeed = BaseMap::SeedDraw(seedSource ? seedSource() : LogicClockSeed());
  RandomStep = RandomSeed % BaseMap::kRandomStepMod;
}

void AMapBaseLogic::PerUpdate(int64_t time) {
  if (const std::shared_ptr<EventDispatch> dispatch = eventDispatch) dispatch->PerUpdate(time);
}

void AMapBaseLogic::LateUpdate(int64_t time) {
  if (const std::shared_ptr<EventDispatch> dispatch = eventDispatch) dispatch->LateUpdate(time);
}

bool AMapBaseLogic::UseStaggered() const noexcept {
  return BasicData != nullptr && BasicData->UseStaggered();
}
int32_t AMapBaseLogic::MaxCol() const noexcept {
  return BasicData != nullptr ? BasicData->MaxCols() : 0;
}
int32_t AMapBaseLogic::MaxRow() const noexcept {
  return BasicData != nullptr ? BasicData->MaxRows() : 0;
}

int32_t AMapBaseLogic::RandomRange(int32_t min, int32_t max) {
  if (min >= max) return min;
  // The draw uses the seed from before the fall. With seed 800,001,234 and step 1,234,
  // RandomRange(10, 20) gives 10 + 4 = 14 and leaves 800,001,234 - 2,036 = 799,999,198.
  const int32_t seed = RandomSeed;
  const int32_t step = RandomStep;
  // The truncated single-precision product step * 1.65 equals this for
  // every step a seed can give (0 to 9,999).
  RandomSeed = seed - step * 165 / 100;
  if (RandomSeed <= BaseMap::kRandomReseedAt) {
    RandomSeed = BaseMap::FreshRandomSeed(step);
    RandomStep = RandomSeed % BaseMap::kRandomStepMod;
  }
  const int64_t span = static_cast<int64_t>(max) - min;
  return static_cast<int32_t>(min + static_cast<int64_t>(seed) % span);
}

bool AMapBaseLogic::RandomPercent(int32_t value) const {
  return value >= Fun::RandomRange(0, 100);
}

void AMapBaseLogic::ResetAllComps() {
  for (size_t i = 0; i < allComps.size(); ++i) allComps[i]->Reset();
}

void AMapBaseLogic::UpdateAllComps(int64_t time) {
  for (size_t i = 0; i < allUpdateComps.size(); ++i) allUpdateComps[i]->Update(time);
}

void AMapBaseLogic::Keep(std::unique_ptr<ABaseLogicComponent> made) {
  // UseUpdate is asked once, here, so a component must set its flag in its constructor; a later
  // SetUseUpdate does not change the stepped list.
  if (made->UseUpdate()) allUpdateComps.push_back(made.get());
  allComps.push_back(std::move(made));
}

// The receive callback holds a plain this, so the queues must not deliver after the logic is gone.
void AMapBaseLogic::SetEventDispatch(EventDispatch::HandlerDispachSendMapEvent dispatchHandler) {
  auto dispatch = std::make_shared<EventDispatch>(
      std::move(dispatchHandler),
      [this](const std::shared_ptr<MapM2BBaseEvent>& recvEvent) { InvokeRecvEvent(recvEvent); });
  dispatch->Start();
  eventDispatch = std::move(dispatch);
}

void AMapBaseLogic::SendMapEvent(std::shared_ptr<MapB2MBaseEvent> sendEvent) {
  if (eventDispatch != nullptr) eventDispatch->SendMapEvent(std::move(sendEvent));
}

void AMapBaseLogic::RecvMapEvent(std::shared_ptr<MapM2BBaseEvent> recvEvent) {
  if (eventDispatch != nullptr) eventDispatch->RecvMapEvent(std::move(recvEvent));
}
