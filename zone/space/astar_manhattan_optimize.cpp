#include "zone/space/astar_manhattan.h"

#include <cstdlib>

namespace CommonAI::Zone::Helper {

// Passes repeat until one changes nothing: a drop late in a pass can make
// an earlier point skippable, which only the next pass sees.
void AstarManhattan::optimizePathInner(MWayPoint* root) {
  if (root == nullptr) return;
  const bool inclined = IsInclined();
  bool changed = true;
  while (changed) {
    changed = false;
    MWayPoint* p = root;
    while (MWayPoint* n = p->Next()) {
      MWayPoint* nn = n->Next();
      bool drop;
      if (p->PosX() == n->PosX() && p->PosY() == n->PosY()) {
        drop = true;  // duplicates go, centre or not
      } else if (nn == nullptr) {
        p = n;
        continue;
      } else if (p->IsCenter() && n->IsCenter() && nn->IsCenter() &&
                 ((p->BX() == n->BX() && n->BX() == nn->BX()) ||
                  (p->BY() == n->BY() && n->BY() == nn->BY()) ||
                  (inclined && std::abs(p->BX() - nn->BX()) == std::abs(p->BY() - nn->BY())))) {
        // Kept for result parity: no line test here, and on the diagonal
        // rule n's own cell is not looked at.
        drop = true;
      } else {
        drop = !TouchMapLine(p->PosX(), p->PosY(), nn->PosX(), nn->PosY());
        if (!drop) {
          p = n;
          continue;
        }
      }
      // Hold n while p takes over its next, then cut n loose entirely.
      CommonLang::Ref<WayPoint> dropped = p->next();
      p->LinkNext(dropped->next());
      dropped->next(nullptr);
      changed = true;
    }
  }
}

}  // namespace CommonAI::Zone::Helper
