#pragma once

// ZoneMapNode: the zone's path-finder node of one terrain cell, able to
// carry the area objects that cover the cell: the zone's area and the
// client mirror's area. A node only stores them; binding a second object replaces the first.
//
// Ownership: the node shares ownership of the bound areas (they live as long
// as the zone's path finder holds the node, or until unbound).
// Threading: none; a node belongs to the thread of its zone.

#include <memory>

#include "zone/space/astar_manhattan.h"

namespace CommonAI::Zone::Instance {
class ZoneArea;
}  // namespace CommonAI::Zone::Instance

namespace CommonAIClient {
class ZoneEditorArea;
}  // namespace CommonAIClient

namespace CommonAI::Zone::Helper {

using CommonLang::Ref;

class ZoneMapNode : public AstarManhattan::MMapNode {
 public:
  // The areas bound to one node; made on the first bind and kept after.
  struct BindArea {
    Ref<CommonAIClient::ZoneEditorArea> client_area;
    Ref<Instance::ZoneArea> server_area;
  };

  ZoneMapNode() = default;
  ZoneMapNode(const ZoneMapNode&) = delete;
  ZoneMapNode& operator=(const ZoneMapNode&) = delete;

  // Returns the bound zone area, or null when none was bound.
  Ref<Instance::ZoneArea> ServerArea() const;
  // Returns the bound client area, or null when none was bound.
  Ref<CommonAIClient::ZoneEditorArea> ClientArea() const;
  // Stores `area` (null clears it).
  void SetServerArea(Ref<Instance::ZoneArea> area);
  void SetClientArea(Ref<CommonAIClient::ZoneEditorArea> area);

 private:
  BindArea& Bind();

  std::unique_ptr<BindArea> bind_area;
};

}  // namespace CommonAI::Zone::Helper
