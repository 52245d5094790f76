// Placeholder bodies of the movement steps, so the library links until the
// movement helpers land (they replace this file). None of them moves.

#include "zone/instance/instance_zone_object.h"

namespace CommonAI::Zone::Instance {

// Answers each movement call with a constant, reading no argument and touching no object state, so
// calls may come in any order and repeat with the same result. Of the bool calls only
// IsInReboundArea says true. A real body has to take the place of its line here: two definitions
// of one member would clash at link time.
void InstanceZoneObject::flyTo(float, float, int32_t) {}
bool InstanceZoneObject::flyToTarget(float, float, float, int32_t) { return false; }
void InstanceZoneObject::flyToTargetTunning(float, float, float, float, int32_t) {}
// True at every position, so a caller that watches for an object leaving the area sees no such
// moment.
bool InstanceZoneObject::IsInReboundArea() { return true; }
float InstanceZoneObject::ReboundFlyTo(float, float, int32_t) { return 0.0f; }
bool InstanceZoneObject::jumpTo(float, float, int32_t, bool) { return false; }
bool InstanceZoneObject::jumpToTarget(float, float, float, int32_t, bool) { return false; }
// The empty braces give a result whose fields hold their defaults; the other block moves answer
// the same way.
MoveBlockResult InstanceZoneObject::moveBlockTo(float, float, int32_t) { return {}; }
void InstanceZoneObject::moveTo(float, float, int32_t) {}
MoveBlockResult InstanceZoneObject::moveBlockTo(float, float, float, int32_t) { return {}; }
MoveBlockResult InstanceZoneObject::moveBlockTo(float, float, float, int32_t, float) { return {}; }
MoveBlockResult InstanceZoneObject::MoveBlockToTargetFace(InstanceZoneObject&, float, int32_t) {
  return {};
}
MoveBlockResult InstanceZoneObject::MoveBlockToTarget(InstanceZoneObject&, float, int32_t, float) {
  return {};
}
MoveBlockResult InstanceZoneObject::moveBlock(float, float) { return {}; }
// The enumerator is named because empty braces would yield whichever one has the value zero.
MoveImpactResult InstanceZoneObject::moveImpactTo(float, float, float, int32_t) {
  return MoveImpactResult::MOVE_SMOOTH;
}
MoveImpactResult InstanceZoneObject::moveImpact(float, float, int32_t) {
  return MoveImpactResult::MOVE_SMOOTH;
}
MoveImpactResult InstanceZoneObject::moveImpactDistance(float, float) {
  return MoveImpactResult::MOVE_SMOOTH;
}
MoveImpactResult InstanceZoneObject::moveImpactInner(float, float, uint32_t) {
  return MoveImpactResult::MOVE_SMOOTH;
}
bool InstanceZoneObject::moveLinearMap(float, float) { return false; }
MoveBlockResult InstanceZoneObject::moveLinear(float, float, bool, bool) { return {}; }
bool InstanceZoneObject::moveBlink(const BlinkMove&, const CommonLang::Vector::Vector2*,
                                   InstanceZoneObject*) {
  return false;
}
bool InstanceZoneObject::ElasticOtherObjects() { return false; }
bool InstanceZoneObject::ElasticOtherObject(InstanceZoneObject&) { return false; }

}  // namespace CommonAI::Zone::Instance
