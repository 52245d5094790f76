/*
 * Builds the assist grid as two continuous polylines and manages the line objects that carry them.
 * DrawGrid fills a shared point list from the cell corners, sets the line index and calls back to
 * have the list drawn; DrawIndexed can then put such a list on the line of that index, making the
 * line through MakeLine when it is missing. The remaining helpers read the camera layer and the
 * zoom from a map object that may be gone.
 */
#include "map_view/assist_lines_internal.h"

#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace AssistLines {

namespace {

using Platform::Engine::Vector3;

// The three corner helpers step half a tile from the cell's position. With a position of (4, 2), a
// half width of 1 and a half height of 0.5, top is (4, 2.5), left is (3, 2) and right is (5, 2).
Vector3 AssistLinesTop(const MapBasicData& data, int32_t col, int32_t row) {
  return {data.PosX(col, row), data.PosY(col, row) + data.viewTiledHH, 0};
}

Vector3 AssistLinesLeft(const MapBasicData& data, int32_t col, int32_t row) {
  return {data.PosX(col, row) - data.viewTiledHW, data.PosY(col, row), 0};
}

Vector3 AssistLinesRight(const MapBasicData& data, int32_t col, int32_t row) {
  return {data.PosX(col, row) + data.viewTiledHW, data.PosY(col, row), 0};
}

}  // namespace

Platform::Engine::Handle<MapBasicLayer> CameraLayerOf(const Platform::Engine::Handle<MapObject>& mapObject) {
  MapObject* object = mapObject.Get();
  return object != nullptr ? Platform::Engine::HandleOf(object->MapBasicLayer())
                           : Platform::Engine::Handle<MapBasicLayer>();
}

float ZoomOf(const Platform::Engine::Handle<MapObject>& mapObject) {
  MapObject* object = mapObject.Get();
  return object != nullptr ? object->ConfigParam().ZoomFactor() : 1;
}

LineHandle MakeLine(Platform::Engine::Transform& parent,
                    const std::shared_ptr<Platform::Engine::Material>& material,
                    const Platform::Engine::Color& color, float width, int32_t order) {
  auto object = parent.GetSceneObject().GetRuntime().CreateObject("Line", &parent);
  object->SetLayer(MapMain::Layer());
  LineHandle line = object->AddComponent<Platform::Engine::LineRenderer>();
  // Without a material the renderer keeps the one it has.
  if (material != nullptr) line->SetSharedMaterial(material);
  line->SetStartColor(color);
  line->SetEndColor(color);
  line->SetWidth(width);
  line->SetSortingLayerName(kSortingLayer);
  line->SetSortingOrder(order);
  line->SetLoop(false);
  return line;
}

void DrawIndexed(std::vector<LineHandle>& lines, size_t index, Platform::Engine::Transform& parent,
                 const std::shared_ptr<Platform::Engine::Material>& material,
                 const std::vector<Vector3>& points, float width) {
  // Growing to a far index leaves empty handles in between, which are filled when their own index
  // is drawn.
  if (index >= lines.size()) lines.resize(index + 1);
  // Material, colour and order are applied only on creation; later draws change just the points
  // and the widths.
  if (!lines[index]) lines[index] = MakeLine(parent, material, {1, 1, 1, 1}, width, kGridLineOrder);
  Platform::Engine::LineRenderer& line = *lines[index];
  line.SetPositions(points);
  line.SetStartWidth(width);
  line.SetEndWidth(width);
}

void DrawGrid(const MapBasicData& data, const Window& window, std::vector<Vector3>& points,
              size_t& index, const std::function<void()>& drawLine) {
  index = 0;
  points.clear();
  for (int32_t c = window.col; c <= window.columnEnd; ++c) {
    // Odd columns run backwards so that the polyline turns at the near end instead of crossing the
    // grid. Columns 0 and 1 over rows 0 to 9 give top(0,0), left(0,9), left(1,9), top(1,0).
    if (c % 2 == 0) {
      points.push_back(AssistLinesTop(data, c, window.row));
      points.push_back(AssistLinesLeft(data, c, window.endRow));
    } else {
      points.push_back(AssistLinesLeft(data, c, window.endRow));
      points.push_back(AssistLinesTop(data, c, window.row));
    }
    // The list is not cleared between columns, so the same line is redrawn with 2, 4, 6 points and
    // so on.
    drawLine();
  }
  index = 1;
  // Clearing keeps the row polyline from starting with the column points.
  points.clear();
  for (int32_t r = window.row; r <= window.endRow + 1; ++r) {
    const bool even = r % 2 == 0;
    // Staggered rows need a zigzag with two corners per cell, so columns 0 to 2 give six points a
    // row; other rows are straight and need only their two ends.
    if (data.UseStaggered()) {
      if (even) {
        for (int32_t c = window.col; c <= window.endCol; ++c) {
          points.push_back(AssistLinesTop(data, c, r));
          points.push_back(AssistLinesRight(data, c, r));
        }
      } else {
        for (int32_t c = window.endCol; c >= window.col; --c) {
          points.push_back(AssistLinesRight(data, c, r));
          points.push_back(AssistLinesTop(data, c, r));
        }
      }
    } else if (even) {
      points.push_back(AssistLinesTop(data, window.col, r));
      points.push_back(AssistLinesRight(data, window.endCol, r));
    } else {
      points.push_back(AssistLinesRight(data, window.endCol, r));
      points.push_back(AssistLinesTop(data, window.col, r));
    }
  }
  drawLine();
  index = 2;
}

}  // namespace AssistLines
