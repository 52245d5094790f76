/*
 * Hands out cell nodes for one surface, reusing returned ones before creating more under the
 * surface's parent. Liveness is checked both on return and on reuse, because a node can be
 * destroyed while it waits in the queue.
 */
#include "map_view/map_cell_node_pool.h"

#include <optional>
#include <utility>

#include "map_view/cell_node.h"
#include "platform/engine/transform.h"

MapCellNodePool::MapCellNodePool(Platform::Engine::Handle<Platform::Engine::Transform> sufaceTrans,
                                 std::shared_ptr<Platform::Engine::Material> baseRenderMat)
    : SufaceTrans(std::move(sufaceTrans)), BaseRenderMat(std::move(baseRenderMat)) {}

Platform::Engine::Handle<CellNode> MapCellNodePool::GetCellNode() {
  // Each pass removes one entry, so dead nodes are discarded for good and the loop ends at the
  // first live node or an empty queue.
  while (std::optional<Platform::Engine::Handle<CellNode>> spare = pool.TryTake())
    if (const CellNode* node = spare->Get(); node != nullptr && !node->IsDestroy) return *spare;
  return CellNode::Get(SufaceTrans.Get());
}

void MapCellNodePool::PutCellNode(const Platform::Engine::Handle<CellNode>& cellNode) {
  CellNode* node = cellNode.Get();
  // A node that Reserve refuses is left untouched; an accepted one is reset before Commit.
  if (node == nullptr || node->IsDestroy || !pool.Reserve(cellNode)) return;
  node->ResetNode();
  pool.Commit(cellNode);
}
