#pragma once

// SyncServerMsgComp: the component of the map kind SyncComp; it holds a
// start flag and does nothing yet.

#include <string_view>

#include "map/map_component.h"

class SyncServerMsgComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "SyncServerMsgComp";

  explicit SyncServerMsgComp(BaseMap& baseMap) : MapComponent(baseMap) {}

  MapCompType GetMapCompType() const override { return MapCompType::SyncComp; }
  void Init() override {}
  void Reset() override {}

  bool isStart = false;
};
