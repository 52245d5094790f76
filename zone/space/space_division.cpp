/*
 * Maps points to cells, keeps the linked list of nodes in each cell and records which cells
 * changed. SwapSpace moves a node through a cell's Remove and Add, which raise the events, while
 * destructors use Unlink, which raises none. Unlink also corrects the cursors of passes in
 * progress, and this is what lets visitors change the lists they walk. Near-change flags pile up
 * in the cells and in the grid until ClearSpaceNearChanges resets them.
 */
#include "zone/space/space_division.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"

namespace CommonAI::Zone::Helper {

namespace {

// Truncated cell index of a coordinate, widened so that range margins
// cannot overflow; out-of-range quotients saturate.
int64_t RangeIndex(float v, float size) noexcept {
  return CommonLang::SaturateCast<int32_t>(v / size);
}

int32_t ClampIndex(int64_t v, int32_t lo, int32_t hi) noexcept {
  return static_cast<int32_t>(std::max<int64_t>(lo, std::min<int64_t>(hi, v)));
}

int32_t CellCount(float total, float size, const char* totalName, const char* sizeName) {
  // The negated comparison refuses NaN too, since every ordered comparison with NaN is false.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    throw CommonLang::ArgumentOutOfRangeException(sizeName,
                                                  "The cell size must be a positive number.");
  }
  if (!(total >= 0.0f) || !std::isfinite(total)) {
    throw CommonLang::ArgumentOutOfRangeException(totalName,
                                                  "The total size must be a non-negative number.");
  }
  // Compared as doubles, so a huge quotient is refused before it has to fit an int32_t.
  if (static_cast<double>(total) / static_cast<double>(size) >
      static_cast<double>(SpaceDivision::kMaxCells)) {
    throw CommonLang::ArgumentOutOfRangeException(totalName,
                                                  "The grid would have more than 1048576 cells.");
  }
  return CommonLang::CMath::roundMod(total, size);
}

}  // namespace

// ---- ObjectCellNode ----

bool SpaceDivision::ObjectCellNode::Iterator::MoveNext() noexcept {
  // The first call steps onto mBegin without following a link. Past the end index stays null, so
  // further calls keep returning false.
  if (!mStart) {
    mStart = true;
    index = mBegin;
  } else if (index != nullptr) {
    index = index->next;
  }
  return index != nullptr;
}

SpaceDivision::ObjectCellNode::~ObjectCellNode() {
  // Going through the cell keeps its head, tail, count and cursors right; without a cell there are
  // just the neighbours' links to undo.
  if (cell != nullptr) {
    cell->Unlink(this);
  } else {
    Remove();
  }
}

void SpaceDivision::ObjectCellNode::Remove() noexcept {
  if (prev != nullptr) prev->next = next;
  if (next != nullptr) next->prev = prev;
  next = nullptr;
  prev = nullptr;
}

// Overwrites both links without repairing former neighbours, so it suits a node at the end of a
// list, as Add uses it on the tail.
void SpaceDivision::ObjectCellNode::AddNext(ObjectCellNode* n) noexcept {
  next = n;
  if (n != nullptr) n->prev = this;
}

bool SpaceDivision::ObjectCellNode::ForEach(const ObjectCellNodeAction& action) {
  // Outside a cell there are no cursors to guard a walk, so the action gets this node alone.
  if (cell == nullptr) {
    bool cancel = false;
    action(this, cancel);
    return cancel;
  }
  return cell->Pass(this, [&action](ObjectCellNode* n, bool& cancel) { action(n, cancel); });
}

// ---- SpaceCellNode ----

SpaceDivision::SpaceCellNode::~SpaceCellNode() {
  // Leaves the surviving nodes with a null cell, so their own destructors do not reach into this
  // freed one.
  DetachAll();
}

void SpaceDivision::SpaceCellNode::Add(ObjectCellNode* node, bool nearchange) {
  if (node->next != nullptr || node->prev != nullptr) {
    throw CommonLang::Exception("obj.mCurCellNode.Next != null || obj.mCurCellNode.Prev != null");
  }
  // A lone node still belongs to its cell's head and tail.
  if (node->cell != nullptr) throw CommonLang::Exception("obj.mCurCellNode.Cell != null");
  if (nearchange) mNearChanged = true;
  if (mTail == nullptr) {
    mHead = node;
  } else {
    mTail->AddNext(node);
  }
  mTail = node;
  node->cell = this;
  ++mCount;
  // Raised last, when list, count and node->cell agree, because a handler may move the node again.
  mOnObjectAdded.Invoke(this, node->obj);
}

void SpaceDivision::SpaceCellNode::Remove(ObjectCellNode* node, bool nearchange) {
  if (node == nullptr || node->cell != this) return;
  if (nearchange) mNearChanged = true;
  Unlink(node);
  // The node is already free here, so a handler can place it in another cell.
  mOnObjectRemoved.Invoke(this, node->obj);
}

void SpaceDivision::SpaceCellNode::Unlink(ObjectCellNode* node) noexcept {
  // Passes in progress must be corrected while the node's links are intact, and next before last,
  // because next is compared with the old last. With A, B, C in the list and A being visited, next
  // is B and last is C. Removing B moves next to C; removing C instead moves last back to B, so a
  // D appended afterwards is still left out.
  for (Cursor* c = mCursors; c != nullptr; c = c->outer) {
    if (c->next == node) c->next = node == c->last ? nullptr : node->next;
    if (c->last == node) c->last = node->prev;
  }
  --mCount;
  if (mHead == node) mHead = node->next;
  if (mTail == node) mTail = node->prev;
  node->Remove();
  node->cell = nullptr;
}

void SpaceDivision::SpaceCellNode::DetachAll() noexcept {
  while (mHead != nullptr) Unlink(mHead);
}

void SpaceDivision::SpaceCellNode::AsNodeList(std::vector<ObjectCellNode*>& list) const {
  for (ObjectCellNode* n = mHead; n != nullptr; n = n->next) list.push_back(n);
}

void SpaceDivision::SpaceCellNode::Dispose() {
  while (mHead != nullptr) Remove(mHead, false);
  // A near visit in progress checks the size again at each step, so emptying the list ends it.
  nears.clear();
}

// ---- SpaceDivision ----

SpaceDivision::SpaceDivision(float total_w, float total_h, float cellSizeW, float cellSizeH)
    : mSpaceCellW(cellSizeW), mSpaceCellH(cellSizeH) {
  const int32_t xs = CellCount(total_w, cellSizeW, "total_w", "cellSizeW");
  const int32_t ys = CellCount(total_h, cellSizeH, "total_h", "cellSizeH");
  // Each axis can pass alone while the product is too large: 2048 by 1024 gives 2097152 cells.
  if (int64_t{xs} * ys > kMaxCells) {
    throw CommonLang::ArgumentOutOfRangeException("total_w",
                                                  "The grid would have more than 1048576 cells.");
  }
  mSpaceXCount = xs;
  mSpaceYCount = ys;
  SpaceMatrix.reserve(static_cast<size_t>(xs) * static_cast<size_t>(ys));
  // This order must match the index that Cell computes: in a grid of 3 by 4, cell (2, 1) is
  // element 2 * 4 + 1 = 9.
  for (int32_t cx = 0; cx < xs; ++cx) {
    for (int32_t cy = 0; cy < ys; ++cy)
      SpaceMatrix.push_back(std::make_unique<SpaceCellNode>(cx, cy));
  }
  static constexpr int32_t kNearX[] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int32_t kNearY[] = {-1, -1, -1, 0, 0, 1, 1, 1};
  // Needs a second loop because neighbours can be looked up once all cells exist. In a grid of at
  // least 2 by 2, cell (0, 0) gets (1, 0), (0, 1) and (1, 1), in that order.
  for (auto& cell : SpaceMatrix) {
    for (int i = 0; i < 8; ++i) {
      if (SpaceCellNode* n = GetSpaceCell(cell->six + kNearX[i], cell->siy + kNearY[i]))
        cell->nears.push_back(n);
    }
  }
}

SpaceDivision::SpaceCellNode* SpaceDivision::GetSpaceCell(int32_t cx, int32_t cy) const noexcept {
  if (cx < 0 || cy < 0 || cx >= mSpaceXCount || cy >= mSpaceYCount) return nullptr;
  return &Cell(cx, cy);
}

SpaceDivision::SpaceCellNode* SpaceDivision::GetSpaceCellNode(float x, float y) const noexcept {
  if (std::isnan(x) || std::isnan(y)) return nullptr;  // would truncate to cell 0
  int32_t cx, cy;
  ToSpaceBlock(x, y, cx, cy);
  return GetSpaceCell(cx, cy);
}

void SpaceDivision::ToSpaceBlock(float x, float y, int32_t& cx, int32_t& cy) const noexcept {
  cx = CommonLang::TruncToS32(x / mSpaceCellW);
  cy = CommonLang::TruncToS32(y / mSpaceCellH);
}

void SpaceDivision::ToSpaceBlock(float x, float y, float r, int32_t& cx1, int32_t& cy1,
                                 int32_t& cx2, int32_t& cy2) const noexcept {
  ToSpaceBlock(x - r, y - r, x + r, y + r, cx1, cy1, cx2, cy2);
}

void SpaceDivision::ToSpaceBlock(float x1, float y1, float x2, float y2, int32_t& cx1, int32_t& cy1,
                                 int32_t& cx2, int32_t& cy2) const noexcept {
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) {
    cx1 = cy1 = 0;
    cx2 = cy2 = -1;  // an empty range
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int32_t maxX = std::max(mSpaceXCount - 1, -1);
  const int32_t maxY = std::max(mSpaceYCount - 1, -1);
  // The low end is clamped from below and the high end from above, so a rectangle beside the grid
  // gives an empty range. With cells of 10 and 8 columns, x from 25 to 47 gives 1 to 5, and x from
  // 200 to 210 gives 19 to 7, which no loop enters.
  cx1 = ClampIndex(RangeIndex(x1, mSpaceCellW) - 1, 0, INT32_MAX);
  cy1 = ClampIndex(RangeIndex(y1, mSpaceCellH) - 1, 0, INT32_MAX);
  cx2 = ClampIndex(RangeIndex(x2, mSpaceCellW) + 1, INT32_MIN, maxX);
  cy2 = ClampIndex(RangeIndex(y2, mSpaceCellH) + 1, INT32_MIN, maxY);
}

std::vector<SpaceDivision::SpaceCellNode*> SpaceDivision::ListSpaceCellNodes() const {
  std::vector<SpaceCellNode*> list;
  list.reserve(SpaceMatrix.size());
  for (const auto& cell : SpaceMatrix) list.push_back(cell.get());
  return list;
}

bool SpaceDivision::SwapSpace(ObjectCellNode* node, float x, float y, bool nearchange) {
  if (nearchange) mNearChanged = true;
  SpaceCellNode* target = GetSpaceCellNode(x, y);
  SpaceCellNode* current = node->cell;
  // A move within one cell leaves the cell flags alone, although the grid flag may be set above;
  // NearChange(node) flags a cell without a move.
  if (target == current) return false;
  if (current != nullptr) current->Remove(node, nearchange);
  // A removal handler may have placed the node already.
  if (target != nullptr && node->cell == nullptr) target->Add(node, nearchange);
  return true;
}

void SpaceDivision::ClearSpace(ObjectCellNode* node) {
  if (node->cell != nullptr) node->cell->Remove(node, true);
  mNearChanged = true;
}

void SpaceDivision::NearChange(ObjectCellNode* node) noexcept {
  if (node->cell != nullptr) node->cell->NearChange();
  mNearChanged = true;
}

void SpaceDivision::ClearSpaceNearChanges() noexcept {
  mNearChanged = false;
  for (auto& cell : SpaceMatrix) cell->mNearChanged = false;
}

bool SpaceDivision::IsNearChanged(float x, float y) const noexcept {
  // The grid flag gates these queries, so a flag set directly on a cell shows up here only while
  // the grid flag is set as well.
  if (!mNearChanged) return false;
  const SpaceCellNode* cell = GetSpaceCellNode(x, y);
  if (cell == nullptr) return false;
  if (cell->mNearChanged) return true;
  for (size_t i = cell->nears.size(); i-- > 0;) {
    if (cell->nears[i]->mNearChanged) return true;
  }
  return false;
}

bool SpaceDivision::IsNearChanged(float x, float y, float r) const noexcept {
  if (!mNearChanged) return false;
  // A radius below both cell sizes cannot reach past the adjacent cells: with cells of 10 and r =
  // 9, x = 25 spans 16 to 34, columns 1 to 3.
  if (r < mSpaceCellW && r < mSpaceCellH) return IsNearChanged(x, y);
  int32_t cx1, cy1, cx2, cy2;
  ToSpaceBlock(x, y, r, cx1, cy1, cx2, cy2);
  return AnyFlagged(cx1, cy1, cx2, cy2);
}

bool SpaceDivision::IsNearChanged(float x1, float y1, float x2, float y2) const noexcept {
  if (!mNearChanged) return false;
  int32_t cx1, cy1, cx2, cy2;
  ToSpaceBlock(x1, y1, x2, y2, cx1, cy1, cx2, cy2);
  return AnyFlagged(cx1, cy1, cx2, cy2);
}

// Cell checks no bounds, so the range must be clamped by ToSpaceBlock first; an empty one returns
// false.
bool SpaceDivision::AnyFlagged(int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2) const noexcept {
  for (int32_t cx = cx1; cx <= cx2; ++cx) {
    for (int32_t cy = cy1; cy <= cy2; ++cy) {
      if (Cell(cx, cy).mNearChanged) return true;
    }
  }
  return false;
}

int32_t SpaceDivision::GetNearObjectsCapacity(float x, float y) const noexcept {
  const SpaceCellNode* cell = GetSpaceCellNode(x, y);
  if (cell == nullptr) return 10;
  // Counts nodes of every kind, so a visit for one kind may find fewer. A cell of 4 with
  // neighbours holding 9 gives 13; a sum of 6 gives 10.
  int32_t count = cell->mCount;
  for (const SpaceCellNode* n : cell->nears) count += n->mCount;
  return std::max(count, 10);
}

// The cells stay allocated and can still be looked up, but their neighbour lists are now empty, so
// a near visit by point covers one cell.
void SpaceDivision::Dispose() {
  for (auto& cell : SpaceMatrix) cell->Dispose();
}

}  // namespace CommonAI::Zone::Helper
