#pragma once

// LayerCellNodes: the cell nodes of one up layer of a surface, by cell and
// by show layer. A node dropped from the layer (Remove, or a second node
// for a filled cell) goes to the recover action. A zoom change touches only
// the nodes of the show layers whose side of the zoom layer changed: a
// show layer's flag is set while it lies below the zoom layer; flags start
// clear, so the first change touches every show layer below the zoom
// layer. Show layers beyond 0 to 5 are filed but never touched by zoom
// changes.
//
// Threading: main thread only; not safe for concurrent use.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class CellNode;

class LayerCellNodes {
 public:
  using RecoverAction = std::function<void(const Platform::Engine::Handle<CellNode>& cellNode)>;

  static constexpr int32_t kShowLayers = 6;

  explicit LayerCellNodes(RecoverAction recoverAction);

  // Files `cellNode` for the cell `point` under the node's show layer; when
  // the cell has a node already, `cellNode` goes to the recover action.
  void Append(int32_t point, const Platform::Engine::Handle<CellNode>& cellNode);
  // Unfiles the cell's node and hands it to the recover action; nothing
  // for a cell without one.
  void Remove(int32_t point);
  // Frame-stepped: applies zoom layer `zoomLayer` (0 to 6) to the nodes of
  // the show layers that changed side (CellNode::CameraLayerChange), all in
  // the first step, then waits one frame.
  Platform::Engine::Routine OnCameraZoomLayer(int32_t zoomLayer);

  // The cell's node; empty when it has none.
  Platform::Engine::Handle<CellNode> NodeAt(int32_t point) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(nodes.size()); }
  // The cells of a show layer in filing order; empty when it has none.
  std::vector<int32_t> CellsOf(int32_t showLayer) const;
  bool IsShowLayerVisible(int32_t showLayer) const noexcept {
    return showLayer >= 0 && showLayer < kShowLayers && showLayer_visible[showLayer];
  }

  RecoverAction RecoverCellNode;

 private:
  struct Filed {
    Platform::Engine::Handle<CellNode> node;
    int32_t showLayer = 0;  // the list it is filed in
  };

  std::map<int32_t, Filed> nodes;
  std::map<int32_t, std::vector<int32_t>> showLayer_nodes;
  std::array<bool, kShowLayers> showLayer_visible{};
};
