#pragma once

// Route: a pre-computed cell path between two door cells of a zone. The
// stage and world expand data keep the routes leaving each door.
//
// Threading: read from several threads once loaded; the key is built on
// first use under a once-flag.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "map_data/map_ordered_map.h"

class MapByteReader;

class Route {
 public:
  using RouteList = std::vector<std::shared_ptr<Route>>;

  int32_t zoneId = -1;
  int32_t startPoint = -1;
  int32_t startToZoneId = -1;
  int32_t finalPoint = -1;
  int32_t finalToZoneId = -1;
  // The cells from start to final; absent for an empty route.
  std::optional<std::vector<int32_t>> path;

  Route() = default;
  Route(const Route&) = delete;
  Route& operator=(const Route&) = delete;

  // The record: zone, start door and zone, final door and zone, cells.
  // A route without cells has no path.
  void Decode(MapByteReader& reader);
  // Door cell -> the routes leaving it, in file order; a repeated door is
  // a MapDataError.
  static void DecodeAllDoorRoutes(MapByteReader& reader, MapOrderedMap<int32_t, RouteList>& routes);

  int32_t Count() const noexcept { return path ? static_cast<int32_t>(path->size()) : 0; }
  bool IsValid() const noexcept { return path.has_value(); }
  // "zone_startZone_finalZone_start_final", built once; null without a
  // path (and then not kept).
  const std::string* Key() const;
  // A copy with its own path; its key is built anew.
  std::shared_ptr<Route> Clone() const;
  bool IsSameRoute(const Route& route) const;
  bool IsConnect(const Route& route) const;
  // Extends `route` with this one: a route without a path takes this
  // route's doors and a copy of its cells; a route ending at this start
  // door takes this final door and zone and this route's cells after the
  // first. Nothing otherwise, nor when this route has no path.
  void ConnectToRoute(Route& route) const;
  // The same route walked the other way; null without a path.
  std::shared_ptr<Route> ToOppositeDirectionRoute() const;
  // The cells from the first startPoint to the first finalPoint on the
  // path, both included, walking backwards when finalPoint comes first;
  // null without a path or when either cell is not on it.
  std::optional<std::vector<int32_t>> GetStepRouteInPath(int32_t startPoint, int32_t finalPoint) const;
  // The cells at path positions startIndex to finalIndex (backwards when
  // finalIndex is smaller); null when either lies outside the path.
  std::optional<std::vector<int32_t>> CopyPath(int32_t startIndex, int32_t finalIndex) const;

 private:
  int32_t PathPosition(int32_t cell) const;

  mutable std::once_flag mKeyOnce;
  mutable std::string mKey;
};
