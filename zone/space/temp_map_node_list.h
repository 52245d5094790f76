#pragma once

// TempMapNodeList: the open or closed list of RTSAstar, an intrusive doubly
// linked list of TempMapNodes in insertion order. A node is in at most one
// list at a time and knows which (constant-time membership). The list does
// not own its nodes.
//
// OpenList keeps, beside the links, a min-heap keyed by (F at the time the
// node was added, insertion sequence), so getMinF makes the same choice as
// a scan of the list in logarithmic time. A listed node's F must not change
// while it is in the open list (RTSAstar scores a node before adding it and
// never re-scores it).

#include <cstdint>

#include "base/containers/min_heap.h"
#include "base/lang/object.h"
#include "zone/space/temp_map_node.h"

namespace CommonAI::Zone::Helper {

class TempMapNodeList : public CommonLang::Object {
 public:
  class OpenList;
  class CloseList;

  TempMapNodeList() = default;
  TempMapNodeList(const TempMapNodeList&) = delete;
  TempMapNodeList& operator=(const TempMapNodeList&) = delete;

  TempMapNode* head() const { return mHead; }
  TempMapNode* last() const { return mLast; }

  bool isEmpty() const { return mHead == nullptr; }
  // Returns true iff `node` is in this list.
  bool contains(const TempMapNode& node) const { return node.m_curList == this; }

  // Returns the node with the smallest F, the one nearer the head on equal
  // values; none when no F is below the largest finite float (NaN never is).
  virtual TempMapNode* getMinF();
  // Appends `node` at the end. Throws when the node is in any list.
  virtual void add(TempMapNode& node);
  // Unlinks `node`. Throws when the node is not in this list.
  virtual void remove(TempMapNode& node);
  // Takes every node out of the list.
  virtual void clear();

 private:
  TempMapNode* mHead = nullptr;
  TempMapNode* mLast = nullptr;
};

class TempMapNodeList::OpenList final : public TempMapNodeList {
 public:
  TempMapNode* getMinF() override;
  void add(TempMapNode& node) override;
  void remove(TempMapNode& node) override;
  void clear() override;

 private:
  struct Entry {
    float f = 0;
    uint64_t seq = 0;
    TempMapNode* node = nullptr;
  };
  // Smaller F first (-0 equals 0), NaN after every number, then the earlier
  // insertion.
  struct EntryOrder {
    int Compare(const Entry& a, const Entry& b) const;
  };
  struct EntryEquality {
    bool Equals(const Entry& a, const Entry& b) const { return a.node == b.node; }
  };

  CommonLang::MinHeap<Entry, EntryOrder, EntryEquality> mHeap;
  uint64_t mSeq = 0;
};
class TempMapNodeList::CloseList final : public TempMapNodeList {};

}  // namespace CommonAI::Zone::Helper
