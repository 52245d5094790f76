#pragma once

// SpaceDivision: a uniform grid of rectangular cells over the rectangle
// from (0, 0) to (total_w, total_h). Each cell keeps an intrusive, doubly
// linked list of object nodes in insertion order, its neighbour cells and a
// near-changed flag; the grid keeps one global near-changed flag.
//
// Ownership: the grid owns its cells; a tracked object owns its
// ObjectCellNode and the node only points back at it. Either side may go
// first: a node detaches itself from its cell when destroyed, and a cell
// detaches its remaining nodes when destroyed (neither raises events).
//
// Visits (the ForEach family) may change the lists they walk. The rule:
// one pass over a cell visits the nodes that were in it when the pass
// began and are still in it, each once, in list order; a node that leaves
// the cell before its turn is skipped, and nodes appended during the pass
// are left to the next pass. A visit never follows a node out of the cell
// it walks. An object moved into a cell that the same visit reaches later
// is visited again there. Passes may nest. ObjectCellNode::Iterator is not
// guarded: do not change the list while stepping one.
//
// Cell indexes of a point are its coordinates divided by the cell size and
// truncated toward zero, so coordinates in (-cell size, 0) fall in cell 0.
// A coordinate that is not a number lies in no cell.
//
// Threading: none; the grid belongs to the thread that steps its zone.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/handler_list.h"

namespace CommonAI::Zone::Helper {

class SpaceDivision {
 public:
  class SpaceCellNode;
  class ObjectCellNode;

  // The visitor of the object visits; setting `cancel` stops the visit.
  template <class T>
  using ObjectForEachAction = std::function<void(T* obj, bool& cancel)>;
  using ObjectCellNodeAction = std::function<void(ObjectCellNode* node, bool& cancel)>;
  using ObjectHandler = std::function<void(SpaceCellNode* cell, CommonLang::Object* obj)>;

  // Most cells a grid may have; larger grids are refused.
  static constexpr int64_t kMaxCells = int64_t{1} << 20;

  // The tracking handle of one object; owned by the object.
  class ObjectCellNode {
   public:
    // Walks a node list from `begin` along the next links.
    class Iterator {
     public:
      explicit Iterator(ObjectCellNode* begin) noexcept : mBegin(begin) {}
      // Moves to the first node, later to the current node's next; returns
      // whether there is a current node.
      bool MoveNext() noexcept;
      // Returns the current node's object (null without a node).
      CommonLang::Object* Current() const noexcept {
        return index != nullptr ? index->obj : nullptr;
      }
      void Reset() noexcept {
        mStart = false;
        index = nullptr;
      }
      void Dispose() noexcept {}

     private:
      ObjectCellNode* mBegin;
      bool mStart = false;
      ObjectCellNode* index = nullptr;
    };

    explicit ObjectCellNode(CommonLang::Object* object) noexcept : obj(object) {}
    ObjectCellNode(const ObjectCellNode&) = delete;
    ObjectCellNode& operator=(const ObjectCellNode&) = delete;
    ~ObjectCellNode();

    CommonLang::Object* Object() const noexcept { return obj; }
    SpaceCellNode* Cell() const noexcept { return cell; }
    ObjectCellNode* Next() const noexcept { return next; }
    ObjectCellNode* Prev() const noexcept { return prev; }
    bool PosDirty() const noexcept { return mPosDirty; }
    void MarkPosDirty(bool dirty) noexcept { mPosDirty = dirty; }

    // Links the neighbours to each other and clears this node's links.
    // Leaves the cell's head, tail and count alone (SpaceCellNode::Remove
    // keeps those).
    void Remove() noexcept;
    // Makes `n` this node's next and this node `n`'s previous.
    void AddNext(ObjectCellNode* n) noexcept;

    // Visits the objects of kind T from this node to the end of its list;
    // returns whether the action cancelled.
    template <class T>
    bool ForEach(const ObjectForEachAction<T>& action);
    // Visits every node from this one to the end of its list; returns
    // whether the action cancelled.
    bool ForEach(const ObjectCellNodeAction& action);

   private:
    friend class SpaceCellNode;
    friend class SpaceDivision;

    CommonLang::Object* obj;
    SpaceCellNode* cell = nullptr;
    ObjectCellNode* next = nullptr;
    ObjectCellNode* prev = nullptr;
    bool mPosDirty = false;
  };

  // One cell of the grid.
  class SpaceCellNode {
   public:
    SpaceCellNode(int32_t cx, int32_t cy) noexcept : six(cx), siy(cy) {}
    SpaceCellNode(const SpaceCellNode&) = delete;
    SpaceCellNode& operator=(const SpaceCellNode&) = delete;
    ~SpaceCellNode();

    int32_t BX() const noexcept { return six; }
    int32_t BY() const noexcept { return siy; }
    // The existing neighbours: (-1,-1), (0,-1), (1,-1), (-1,0), (1,0),
    // (-1,1), (0,1), (1,1) as (dcx, dcy), those outside the grid left out.
    const std::vector<SpaceCellNode*>& Nears() const noexcept { return nears; }
    ObjectCellNode* Head() const noexcept { return mHead; }
    ObjectCellNode* Tail() const noexcept { return mTail; }
    int32_t Count() const noexcept { return mCount; }
    bool IsNearChanged() const noexcept { return mNearChanged; }
    void IsNearChanged(bool value) noexcept { mNearChanged = value; }
    void NearChange() noexcept { mNearChanged = true; }
    void ClearNearChange() noexcept { mNearChanged = false; }

    Instance::HandlerList<ObjectHandler>& OnObjectAdded() noexcept { return mOnObjectAdded; }
    Instance::HandlerList<ObjectHandler>& OnObjectRemoved() noexcept { return mOnObjectRemoved; }

    // Appends `node`; with `nearchange` flags the cell. Throws
    // CommonLang::Exception and changes nothing when the node is still
    // linked or still in a cell.
    void Add(ObjectCellNode* node, bool nearchange);
    // Takes `node` out; with `nearchange` flags the cell. Does nothing
    // when the node is not in this cell.
    void Remove(ObjectCellNode* node, bool nearchange);

    // Visits the cell's objects of kind T, head to tail; returns whether
    // the action cancelled (false for an empty cell).
    template <class T>
    bool ForEach(const ObjectForEachAction<T>& action) {
      return Pass(mHead,
                  [&action](ObjectCellNode* n, bool& cancel) { Offer<T>(n, action, cancel); });
    }
    // Returns the cell's objects of kind T in list order.
    template <class T>
    std::vector<T*> AsChildList() const {
      std::vector<T*> list;
      list.reserve(static_cast<size_t>(mCount));
      AsChildList<T>(list);
      return list;
    }
    // Appends the cell's objects of kind T to `list`.
    template <class T>
    void AsChildList(std::vector<T*>& list) const {
      for (ObjectCellNode* n = mHead; n != nullptr; n = n->next) {
        if (T* t = KindOf<T>(n->obj)) list.push_back(t);
      }
    }
    // Appends the cell's nodes to `list`.
    void AsNodeList(std::vector<ObjectCellNode*>& list) const;

    // Removes every node (no near-change marking, each raising
    // OnObjectRemoved), then forgets the neighbours.
    void Dispose();

   private:
    friend class SpaceDivision;
    friend class ObjectCellNode;

    // A pass in progress over this cell; lives on the visiting stack.
    struct Cursor {
      ObjectCellNode* next;  // the node whose turn is next; null when done
      ObjectCellNode* last;  // the tail when the pass began
      Cursor* outer;
    };

    template <class T>
    static T* KindOf(CommonLang::Object* obj) {
      if constexpr (std::is_same_v<T, CommonLang::Object>) {
        return obj;
      } else {
        return dynamic_cast<T*>(obj);
      }
    }
    template <class T>
    static void Offer(ObjectCellNode* n, const ObjectForEachAction<T>& action, bool& cancel) {
      if (T* t = KindOf<T>(n->obj)) action(t, cancel);
    }

    // Walks the nodes from `begin` (in this cell) to the pass's last node
    // under the visit rule; returns whether `visit` cancelled.
    template <class Visit>
    bool Pass(ObjectCellNode* begin, Visit&& visit);
    // Unlinks `node` (in this cell) and keeps the passes consistent.
    void Unlink(ObjectCellNode* node) noexcept;
    void DetachAll() noexcept;

    int32_t six;
    int32_t siy;
    std::vector<SpaceCellNode*> nears;
    ObjectCellNode* mHead = nullptr;
    ObjectCellNode* mTail = nullptr;
    bool mNearChanged = false;
    int32_t mCount = 0;
    Instance::HandlerList<ObjectHandler> mOnObjectAdded;
    Instance::HandlerList<ObjectHandler> mOnObjectRemoved;
    Cursor* mCursors = nullptr;
  };

  // Throws CommonLang::ArgumentOutOfRangeException when a cell size is not
  // a positive number, a total is negative or not a number, or the grid
  // would have more than kMaxCells cells.
  SpaceDivision(float total_w, float total_h, float cellSizeW, float cellSizeH);
  SpaceDivision(const SpaceDivision&) = delete;
  SpaceDivision& operator=(const SpaceDivision&) = delete;
  ~SpaceDivision() = default;

  float SpaceCellW() const noexcept { return mSpaceCellW; }
  float SpaceCellH() const noexcept { return mSpaceCellH; }
  int32_t SpaceXCount() const noexcept { return mSpaceXCount; }
  int32_t SpaceYCount() const noexcept { return mSpaceYCount; }

  // Returns the cell (cx, cy); null outside the grid.
  SpaceCellNode* GetSpaceCell(int32_t cx, int32_t cy) const noexcept;
  SpaceCellNode* GetSpaceCellNodeByBlock(int32_t cx, int32_t cy) const noexcept {
    return GetSpaceCell(cx, cy);
  }
  // Returns the cell of the point (x, y); null outside the grid.
  SpaceCellNode* GetSpaceCellNode(float x, float y) const noexcept;
  // Stores the truncated cell indexes of (x, y), not clamped (NaN gives 0,
  // out-of-range values -2147483648).
  void ToSpaceBlock(float x, float y, int32_t& cx, int32_t& cy) const noexcept;
  // Stores the cell range around (x, y) with radius `r`, one cell of margin
  // on each side, clamped to the grid (empty when cx1 > cx2 or cy1 > cy2).
  void ToSpaceBlock(float x, float y, float r, int32_t& cx1, int32_t& cy1, int32_t& cx2,
                    int32_t& cy2) const noexcept;
  // Stores the cell range of the rectangle (corners in any order), one
  // cell of margin on each side, clamped to the grid.
  void ToSpaceBlock(float x1, float y1, float x2, float y2, int32_t& cx1, int32_t& cy1,
                    int32_t& cx2, int32_t& cy2) const noexcept;
  // Returns every cell, cx outer, cy inner.
  std::vector<SpaceCellNode*> ListSpaceCellNodes() const;

  // Moves `node` to the cell of (x, y); returns false when that is the
  // cell it is in (also when both are none). A point outside the grid
  // leaves the node in no cell.
  bool SwapSpace(ObjectCellNode* node, float x, float y, bool nearchange);
  // Takes `node` out of its cell with near-change marking.
  void ClearSpace(ObjectCellNode* node);

  void NearChange() noexcept { mNearChanged = true; }
  void NearChange(ObjectCellNode* node) noexcept;
  void ClearSpaceNearChanges() noexcept;
  bool IsNearChanged() const noexcept { return mNearChanged; }
  bool IsNearChanged(float x, float y) const noexcept;
  bool IsNearChanged(float x, float y, float r) const noexcept;
  bool IsNearChanged(float x1, float y1, float x2, float y2) const noexcept;

  // Visits the objects of kind T in the cell of (x, y), then in its
  // neighbours from the last to the first; returns whether the action
  // cancelled (false also when there is no cell).
  template <class T>
  bool ForEachNearObjects(float x, float y, const ObjectForEachAction<T>& action) {
    SpaceCellNode* cell = GetSpaceCellNode(x, y);
    if (cell == nullptr) return false;
    if (cell->ForEach<T>(action)) return true;
    for (size_t i = cell->nears.size(); i-- > 0;) {
      if (i >= cell->nears.size()) break;  // an action disposed the grid
      if (cell->nears[i]->ForEach<T>(action)) return true;
    }
    return false;
  }
  // As above for r below both cell sizes; otherwise visits the radius
  // range, cx outer, cy inner.
  template <class T>
  bool ForEachNearObjects(float x, float y, float r, const ObjectForEachAction<T>& action) {
    if (r < mSpaceCellW && r < mSpaceCellH) return ForEachNearObjects<T>(x, y, action);
    int32_t cx1, cy1, cx2, cy2;
    ToSpaceBlock(x, y, r, cx1, cy1, cx2, cy2);
    return ForEachRange<T>(cx1, cy1, cx2, cy2, action);
  }
  // Visits the rectangle range, cx outer, cy inner.
  template <class T>
  bool ForEachNearObjectsRect(float x1, float y1, float x2, float y2,
                              const ObjectForEachAction<T>& action) {
    int32_t cx1, cy1, cx2, cy2;
    ToSpaceBlock(x1, y1, x2, y2, cx1, cy1, cx2, cy2);
    return ForEachRange<T>(cx1, cy1, cx2, cy2, action);
  }
  // Returns the node count of the cell of (x, y) and its neighbours, at
  // least 10.
  int32_t GetNearObjectsCapacity(float x, float y) const noexcept;

  // Disposes every cell, cx outer, cy inner.
  void Dispose();

 private:
  template <class T>
  bool ForEachRange(int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2,
                    const ObjectForEachAction<T>& action) {
    for (int32_t cx = cx1; cx <= cx2; ++cx) {
      for (int32_t cy = cy1; cy <= cy2; ++cy) {
        if (Cell(cx, cy).ForEach<T>(action)) return true;
      }
    }
    return false;
  }
  bool AnyFlagged(int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2) const noexcept;
  SpaceCellNode& Cell(int32_t cx, int32_t cy) const noexcept {
    return *SpaceMatrix[static_cast<size_t>(cx) * static_cast<size_t>(mSpaceYCount) +
                        static_cast<size_t>(cy)];
  }

  float mSpaceCellW;
  float mSpaceCellH;
  int32_t mSpaceXCount = 0;
  int32_t mSpaceYCount = 0;
  std::vector<std::unique_ptr<SpaceCellNode>> SpaceMatrix;  // [cx * SpaceYCount + cy]
  bool mNearChanged = true;
};

template <class Visit>
bool SpaceDivision::SpaceCellNode::Pass(ObjectCellNode* begin, Visit&& visit) {
  if (begin == nullptr) return false;
  Cursor cursor{begin, mTail, mCursors};
  mCursors = &cursor;
  struct Pop {
    SpaceCellNode* cell;
    Cursor* outer;
    ~Pop() { cell->mCursors = outer; }
  } pop{this, cursor.outer};
  bool cancel = false;
  while (cursor.next != nullptr) {
    ObjectCellNode* n = cursor.next;
    cursor.next = n == cursor.last ? nullptr : n->next;
    visit(n, cancel);
    if (cancel) return true;
  }
  return false;
}

template <class T>
bool SpaceDivision::ObjectCellNode::ForEach(const ObjectForEachAction<T>& action) {
  if (cell == nullptr) {
    bool cancel = false;
    SpaceCellNode::Offer<T>(this, action, cancel);
    return cancel;
  }
  return cell->Pass(this, [&action](ObjectCellNode* n, bool& cancel) {
    SpaceCellNode::Offer<T>(n, action, cancel);
  });
}

}  // namespace CommonAI::Zone::Helper
