// Stand-ins for the coarse search until it is built: no coarse search is
// ever made, so every path is a fine one and no simplification runs.

#include "zone/space/astar_manhattan.h"

namespace CommonAI::Zone::Helper {

CommonLang::Ref<AstarManhattan::MSpaceAStar> AstarManhattan::CreateSpaceAStar(AstarManhattan&, int32_t) {
  return nullptr;
}

void AstarManhattan::SpaceBeginFindPath(MSpaceAStar&) {}

void AstarManhattan::DisposeSpace(MSpaceAStar&) {}

bool AstarManhattan::TryFindPathBySpace(float, float, float, float, MMapNode&, MMapNode&, bool, FindPathResult&,
                                        CommonLang::Ref<MWayPoint>&) {
  return false;
}

MapNode* AstarManhattan::GetSpaceMapNode(int32_t, int32_t) const { return nullptr; }

void AstarManhattan::optimizePathInner(MWayPoint*) {}

}  // namespace CommonAI::Zone::Helper
