/*
 * Picks where a patrol goes next and finds where a chain of way points ends, using only the links
 * already added to each point.
 */
#include "zone/instance/zone_way_point.h"

#include <set>

#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {

ZoneWayPoint::ZoneWayPoint(InstanceZone& zone, const ZoneEditor::PointData& data)
    : InstanceFlag(zone, data) {}

ZoneWayPoint* ZoneWayPoint::GetRandomNext(const ZoneWayPoint* prev) const {
  const int32_t count = static_cast<int32_t>(mNexts.size());
  if (count == 0) return nullptr;
  // A lone successor is returned even when it is prev, so a patrol at a dead end can turn back.
  if (count == 1) return mNexts[0];
  const int32_t start = Parent().RandomN()->Next(0, count);
  // With three successors and start 2 the slots are tried as 2, 0, 1, so each is looked at once.
  for (int32_t i = 0; i < count; ++i) {
    ZoneWayPoint* p = mNexts[static_cast<size_t>((start + i) % count)];
    if (p != prev) return p;
  }
  return mNexts[static_cast<size_t>(start)];
}

ZoneWayPoint* ZoneWayPoint::GetTail() {
  // Bounded: a looping chain would otherwise be followed forever. The set
  // only answers membership, so its order never shows.
  std::set<const ZoneWayPoint*> visited{this};
  ZoneWayPoint* tail = this;
  while (ZoneWayPoint* next = tail->GetNext()) {
    if (!visited.insert(next).second) break;
    tail = next;
  }
  return tail;
}

CommonLang::TVector2 ZoneWayPoint::getRandomPos(CommonLang::Random&) { return {X(), Y()}; }

}  // namespace CommonAI::Zone::Instance
