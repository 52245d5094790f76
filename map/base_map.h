#pragma once

// BaseMap: the logic side of one map: its grid model and view data
// (shared with the map loader), its components, its current time and step
// counter, the event queue towards its view, and a seed-and-step random
// whose sequence is fixed by constants (the same on every device).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "map/map_component.h"
#include "map/map_enums.h"
#include "map/map_typed_lookup.h"
#include "platform/engine/placement.h"

class AreaComp;
class BaseMapEvent;
class BaseMapUnit;
class BlockingComp;
class ExploreComp;
class MapBasicData;
class MapEventDispatch;
class MapViewData;

class BaseMap {
 public:
  static constexpr int32_t ORDER_STEP_1 = 10000;
  static constexpr int32_t ORDER_STEP_2 = 1000;
  static constexpr int32_t ORDER_STEP_3 = 100;
  static constexpr int32_t ORDER_STEP_4 = 10;
  static constexpr int32_t ORDER_STEP_5 = 1;

  BaseMap();
  virtual ~BaseMap();
  BaseMap(const BaseMap&) = delete;
  BaseMap& operator=(const BaseMap&) = delete;

  // ---- state ----
  int32_t Frame() const noexcept { return frame; }
  MapEventDispatch* GetMapEventDispatch() const noexcept { return mapEventDispatch.get(); }
  int64_t CurrentTimeMS() const noexcept { return currentTimeMS; }
  void InitCurrentTimeMS(int64_t ms) noexcept { currentTimeMS = ms; }
  MapTypeEnum GetMapType() const noexcept { return MapType; }
  bool IsActive() const noexcept { return isActive; }
  void SetActive(bool active) noexcept { isActive = active; }
  bool IsInBackGround() const noexcept { return isInBackGround; }
  void SetInBackGround(bool value) noexcept { isInBackGround = value; }
  const std::shared_ptr<MapBasicData>& GetMapBasicData() const noexcept { return basicData; }
  void SetMapBasicData(std::shared_ptr<MapBasicData> data) noexcept {
    basicData = std::move(data);
    cellCount = -1;
  }
  const std::shared_ptr<MapViewData>& GetMapViewData() const noexcept { return mapViewData; }
  void SetMapViewData(std::shared_ptr<MapViewData> data) noexcept { mapViewData = std::move(data); }
  bool UseStaggered() const noexcept;
  int32_t MaxCol() const noexcept;
  int32_t MaxRow() const noexcept;
  int32_t CellCount() noexcept;
  float MapDiagonal() const noexcept;
  float MaxMoveTime() const noexcept;
  int32_t BasicCurrentCol() const noexcept;
  int32_t BasicCurrentRow() const noexcept;
  int32_t BasicCurrentIndex() const noexcept;
  bool HasExploreComp() const noexcept { return exploreComp != nullptr; }
  int32_t GetRandomSeed() const noexcept { return RandomSeed; }
  int32_t GetRandomStep() const noexcept { return RandomStep; }

  // ---- the map's step ----
  // Seeds the random and adds the blocking component.
  virtual void InitMap();
  virtual void PerUpdate(int64_t currentTime);
  virtual void Update(int64_t currentTime);
  virtual void LateUpdate(int64_t currentTime);
  virtual void Reset();
  virtual void Resume();
  virtual void SetCurrent(int32_t index);
  bool SetCurrent(int32_t col, int32_t row);
  virtual void RegistGameMessage() {}

  // ---- events ----
  void SetMapEventDispatch(std::function<void(const std::shared_ptr<BaseMapEvent>&)> dispatch);
  void ReStartDispatchMapEvent();
  void SendMapEvent(std::shared_ptr<BaseMapEvent> event);

  // ---- components ----
  // The blocking and area components, added on first use.
  BlockingComp* GetBlockingComp();
  virtual AreaComp* GetAreaComp();
  virtual ExploreComp* GetExploreComp() = 0;
  virtual BaseMapUnit* GetUnitByPos(int32_t index) = 0;
  bool IsExplore(int32_t index);
  bool IsLock(int32_t index);

  // The map's component of class T (or derived), else a new T for this
  // map; an invalid one is logged ("BaseMap type = ... not support ...")
  // and not kept (null).
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<MapComponent, T>);
    if (T* existing = GetComponent<T>()) return existing;
    auto made = std::make_unique<T>(*this);
    return static_cast<T*>(Keep(std::move(made), TypeNameOf<T>()));
  }
  template <class T>
  T* GetComponent() const {
    return MapFirstOfType<T>(allComps);
  }
  template <class T>
  T* GetComponent(MapCompType compType) const {
    return dynamic_cast<T*>(FindByType(compType));
  }
  // Removes the first component of class T (or derived), from the stepped
  // list too; nothing when there is none.
  template <class T>
  void RemoveComponent() {
    RemoveWhere([](const MapComponent& comp) { return dynamic_cast<const T*>(&comp) != nullptr; });
  }
  void RemoveComponent(MapCompType compType);
  bool HasComponent(MapCompType compType) const { return FindByType(compType) != nullptr; }
  const std::vector<std::unique_ptr<MapComponent>>& AllComps() const noexcept { return allComps; }

  // ---- grid helpers ----
  int32_t LayerValue(std::string_view layerName, int32_t index) const;
  int32_t RandomRange(int32_t min, int32_t max);
  // The rules the seed-and-step randoms share: a seed at or below
  // kRandomReseedAt is replaced by FreshRandomSeed(step), and the step is
  // the seed mod kRandomStepMod.
  static constexpr int32_t kRandomReseedAt = 99999999;
  static constexpr int32_t kRandomStepMod = 10000;
  // The first draw in [800,000,000, 900,000,000) of the reference
  // generator seeded with `generatorSeed`.
  static int32_t SeedDraw(int32_t generatorSeed);
  // SeedDraw(step + 520,000): the seed that follows one that fell too low.
  static int32_t FreshRandomSeed(int32_t step);
  int32_t BasicIndex(int32_t col, int32_t row) const;
  int32_t BasicIndex(float posX, float posY) const;
  float BasicPosX(int32_t col, int32_t row) const;
  float BasicPosY(int32_t col, int32_t row) const;
  float BasicPosX(int32_t index) const;
  float BasicPosY(int32_t index) const;
  Platform::Engine::Vector2Int BasicGrid(float posX, float posY) const;
  static int32_t GetBaseSortingOrder(int32_t minCol, int32_t maxRow) noexcept {
    return (minCol + maxRow) * ORDER_STEP_1;
  }
  // func(col, row) over the rectangle, row by row, until it returns true.
  static void ForEachInMap(int32_t sizeCol, int32_t sizeRow, int32_t startCol, int32_t startRow,
                           const std::function<bool(int32_t col, int32_t row)>& func);

  // The full type name the refusal log line gives for a component class;
  // a class names itself with a static `kTypeName`.
  template <class T>
  static std::string_view TypeNameOf() {
    if constexpr (requires { T::kTypeName; })
      return T::kTypeName;
    else
      return "MapComponent";
  }

 protected:
  int32_t frame = 0;
  std::unique_ptr<MapEventDispatch> mapEventDispatch;
  bool isActive = false;
  bool isInBackGround = false;
  std::shared_ptr<MapBasicData> basicData;
  int64_t currentTimeMS = 0;
  MapTypeEnum MapType = MapTypeEnum::None;
  std::shared_ptr<MapViewData> mapViewData;
  int32_t cellCount = -1;
  int32_t RandomSeed = 0;
  int32_t RandomStep = 0;
  BlockingComp* blockingComp = nullptr;
  AreaComp* areaComp = nullptr;
  ExploreComp* exploreComp = nullptr;
  std::vector<std::unique_ptr<MapComponent>> allComps;
  std::vector<MapComponent*> updateComps;

 private:
  MapComponent* Keep(std::unique_ptr<MapComponent> made, std::string_view typeName);
  MapComponent* FindByType(MapCompType compType) const;
  void RemoveWhere(const std::function<bool(const MapComponent&)>& match);
};
