/*
 * Keeps search nodes in an intrusive linked list whose m_curList pointer guards adding and
 * removing: the first needs it null, the second needs it to be this list. The open list repeats
 * each change in a min-heap, links first, so a throw leaves the heap untouched and getMinF can
 * read its front instead of scanning.
 */
#include "zone/space/temp_map_node_list.h"

#include <cmath>
#include <limits>

#include "base/lang/exceptions.h"

namespace CommonAI::Zone::Helper {

TempMapNode* TempMapNodeList::getMinF() {
  TempMapNode* min = nullptr;
  float minF = std::numeric_limits<float>::max();
  for (TempMapNode* n = mHead; n != nullptr; n = n->m_next) {
    if (n->s_f < minF) {  // strictly smaller: the earlier of equals wins
      minF = n->s_f;
      min = n;
    }
  }
  return min;
}

void TempMapNodeList::add(TempMapNode& node) {
  if (node.m_curList != nullptr) throw CommonLang::Exception("Node is already in a List !");
  node.m_prev = mLast;
  node.m_next = nullptr;
  if (mLast != nullptr) {
    mLast->m_next = &node;
  } else {
    mHead = &node;
  }
  mLast = &node;
  node.m_curList = this;
}

void TempMapNodeList::remove(TempMapNode& node) {
  if (node.m_curList != this) throw CommonLang::Exception("Node is not contains in this list !");
  if (node.m_prev != nullptr) {
    node.m_prev->m_next = node.m_next;
  } else {
    mHead = node.m_next;
  }
  if (node.m_next != nullptr) {
    node.m_next->m_prev = node.m_prev;
  } else {
    mLast = node.m_prev;
  }
  node.m_prev = nullptr;
  node.m_next = nullptr;
  node.m_curList = nullptr;
}

void TempMapNodeList::clear() {
  TempMapNode* n = mHead;
  while (n != nullptr) {
    // The successor is saved first because unlinking the node erases the way to reach it.
    TempMapNode* next = n->m_next;
    n->m_curList = nullptr;
    n->m_next = nullptr;
    n->m_prev = nullptr;
    n = next;
  }
  mHead = nullptr;
  mLast = nullptr;
}

int TempMapNodeList::OpenList::EntryOrder::Compare(const Entry& a, const Entry& b) const {
  const bool an = std::isnan(a.f);
  const bool bn = std::isnan(b.f);
  // NaN is settled before the comparisons: both < tests are false for it, so it would tie with
  // every number and break the heap's order.
  if (an != bn) return an ? 1 : -1;
  if (!an) {
    if (a.f < b.f) return -1;
    if (b.f < a.f) return 1;
  }
  // For equal F with sequences 0 and 1 this gives 0 - 1 = -1, so the earlier entry comes first.
  return (b.seq < a.seq) - (a.seq < b.seq);
}

TempMapNode* TempMapNodeList::OpenList::getMinF() {
  if (mHeap.Count() == 0) return nullptr;
  const Entry& top = mHeap.Items().front();
  // The scan starts from the largest finite float: nothing at or above it
  // (nor NaN) is ever chosen.
  return top.f < std::numeric_limits<float>::max() ? top.node : nullptr;
}

void TempMapNodeList::OpenList::add(TempMapNode& node) {
  TempMapNodeList::add(node);
  mHeap.Add(Entry{node.F(), mSeq++, &node});
}

void TempMapNodeList::OpenList::remove(TempMapNode& node) {
  TempMapNodeList::remove(node);
  // EntryEquality looks only at the node, so F and sequence need no real values here.
  mHeap.Remove(Entry{0, 0, &node});
}

void TempMapNodeList::OpenList::clear() {
  TempMapNodeList::clear();
  mHeap.Clear();
  mSeq = 0;
}

}  // namespace CommonAI::Zone::Helper
