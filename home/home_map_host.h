#pragma once

// IHomeMapHost: what the home data store asks of the home map controller
// that owns the live home. The controller implements it; the store keeps a
// plain pointer, which the controller clears before it goes.

#include <cstdint>

class PlayerHome;

class IHomeMapHost {
 public:
  virtual ~IHomeMapHost() = default;
  // The live home; null while none is built.
  virtual PlayerHome* Home() const = 0;
  // True once the live home is fully built on the map.
  virtual bool IsLoaded() const { return Home() != nullptr; }
  // A building reached a new level; the view plays its upgrade effect.
  virtual void OnBuildingLvUpSuccess(int64_t /*buildingUid*/, int32_t /*upgradeCid*/) {}
  // Refreshes the kitchen display of the building's function menu when
  // that menu is open; nothing otherwise.
  virtual void RefreshKitchenFunMenu(int64_t /*buildingUid*/, int64_t /*finishTimeMS*/,
                                     int32_t /*makeTime*/, int32_t /*itemCid*/) {}
};
