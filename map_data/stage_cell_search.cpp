#include <algorithm>

#include "map_data/stage_cell_search_internal.h"

void StageCellSearch::Begin(int32_t cells) {
  const auto n = static_cast<size_t>(std::max(cells, 0));
  if (mSlots.size() < n) {
    mSlots.resize(n);
    mSlotNodes.resize(n, nullptr);
  }
  if (++mStamp == 0) {  // stamps wrapped: old marks could pass for new ones
    for (Slot& s : mSlots) s.stamp = 0;
    mStamp = 1;
  }
  mHeap.clear();
  mUsed = 0;
}

void StageCellSearch::Clear() noexcept {
  mHeap.clear();
  mUsed = 0;
  ++mStamp;
  if (mStamp == 0) {
    for (Slot& s : mSlots) s.stamp = 0;
    mStamp = 1;
  }
}

StageMapPoint* StageCellSearch::AddOpen(int32_t index, int32_t g, int32_t d, StageMapPoint* father) {
  if (mUsed == mNodes.size()) mNodes.emplace_back();
  StageMapPoint* node = &mNodes[mUsed++];
  node->index = index;
  node->G = g;
  node->D = d;
  node->father = father;
  mSlots[static_cast<size_t>(index)].stamp = mStamp;
  mSlotNodes[static_cast<size_t>(index)] = node;
  HeapAdd(node);
  return node;
}

StageMapPoint* StageCellSearch::PopAndClose() {
  if (mHeap.empty()) return nullptr;
  StageMapPoint* top = mHeap[0].node;
  HeapRemoveAt(0);
  mSlots[static_cast<size_t>(top->index)].heapPos = -1;
  return top;
}

void StageCellSearch::Relax(StageMapPoint* node, StageMapPoint* father, int32_t g) {
  node->father = father;
  node->G = g;
  HeapRemoveAt(static_cast<size_t>(mSlots[static_cast<size_t>(node->index)].heapPos));
  HeapAdd(node);
}

void StageCellSearch::HeapAdd(StageMapPoint* node) {
  mHeap.push_back({});
  Place(mHeap.size() - 1, {node->G, node->index, node});
  HeapifyUp(mHeap.size() - 1);
}

void StageCellSearch::HeapRemoveAt(size_t pos) {
  const size_t last = mHeap.size() - 1;
  if (pos == last) {
    mHeap.pop_back();
    return;
  }
  Place(pos, mHeap[last]);
  mHeap.pop_back();
  if (pos > 0 && Less(pos, (pos - 1) / 2)) {
    HeapifyUp(pos);
  } else {
    HeapifyDown(pos);
  }
}

void StageCellSearch::HeapifyUp(size_t i) noexcept {
  while (i > 0) {
    const size_t p = (i - 1) / 2;
    if (!Less(i, p)) return;  // an equal parent stays above
    Swap(i, p);
    i = p;
  }
}

void StageCellSearch::HeapifyDown(size_t i) noexcept {
  const size_t n = mHeap.size();
  for (;;) {
    size_t s = i;
    const size_t l = 2 * i + 1;
    const size_t r = 2 * i + 2;
    if (l < n && Less(l, i)) s = l;
    if (r < n && Less(r, s)) s = r;
    if (s == i) return;
    Swap(i, s);
    i = s;
  }
}

void StageCellSearch::CollectRoute(const StageMapPoint* last, std::vector<int32_t>& out) {
  out.clear();
  for (const StageMapPoint* n = last; n != nullptr; n = n->father) out.push_back(n->index);
  std::reverse(out.begin(), out.end());
}
