#pragma once

// WayPoint: one point of a path, doubly linked. A point owns the rest of
// the chain through `next`; `prev` is a plain back link, cleared when the
// point behind it lets go. Chains may be relinked into loops (shared way
// points are reused across searches), so every walk along `next` stops at
// the first point it has already seen; Dispose breaks such loops.
//
// Threading: none.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/space/map_node.h"

namespace CommonAI::Zone::Helper {

class WayPoint : public CommonLang::Object {
 public:
  explicit WayPoint(CommonLang::Ref<MapNode> node) : mNode(std::move(node)) {}
  WayPoint(const WayPoint&) = delete;
  WayPoint& operator=(const WayPoint&) = delete;
  // Releases a long chain point by point rather than by deep recursion.
  ~WayPoint() override;

  const CommonLang::Ref<CommonLang::Object>& Tag() const { return mTag; }
  void Tag(CommonLang::Ref<CommonLang::Object> value) { mTag = std::move(value); }
  const CommonLang::Ref<MapNode>& node() const { return mNode; }
  void node(CommonLang::Ref<MapNode> value) { mNode = std::move(value); }
  const CommonLang::Ref<WayPoint>& next() const { return mNext; }
  void next(CommonLang::Ref<WayPoint> value) { mNext = std::move(value); }
  WayPoint* prev() const { return mPrev; }
  void prev(WayPoint* value) { mPrev = value; }

  // Drops the node and both links.
  virtual void Dispose();
  // Returns a copy of this point (and, as the kind defines, of the rest).
  virtual CommonLang::Ref<WayPoint> Clone() = 0;

  // Returns the last point reached along `next`: this one when it has no
  // next; on a looping chain, the last point before the walk comes back.
  WayPoint* tail();
  // Returns the number of distinct points from this one to the end, this
  // one included.
  int32_t count();

  // Makes `n` the next point: the old next (which keeps its own next) loses
  // its back link, and `n`, when present, gets this point as its prev.
  void LinkNext(CommonLang::Ref<WayPoint> n);

 private:
  CommonLang::Ref<CommonLang::Object> mTag;
  CommonLang::Ref<MapNode> mNode;
  CommonLang::Ref<WayPoint> mNext;
  WayPoint* mPrev = nullptr;
};

}  // namespace CommonAI::Zone::Helper
