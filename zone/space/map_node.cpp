#include "zone/space/map_node.h"

#include "zone/space/temp_map_node.h"

namespace CommonAI::Zone::Helper {

// Out of line so that holders of a node need not see TempMapNode.
MapNode::~MapNode() = default;

}  // namespace CommonAI::Zone::Helper
