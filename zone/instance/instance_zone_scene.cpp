// The zone's side of the scene objects: flags, regions, areas, way points,
// decorations and their triggers.

#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {}  // namespace CommonAI::Zone::Instance
