#pragma once

// ZoneWayPoint: a node of the scene's patrol paths. Its successors are
// linked by whoever builds the scene (by the record's NextNames); patrol
// chains commonly loop back on themselves.
//
// Threading: none; a way point belongs to the thread that steps its zone.
// Ownership: successors are the zone's flags; the links are raw pointers.

#include <vector>

#include "zone/editor/point_data.h"
#include "zone/instance/instance_flag.h"

namespace CommonAI::Zone::Instance {

class ZoneWayPoint : public InstanceFlag {
 public:
  ZoneWayPoint(InstanceZone& zone, const ZoneEditor::PointData& data);
  ~ZoneWayPoint() override = default;

  float RadiusSize() const override { return 1.0f; }
  float Direction() const override { return 0.0f; }

  void AddNext(ZoneWayPoint& next) { mNexts.push_back(&next); }
  const std::vector<ZoneWayPoint*>& Nexts() const noexcept { return mNexts; }
  // The first successor, or null.
  ZoneWayPoint* GetNext() const noexcept { return mNexts.empty() ? nullptr : mNexts.front(); }
  // A successor other than `prev`, scanned cyclically from a start drawn
  // from the zone's generator (drawn only with two successors or more);
  // the one at the start when every successor is `prev`.
  ZoneWayPoint* GetRandomNext(const ZoneWayPoint* prev) const;
  // The end of the chain of first successors from this point. A chain
  // that loops back ends at its last point not seen before.
  ZoneWayPoint* GetTail();

  // The point's position.
  CommonLang::TVector2 getRandomPos(CommonLang::Random& random) override;

 private:
  std::vector<ZoneWayPoint*> mNexts;
};

}  // namespace CommonAI::Zone::Instance
