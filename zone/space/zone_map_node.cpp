/*
 * Keeps a cell node's area bindings in a side record that only the setters create, so a node never
 * bound carries just a null pointer.
 */
#include "zone/space/zone_map_node.h"

#include <utility>

namespace CommonAI::Zone::Helper {

// Setting null also comes through here, so clearing an unbound node still makes the record.
ZoneMapNode::BindArea& ZoneMapNode::Bind() {
  if (bind_area == nullptr) bind_area = std::make_unique<BindArea>();
  return *bind_area;
}

Ref<Instance::ZoneArea> ZoneMapNode::ServerArea() const {
  return bind_area == nullptr ? nullptr : bind_area->server_area;
}

Ref<CommonAIClient::ZoneEditorArea> ZoneMapNode::ClientArea() const {
  return bind_area == nullptr ? nullptr : bind_area->client_area;
}

void ZoneMapNode::SetServerArea(Ref<Instance::ZoneArea> area) {
  Bind().server_area = std::move(area);
}

void ZoneMapNode::SetClientArea(Ref<CommonAIClient::ZoneEditorArea> area) {
  Bind().client_area = std::move(area);
}

}  // namespace CommonAI::Zone::Helper
