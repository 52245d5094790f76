#pragma once

// MapUnitsComp: the units component of a logic map. It keeps nothing of
// its own; the kind marks a map that has units.

#include "map/map_component.h"

class MapUnitsComp final : public MapComponent {
 public:
  explicit MapUnitsComp(BaseMap& baseMap) noexcept : MapComponent(baseMap) {}

  MapCompType GetMapCompType() const override { return MapCompType::MapUnitsComp; }
  void Init() override {}
  void Reset() override {}
};
