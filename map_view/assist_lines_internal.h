#pragma once

// Shared drawing of the assist grid lines (LinesLayer, MapCustomLinesComp)
// and the line objects of the assist overlays: every line is a child
// object on the map layer, drawn in "MapSorting", never looped.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class LineRenderer;
class Material;
class Transform;
}  // namespace Platform::Engine

class MapBasicData;
class MapBasicLayer;
class MapObject;

namespace AssistLines {

using LineHandle = Platform::Engine::Handle<Platform::Engine::LineRenderer>;

inline constexpr const char* kSortingLayer = "MapSorting";
inline constexpr int32_t kGridLineOrder = 5;
inline constexpr float kGridLineWidth = 0.002f;

// The cells the grid lines cover: column lines for columns col ..
// columnEnd, row lines for rows row .. endRow + 1 across col .. endCol.
struct Window {
  int32_t col = 0;
  int32_t endCol = 0;
  int32_t columnEnd = 0;
  int32_t row = 0;
  int32_t endRow = 0;
};

// The camera layer of `mapObject`; empty without one.
Platform::Engine::Handle<MapBasicLayer> CameraLayerOf(const Platform::Engine::Handle<MapObject>& mapObject);
// The zoom factor of `mapObject`; 1 without one.
float ZoomOf(const Platform::Engine::Handle<MapObject>& mapObject);

// A new line object under `parent` on the map layer.
LineHandle MakeLine(Platform::Engine::Transform& parent,
                    const std::shared_ptr<Platform::Engine::Material>& material,
                    const Platform::Engine::Color& color, float width, int32_t order);

// Puts `points` on line `index` of `lines` (made white at the grid order
// when missing), with both widths `width`.
void DrawIndexed(std::vector<LineHandle>& lines, size_t index, Platform::Engine::Transform& parent,
                 const std::shared_ptr<Platform::Engine::Material>& material,
                 const std::vector<Platform::Engine::Vector3>& points, float width);

// The column lines into `points` (cleared first) on line 0, drawn with
// `drawLine` after each column; then the row lines into `points` (cleared
// again), drawn once on line 1. `index` names the line being drawn and is
// 2 at the end.
void DrawGrid(const MapBasicData& data, const Window& window,
              std::vector<Platform::Engine::Vector3>& points, size_t& index,
              const std::function<void()>& drawLine);

}  // namespace AssistLines
