/*
 * Writes position entries into a mirror; UpdatePos later compares X() and Y() with the last filed
 * position and has the layer re-file a moved object.
 */
#include "zone_client/layer/zone_object.h"

#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

ZoneObject::ZoneObject(uint32_t objID, ZoneLayer& layer)
    : ZoneLayerObject(layer), ObjID(objID), mCurrentCellNode(this) {}

void ZoneObject::SyncPos(const CommonAI::Zone::SyncPosEvent::UnitPos& pos) {
  mPos.x = pos.X();
  mPos.y = pos.Y();
  Direction(pos.Direction());
  if (Parent().IsSyncZ()) Z(pos.Z());
}

void ZoneObject::SyncPos(const CommonAI::Zone::SyncPosEvent::UnitState&) {}

bool ZoneObject::UpdatePos() {
  const float x = X();
  const float y = Y();
  // Compared exactly, so even the smallest move re-files; a change of height alone does not.
  if (x == mLastPos.x && y == mLastPos.y) {
    mCurrentCellNode.MarkPosDirty(false);
    return false;
  }
  mLastPos.x = x;
  mLastPos.y = y;
  mCurrentCellNode.MarkPosDirty(true);
  Parent().SwapSpace(*this);
  return true;
}

void ZoneObject::Disposing() {
  ZoneLayerObject::Disposing();
  mOnDoEvent.Clear();
  mIsEnable = false;
}

}  // namespace CommonAIClient
