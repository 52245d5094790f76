#include <algorithm>

#include "map_data/stage_cell_search_internal.h"

void StageCellSearch::Begin(int32_t cells) {
  const auto n = static_cast<size_t>(std::max(cells, 0));
  if (mMarks.size() < n) {
    mMarks.resize(n, 0);
    mHeapPos.resize(n, -1);
    mSlotNodes.resize(n, nullptr);
  }
  NextTag();
  mHeap.Clear();
  mUsed = 0;
}

void StageCellSearch::Start(const MapBasicData& basic, int32_t start) {
  Begin(basic.TotalCells());
  // A start off the grid has no neighbours: the search runs dry at once.
  if (basic.IsInMap(start)) AddOpen(start, basic.Col(start), 0, 0, nullptr);
}

void StageCellSearch::Clear() noexcept {
  mHeap.Clear();
  mUsed = 0;
  NextTag();
}

void StageCellSearch::NextTag() noexcept {
  if (++mTag > 127) {  // tags wrapped: old marks could pass for new ones
    std::fill(mMarks.begin(), mMarks.end(), uint8_t{0});
    mTag = 1;
  }
}

void StageCellSearch::AddNodeBlock() { mNodeBlocks.push_back(std::make_unique<StageMapPoint[]>(kNodeBlock)); }

void StageCellSearch::Relax(StageMapPoint* node, StageMapPoint* father, int32_t g) {
  node->father = father;
  node->G = g;
  mHeap.Readd(static_cast<size_t>(mHeapPos[static_cast<size_t>(node->index)]), g);
}

void StageCellSearch::CollectRoute(const StageMapPoint* last, std::vector<int32_t>& out) {
  out.clear();
  for (const StageMapPoint* n = last; n != nullptr; n = n->father) out.push_back(n->index);
  std::reverse(out.begin(), out.end());
}
