/*
 * Runs the logic side of a map around a shared grid model that may be absent, in which case the
 * grid getters answer 0 or false. Update stores the time and steps the components that asked for
 * it, and LateUpdate then lets the event queue deliver. allComps owns the components; updateComps
 * and the three shortcut pointers only borrow from it, so Keep and RemoveWhere must keep them in
 * agreement. InitMap has to run before RandomRange, whose sequence starts from the seed set there.
 */
#include "map/base_map.h"

#include <algorithm>
#include <string>

#include "base/math/random.h"
#include "game_utils/fun.h"
#include "map/map_event_dispatch.h"
#include "map_data/map_basic_data.h"

namespace {

constexpr int32_t kBaseMapSeedBase = 520000;
constexpr int32_t kBaseMapSeedMin = 800000000;
constexpr int32_t kBaseMapSeedMax = 900000000;

}  // namespace

int32_t BaseMap::SeedDraw(int32_t generatorSeed) {
  // A local generator makes the result depend on generatorSeed alone: equal seeds give equal
  // draws, and no other random is disturbed.
  CommonLang::Random random(generatorSeed);
  return random.Next(kBaseMapSeedMin, kBaseMapSeedMax);
}

// A step of 1,234 seeds the generator with 521,234.
int32_t BaseMap::FreshRandomSeed(int32_t step) { return SeedDraw(step + kBaseMapSeedBase); }

BaseMap::BaseMap() = default;
BaseMap::~BaseMap() = default;

bool BaseMap::UseStaggered() const noexcept { return basicData != nullptr && basicData->UseStaggered(); }
int32_t BaseMap::MaxCol() const noexcept { return basicData != nullptr ? basicData->MaxCols() : 0; }
int32_t BaseMap::MaxRow() const noexcept { return basicData != nullptr ? basicData->MaxRows() : 0; }

int32_t BaseMap::CellCount() noexcept {
  if (basicData == nullptr) return 0;
  // A negative count means not yet asked; SetMapBasicData puts it back to -1 so that a new model
  // is counted afresh.
  if (cellCount < 0) cellCount = basicData->TotalCells();
  return cellCount;
}

float BaseMap::MapDiagonal() const noexcept { return basicData != nullptr ? basicData->mapDiagonal : 0; }
float BaseMap::MaxMoveTime() const noexcept { return basicData != nullptr ? basicData->maxCameraMoveTime : 0; }
int32_t BaseMap::BasicCurrentCol() const noexcept { return basicData != nullptr ? basicData->CurrentCol() : 0; }
int32_t BaseMap::BasicCurrentRow() const noexcept { return basicData != nullptr ? basicData->CurrentRow() : 0; }
int32_t BaseMap::BasicCurrentIndex() const noexcept { return basicData != nullptr ? basicData->CurrentIndex() : 0; }

void BaseMap::InitMap() {
  // The constant 0 gives each map the same first seed, which keeps the sequence repeatable.
  RandomSeed = FreshRandomSeed(0);
  RandomStep = RandomSeed % kRandomStepMod;
  // Called for its side effect of adding the component; the result is not needed.
  GetBlockingComp();
}

void BaseMap::PerUpdate(int64_t /*currentTime*/) {}

void BaseMap::Update(int64_t currentTime) {
  // Stored before the active test, so an inactive map's clock still follows the tick while its
  // frame count stands still.
  currentTimeMS = currentTime;
  if (!isActive) return;
  frame += 1;
  // Index loop: a component may add others while it steps.
  for (size_t i = 0; i < updateComps.size(); ++i) updateComps[i]->Update(currentTime, frame);
}

void BaseMap::LateUpdate(int64_t currentTime) {
  if (isActive && mapEventDispatch != nullptr) mapEventDispatch->LateUpdate(currentTime);
}

void BaseMap::Reset() {
  if (mapEventDispatch != nullptr) mapEventDispatch->Reset();
  // Components reset last added first, after the event queue.
  for (size_t i = allComps.size(); i > 0; --i) allComps[i - 1]->Reset();
}

void BaseMap::Resume() {
  if (mapEventDispatch != nullptr) mapEventDispatch->ReStart();
}

void BaseMap::SetCurrent(int32_t index) {
  if (basicData != nullptr) basicData->SetCurrent(index);
}

bool BaseMap::SetCurrent(int32_t col, int32_t row) {
  return basicData != nullptr && basicData->SetCurrent(col, row);
}

void BaseMap::SetMapEventDispatch(std::function<void(const std::shared_ptr<BaseMapEvent>&)> dispatch) {
  // This destroys any earlier queue, so a pointer taken from GetMapEventDispatch before the call
  // must not be used after it.
  mapEventDispatch = std::make_unique<MapEventDispatch>(std::move(dispatch));
}

void BaseMap::ReStartDispatchMapEvent() {
  if (mapEventDispatch != nullptr) mapEventDispatch->ReStart();
}

void BaseMap::SendMapEvent(std::shared_ptr<BaseMapEvent> event) {
  if (mapEventDispatch != nullptr) mapEventDispatch->SendMapEvent(std::move(event));
}

MapComponent* BaseMap::Keep(std::unique_ptr<MapComponent> made, std::string_view typeName) {
  // Init runs before the validity test and before the component is listed, so GetComponent cannot
  // find it from inside its own Init. A refused component is destroyed on return, so its Init must
  // leave no pointer to it behind.
  made->Init();
  if (!made->IsValid()) {
    std::string line = "BaseMap type = ";
    line.append(MapTypeEnumName(MapType)).append(" not support ").append(typeName);
    Fun::LogErr(line);
    return nullptr;
  }
  MapComponent* kept = made.get();
  allComps.push_back(std::move(made));
  // Asked once, after Init, so Init may still decide the answer; a later change does not alter the
  // stepped list.
  if (kept->NeedUpdate()) updateComps.push_back(kept);
  return kept;
}

MapComponent* BaseMap::FindByType(MapCompType compType) const {
  for (const auto& comp : allComps)
    if (comp->GetMapCompType() == compType) return comp.get();
  return nullptr;
}

void BaseMap::RemoveWhere(const std::function<bool(const MapComponent&)>& match) {
  for (auto it = allComps.begin(); it != allComps.end(); ++it) {
    if (!match(**it)) continue;
    // The very component goes: a later match that still steps keeps stepping.
    auto up = std::find(updateComps.begin(), updateComps.end(), it->get());
    // The stepped list holds plain pointers, so the entry must go before the erase below frees the
    // component.
    if (up != updateComps.end()) updateComps.erase(up);
    // The kept shortcuts must not outlive their component. Components
    // derive from MapComponent alone, so its address is theirs.
    const void* gone = it->get();
    if (gone == static_cast<const void*>(blockingComp)) blockingComp = nullptr;
    if (gone == static_cast<const void*>(areaComp)) areaComp = nullptr;
    if (gone == static_cast<const void*>(exploreComp)) exploreComp = nullptr;
    // The erase invalidates the iterator, so the loop must end here; this also limits a call to
    // one removal.
    allComps.erase(it);
    return;
  }
}

void BaseMap::RemoveComponent(MapCompType compType) {
  RemoveWhere([compType](const MapComponent& comp) { return comp.GetMapCompType() == compType; });
}

int32_t BaseMap::LayerValue(std::string_view layerName, int32_t index) const {
  return basicData != nullptr ? basicData->GetLayerValue(layerName, index) : 0;
}

int32_t BaseMap::RandomRange(int32_t min, int32_t max) {
  if (min >= max) return min;
  // The draw uses the seed from before the fall. With seed 812,345,678 and step 5,678,
  // RandomRange(0, 100) gives 78 and leaves 812,340,000.
  const int32_t seed = RandomSeed;
  const int32_t step = RandomStep;
  RandomSeed = seed - step;
  // Reseeding here keeps the seed positive, so the remainder below is never negative and the
  // result stays in [min, max). The step changes only at a reseed; as it is at most 9,999, a fresh
  // seed lasts at least 70,000 draws.
  if (RandomSeed <= kRandomReseedAt) {
    RandomSeed = FreshRandomSeed(step);
    RandomStep = RandomSeed % kRandomStepMod;
  }
  // The difference is taken in 64 bits: a full-width range must not wrap.
  const int64_t span = static_cast<int64_t>(max) - min;
  return static_cast<int32_t>(min + static_cast<int64_t>(seed) % span);
}

int32_t BaseMap::BasicIndex(int32_t col, int32_t row) const {
  return basicData != nullptr ? basicData->ToIndex(col, row) : 0;
}
int32_t BaseMap::BasicIndex(float posX, float posY) const {
  return basicData != nullptr ? basicData->PosToGridIndex(posX, posY) : 0;
}
float BaseMap::BasicPosX(int32_t col, int32_t row) const { return basicData != nullptr ? basicData->PosX(col, row) : 0; }
float BaseMap::BasicPosY(int32_t col, int32_t row) const { return basicData != nullptr ? basicData->PosY(col, row) : 0; }
float BaseMap::BasicPosX(int32_t index) const { return basicData != nullptr ? basicData->PosX(index) : 0; }
float BaseMap::BasicPosY(int32_t index) const { return basicData != nullptr ? basicData->PosY(index) : 0; }

Platform::Engine::Vector2Int BaseMap::BasicGrid(float posX, float posY) const {
  return basicData != nullptr ? basicData->Grid(posX, posY) : Platform::Engine::Vector2Int{};
}

void BaseMap::ForEachInMap(int32_t sizeCol, int32_t sizeRow, int32_t startCol, int32_t startRow,
                           const std::function<bool(int32_t col, int32_t row)>& func) {
  // The ends are exclusive and nothing is clipped to the map, so func must cope with cells outside
  // it. A size of 2 by 1 from (3, 5) visits (3, 5) and (4, 5); a size of 0 or less visits none.
  for (int32_t row = startRow; row < startRow + sizeRow; ++row)
    for (int32_t col = startCol; col < startCol + sizeCol; ++col)
      if (func(col, row)) return;
}
