/*
 * Keeps two indexes in step: the node of each cell, and the cells filed under each show layer.
 * Append and Remove update both, and a zoom change uses the layer lists to find the few nodes it
 * must tell.
 */
#include "map_view/layer_cell_nodes.h"

#include <algorithm>
#include <utility>

#include "game_utils/list_int_pool.h"
#include "map_view/cell_node.h"

LayerCellNodes::LayerCellNodes(RecoverAction recoverAction)
    : RecoverCellNode(std::move(recoverAction)) {}

void LayerCellNodes::Append(int32_t point, const Platform::Engine::Handle<CellNode>& cellNode) {
  if (nodes.contains(point)) {
    if (RecoverCellNode) RecoverCellNode(cellNode);
    return;
  }
  const CellNode* node = cellNode.Get();
  // The layer is copied into the entry, so Remove finds the right list even if the node is gone or
  // its own value has changed. An empty handle files under 0.
  const int32_t showLayer = node != nullptr ? node->showLayer : 0;
  nodes.emplace(point, Filed{cellNode, showLayer});
  showLayer_nodes[showLayer].push_back(point);
}

void LayerCellNodes::Remove(int32_t point) {
  const auto it = nodes.find(point);
  if (it == nodes.end()) return;
  const Filed filed = std::move(it->second);
  nodes.erase(it);
  if (const auto list = showLayer_nodes.find(filed.showLayer); list != showLayer_nodes.end()) {
    std::vector<int32_t>& cells = list->second;
    if (const auto cell = std::find(cells.begin(), cells.end(), point); cell != cells.end())
      cells.erase(cell);
  }
  // Runs last, when neither index holds the cell any more, so the action may file a new node for
  // it.
  if (RecoverCellNode) RecoverCellNode(filed.node);
}

Platform::Engine::Routine LayerCellNodes::OnCameraZoomLayer(int32_t zoomLayer) {
  ListIntPool& lists = ListIntPool::Instance();
  const ListInt changed = lists.Get();
  for (int32_t layer = 0; layer < kShowLayers; ++layer) {
    // Going from zoom layer 2 to 4 flips only show layers 2 and 3; going back flips the same two.
    const bool below = layer < zoomLayer;
    if (below == showLayer_visible[layer]) continue;
    showLayer_visible[layer] = below;
    if (const auto list = showLayer_nodes.find(layer); list != showLayer_nodes.end())
      for (const int32_t cell : list->second) changed->Add(cell);
  }
  // Works from the copied cell list and looks each one up again, so a node that files or removes
  // cells in its callback breaks no iteration.
  for (int32_t i = 0; i < changed->Count(); ++i)
    if (const auto it = nodes.find((*changed)[i]); it != nodes.end())
      if (CellNode* node = it->second.node.Get(); node != nullptr && !node->IsDestroy)
        node->CameraLayerChange(zoomLayer);
  lists.Put(changed);
  co_await Platform::Engine::NextFrame{};
}

Platform::Engine::Handle<CellNode> LayerCellNodes::NodeAt(int32_t point) const {
  const auto it = nodes.find(point);
  return it != nodes.end() ? it->second.node : Platform::Engine::Handle<CellNode>();
}

std::vector<int32_t> LayerCellNodes::CellsOf(int32_t showLayer) const {
  const auto it = showLayer_nodes.find(showLayer);
  return it != showLayer_nodes.end() ? it->second : std::vector<int32_t>();
}
