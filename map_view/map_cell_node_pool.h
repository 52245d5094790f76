#pragma once

// MapCellNodePool: spare cell nodes of one surface, made under its parent
// ("SufaceTrans") with CellNode::Get when none is spare. PutCellNode is
// the recover action the surface gives its LayerCellNodes. A destroyed
// node is never pooled nor handed out again.
//
// Threading: main thread (the nodes are engine objects); the spare queue
// itself is safe from any thread.

#include <memory>

#include "game_utils/idle_queue.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Material;
class Transform;
}  // namespace Platform::Engine

class CellNode;

class MapCellNodePool {
 public:
  MapCellNodePool(Platform::Engine::Handle<Platform::Engine::Transform> sufaceTrans,
                  std::shared_ptr<Platform::Engine::Material> baseRenderMat);
  MapCellNodePool(const MapCellNodePool&) = delete;
  MapCellNodePool& operator=(const MapCellNodePool&) = delete;

  // A spare node, else CellNode::Get(SufaceTrans).
  Platform::Engine::Handle<CellNode> GetCellNode();
  // Resets a live node (CellNode::ResetNode) and keeps it; anything else is
  // ignored.
  void PutCellNode(const Platform::Engine::Handle<CellNode>& cellNode);
  int32_t Count() const { return pool.Count(); }

  Platform::Engine::Handle<Platform::Engine::Transform> SufaceTrans;
  // Kept for the owner; nodes keep the template's material.
  std::shared_ptr<Platform::Engine::Material> BaseRenderMat;

 private:
  GameUtils::IdleQueue<Platform::Engine::Handle<CellNode>> pool;
};
