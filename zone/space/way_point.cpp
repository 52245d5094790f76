#include "zone/space/way_point.h"

namespace CommonAI::Zone::Helper {

namespace {

struct ChainWalk {
  int32_t count;
  WayPoint* tail;
};

// Walks `first` along `next` without repeating a point and without memory:
// Brent's cycle search gives the loop length, a second pass the loop start,
// and the distinct points are those before the first repeat.
ChainWalk WalkChain(WayPoint* first) {
  int32_t power = 1;
  int32_t lambda = 1;
  WayPoint* tortoise = first;
  WayPoint* hare = first->next().get();
  while (hare != nullptr && hare != tortoise) {
    if (power == lambda) {
      tortoise = hare;
      power *= 2;
      lambda = 0;
    }
    hare = hare->next().get();
    ++lambda;
  }
  int32_t distinct = 0;
  if (hare == nullptr) {  // no loop: count to the end
    WayPoint* p = first;
    WayPoint* last = first;
    for (; p != nullptr; p = p->next().get()) {
      last = p;
      ++distinct;
    }
    return {distinct, last};
  }
  tortoise = first;
  hare = first;
  for (int32_t i = 0; i < lambda; ++i) hare = hare->next().get();
  int32_t mu = 0;
  while (tortoise != hare) {
    tortoise = tortoise->next().get();
    hare = hare->next().get();
    ++mu;
  }
  distinct = mu + lambda;
  WayPoint* last = first;
  for (int32_t i = 1; i < distinct; ++i) last = last->next().get();
  return {distinct, last};
}

}  // namespace

WayPoint::~WayPoint() {
  CommonLang::Ref<WayPoint> n = std::move(mNext);
  if (n && n->mPrev == this) n->mPrev = nullptr;
  // Only a point no one else holds is released here; its own next is taken
  // first, so its destructor has nothing left to recurse into.
  while (n && n.use_count() == 1) {
    CommonLang::Ref<WayPoint> rest = std::move(n->mNext);
    if (rest && rest->mPrev == n.get()) rest->mPrev = nullptr;
    n = std::move(rest);
  }
}

void WayPoint::Dispose() {
  mNode = nullptr;
  mNext = nullptr;
  mPrev = nullptr;
}

WayPoint* WayPoint::tail() { return WalkChain(this).tail; }

int32_t WayPoint::count() { return WalkChain(this).count; }

void WayPoint::LinkNext(CommonLang::Ref<WayPoint> n) {
  if (mNext) mNext->mPrev = nullptr;
  if (n) n->mPrev = this;
  mNext = std::move(n);
}

}  // namespace CommonAI::Zone::Helper
