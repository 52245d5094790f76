#pragma once

// MapNode: a node of a graph that RTSAstar searches. The graph (an
// ITerrain) owns its nodes; a node's neighbours are plain pointers into the
// same graph, so nodes never own each other. The search keeps its state in
// the node's own TempMapNode, given by RTSAstar::Init.
//
// Threading: none; one search at a time per graph.

#include <span>

#include "base/lang/object.h"

namespace CommonAI::Zone::Helper {

class TempMapNode;

class MapNode : public CommonLang::Object {
 public:
  MapNode() = default;
  MapNode(const MapNode&) = delete;
  MapNode& operator=(const MapNode&) = delete;
  ~MapNode() override;

  // Search state of this node; set by RTSAstar::Init, dropped by its
  // disposal.
  CommonLang::Ref<TempMapNode> tempNode;

  // Releases what the node holds.
  virtual void Dispose() = 0;
  // Returns the neighbours a search may step to, in the graph's fixed order.
  // The view stays valid until the node's links change.
  virtual std::span<MapNode* const> Nexts() = 0;
  // Returns true iff this node can be entered from `other`.
  virtual bool TestCross(MapNode& other) = 0;
  // Returns the cost the search adds for this node given the destination.
  virtual float GetG(MapNode& target) = 0;
  // Returns the second cost term, given the node the step comes from.
  virtual float GetH(MapNode& father) = 0;
};

}  // namespace CommonAI::Zone::Helper
