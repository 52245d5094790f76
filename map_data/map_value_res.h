#pragma once

// One loaded map as the loaders cache it: the grid model and the view
// data, shared by every user of the key. The expand data hangs off the
// grid model (MapBasicData::ExpandData).

#include <memory>
#include <string>

class MapBasicData;
class MapViewData;

class MapValueRes {
 public:
  // Left empty by the loaders: the key travels beside the result.
  std::string Key;
  std::shared_ptr<MapBasicData> basicData;
  std::shared_ptr<MapViewData> viewData;
};
