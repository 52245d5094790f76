/*
 * Reads precomputed routes from map bytes and compares, joins, reverses and cuts their cell paths.
 * A route without cells is stored with no path at all, and the operations treat that as nothing to
 * work on. Clone, the reversal and the cuts return new objects, while ConnectToRoute changes the
 * route passed to it.
 */
#include "map_data/route.h"

#include <algorithm>

#include "map_data/map_byte_reader.h"

namespace {
// Five 32-bit fields make 20 bytes, leaving 4 for the cell list that follows them.
constexpr size_t kRouteRecordBytes = 24;
}

void Route::Decode(MapByteReader& reader) {
  zoneId = reader.ReadI32();
  startPoint = reader.ReadI32();
  startToZoneId = reader.ReadI32();
  finalPoint = reader.ReadI32();
  finalToZoneId = reader.ReadI32();
  std::vector<int32_t> cells;
  reader.ReadI32List(cells);
  // An empty list becomes no path, so a decoded path has at least one cell. ConnectToRoute relies
  // on that when it skips the first cell.
  if (cells.empty())
    path.reset();
  else
    path = std::move(cells);
}

void Route::DecodeAllDoorRoutes(MapByteReader& reader, MapOrderedMap<int32_t, RouteList>& routes) {
  const int32_t doorCount = reader.ReadCount(8);
  for (int32_t i = 0; i < doorCount; ++i) {
    const int32_t door = reader.ReadI32();
    const int32_t n = reader.ReadCount(kRouteRecordBytes);
    RouteList list;
    list.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      auto route = std::make_shared<Route>();
      route->Decode(reader);
      list.push_back(std::move(route));
    }
    routes.AddUnique(door, std::move(list), "route door");
  }
}

const std::string* Route::Key() const {
  if (!path) return nullptr;
  // Built once even when several threads ask together, from the fields as they are at the first
  // call; later changes do not alter it. Zone 3 from zone 1 to 2, cells 40 to 57, gives
  // "3_1_2_40_57".
  std::call_once(mKeyOnce, [this] {
    mKey = std::to_string(zoneId) + "_" + std::to_string(startToZoneId) + "_" + std::to_string(finalToZoneId) + "_" +
           std::to_string(startPoint) + "_" + std::to_string(finalPoint);
  });
  return &mKey;
}

std::shared_ptr<Route> Route::Clone() const {
  // Copied field by field because a once_flag cannot be copied; the copy builds its own key. A new
  // field has to be added here too.
  auto copy = std::make_shared<Route>();
  copy->zoneId = zoneId;
  copy->startPoint = startPoint;
  copy->startToZoneId = startToZoneId;
  copy->finalPoint = finalPoint;
  copy->finalToZoneId = finalToZoneId;
  copy->path = path;
  return copy;
}

bool Route::IsSameRoute(const Route& route) const {
  // Only the end cells count; zone ids and the cells between may differ.
  return path && route.path && startPoint == route.startPoint && finalPoint == route.finalPoint;
}

bool Route::IsConnect(const Route& route) const {
  // True for a contact at either end, whereas ConnectToRoute joins only when the other route ends
  // where this one starts.
  return path && route.path && (route.finalPoint == startPoint || route.startPoint == finalPoint);
}

void Route::ConnectToRoute(Route& route) const {
  if (!path) return;
  if (!route.path) {
    route.startPoint = startPoint;
    route.finalPoint = finalPoint;
    route.path = path;
    return;
  }
  // The shared cell is kept once: a route 4, 5, 6 joined by this path 6, 7, 8 becomes 4, 5, 6, 7,
  // 8.
  if (route.finalPoint != startPoint) return;
  route.finalPoint = finalPoint;
  route.finalToZoneId = finalToZoneId;
  // The joined path keeps this route's last cell, so it still ends on
  // its final door.
  route.path->insert(route.path->end(), path->begin() + 1, path->end());
}

std::shared_ptr<Route> Route::ToOppositeDirectionRoute() const {
  if (!path) return nullptr;
  auto opposite = std::make_shared<Route>();
  opposite->zoneId = zoneId;
  opposite->startPoint = finalPoint;
  opposite->startToZoneId = finalToZoneId;
  opposite->finalPoint = startPoint;
  opposite->finalToZoneId = startToZoneId;
  // Path 4, 5, 6 becomes 6, 5, 4, matching the swapped ends above.
  opposite->path.emplace(path->rbegin(), path->rend());
  return opposite;
}

int32_t Route::PathPosition(int32_t cell) const {
  // Finds the first occurrence and needs a path to be set, which the caller checks.
  const auto it = std::find(path->begin(), path->end(), cell);
  return it == path->end() ? -1 : static_cast<int32_t>(it - path->begin());
}

std::optional<std::vector<int32_t>> Route::GetStepRouteInPath(int32_t startPoint, int32_t finalPoint) const {
  if (!path) return std::nullopt;
  // A cell not on the path gives position -1, which CopyPath turns into no result.
  return CopyPath(PathPosition(startPoint), PathPosition(finalPoint));
}

std::optional<std::vector<int32_t>> Route::CopyPath(int32_t startIndex, int32_t finalIndex) const {
  const int32_t count = Count();
  if (startIndex < 0 || finalIndex < 0 || startIndex >= count || finalIndex >= count) return std::nullopt;
  std::vector<int32_t> cells;
  // Both ends are included and the copy may run backwards: positions 3 to 1 of 4, 5, 6, 7 give 7,
  // 6, 5, and equal positions give one cell.
  const int32_t step = startIndex <= finalIndex ? 1 : -1;
  cells.reserve(static_cast<size_t>((finalIndex - startIndex) * step + 1));
  for (int32_t i = startIndex;; i += step) {
    cells.push_back((*path)[static_cast<size_t>(i)]);
    if (i == finalIndex) break;
  }
  return cells;
}
