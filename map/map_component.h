#pragma once

// MapComponent: one concern of a logic map (blocking, areas, exploration,
// units, route finding, and the home components). The map owns its
// components; a component keeps a plain back pointer to its map, which
// outlives it.
//
// Two-phase build: BaseMap::AddComponent<T> constructs the component (its
// constructor may mark it invalid for the map's kind), then calls Init.

#include <cstdint>

#include "map/map_enums.h"

class BaseMap;

// Something the map steps with (current time in ms, frame).
class IFrameUpdate {
 public:
  virtual ~IFrameUpdate() = default;
  virtual void Update(int64_t currentTimeMS, int32_t frame) = 0;
};

class MapComponent : public IFrameUpdate {
 public:
  explicit MapComponent(BaseMap& baseMap) noexcept : mBaseMap(&baseMap) {}
  ~MapComponent() override = default;
  MapComponent(const MapComponent&) = delete;
  MapComponent& operator=(const MapComponent&) = delete;

  BaseMap& GetBaseMap() const noexcept { return *mBaseMap; }
  bool IsValid() const noexcept { return isValid; }
  bool NeedUpdate() const noexcept { return needUpdate; }

  virtual MapCompType GetMapCompType() const = 0;
  virtual void Init() = 0;
  void Update(int64_t /*currentTimeMS*/, int32_t /*frame*/) override {}
  virtual void PerUpdate(int64_t /*currentTimeMS*/) {}
  virtual void LateUpdate(int64_t /*currentTimeMS*/) {}
  virtual void Reset() = 0;

 protected:
  BaseMap* mBaseMap;
  bool isValid = true;
  bool needUpdate = true;
};
