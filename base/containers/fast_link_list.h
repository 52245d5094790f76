#pragma once

// FastLinkList<T>: a doubly linked list whose links live in the items, so an
// item is removed in constant time without a search. Items derive from
// FastLinkNode; a node belongs to at most one list at a time.
//
// Ownership: the list never owns its nodes. Destroying a node that is still
// linked unlinks it first; destroying a list unlinks every node it holds.
// Threading: none; a list and its nodes are used by one thread at a time.
// Enumeration: the walk steps to the current node's next link, so removing
// the current node ends the walk at its next step, and nodes added at the
// tail meanwhile are visited. Destroying the node a walk stands on is not
// allowed.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <type_traits>

#include "base/lang/exceptions.h"

namespace CommonLang {

class FastLinkListBase;

class FastLinkNode {
 public:
  FastLinkNode(const FastLinkNode&) noexcept {}  // a copy starts unlinked
  FastLinkNode& operator=(const FastLinkNode&) noexcept { return *this; }  // links stay
  virtual ~FastLinkNode();

  FastLinkNode* Prev() const noexcept { return m_prev; }
  FastLinkNode* Next() const noexcept { return m_next; }

 protected:
  FastLinkNode() noexcept = default;

 private:
  friend class FastLinkListBase;

  FastLinkListBase* m_curList = nullptr;
  FastLinkNode* m_prev = nullptr;
  FastLinkNode* m_next = nullptr;
};

// The untyped half of every list; FastLinkList<T> adds the typed front.
class FastLinkListBase {
 public:
  FastLinkListBase(const FastLinkListBase&) = delete;
  FastLinkListBase& operator=(const FastLinkListBase&) = delete;

  bool IsEmpty() const noexcept { return count == 0; }
  int32_t Count() const noexcept { return count; }
  bool IsReadOnly() const noexcept { return false; }

  // Unlinks every node; each may be added to a list again.
  void Clear() noexcept {
    if (count < 1) return;
    for (FastLinkNode* n = head; n != nullptr;) {
      FastLinkNode* next = n->m_next;
      n->m_curList = nullptr;
      n->m_prev = nullptr;
      n->m_next = nullptr;
      n = next;
    }
    head = nullptr;
    last = nullptr;
    count = 0;
  }

  // Returns true iff `node` is held by this very list.
  bool Contains(const FastLinkNode* node) const noexcept {
    return node != nullptr && node->m_curList == this;
  }

 protected:
  FastLinkListBase() noexcept = default;
  ~FastLinkListBase() { Clear(); }

  void AddNode(FastLinkNode* node) {
    if (node == nullptr) throw ArgumentNullException("node");
    if (node->m_curList != nullptr) throw InvalidOperationException("Node is already in a List !");
    if (last != nullptr) {
      last->m_next = node;
      node->m_prev = last;
      last = node;
    } else {
      head = node;
      last = node;
    }
    node->m_curList = this;
    ++count;
  }

  void RemoveNode(FastLinkNode* node) {
    if (node == nullptr) throw ArgumentNullException("node");
    if (node->m_curList != this) throw InvalidOperationException("Node is not contains in this list !");
    Unlink(node);
  }

  FastLinkNode* head = nullptr;
  FastLinkNode* last = nullptr;
  int32_t count = 0;

 private:
  friend class FastLinkNode;

  void Unlink(FastLinkNode* node) noexcept {
    if (node == head) head = node->m_next;
    if (node == last) last = node->m_prev;
    if (node->m_next != nullptr) node->m_next->m_prev = node->m_prev;
    if (node->m_prev != nullptr) node->m_prev->m_next = node->m_next;
    node->m_prev = nullptr;
    node->m_next = nullptr;
    node->m_curList = nullptr;
    --count;
  }
};

inline FastLinkNode::~FastLinkNode() {
  if (m_curList != nullptr) m_curList->Unlink(this);
}

template <class T>
class FastLinkList : public FastLinkListBase {
  static_assert(std::is_base_of_v<FastLinkNode, T>, "list items derive from FastLinkNode");

 public:
  // A walk from head to last; a small value that allocates nothing.
  class Enumerator {
   public:
    explicit Enumerator(const FastLinkList* list) noexcept : mList(list) {}

    // Steps to the next node (the head on the first step); returns whether
    // there is a current node.
    bool MoveNext() noexcept {
      mCurrent = mCurrent == nullptr ? mList->Head() : Step(mCurrent);
      return mCurrent != nullptr;
    }
    T* Current() const noexcept { return mCurrent; }
    void Reset() noexcept { mCurrent = nullptr; }
    void Dispose() noexcept { mCurrent = nullptr; }

   private:
    const FastLinkList* mList;
    T* mCurrent = nullptr;
  };

  // Range-for over the nodes, with the same step rule as Enumerator.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;

    Iterator() noexcept = default;
    explicit Iterator(T* node) noexcept : mCurrent(node) {}

    reference operator*() const noexcept { return mCurrent; }
    Iterator& operator++() noexcept {
      mCurrent = Step(mCurrent);
      return *this;
    }
    Iterator operator++(int) noexcept {
      Iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
      return a.mCurrent == b.mCurrent;
    }

   private:
    T* mCurrent = nullptr;
  };

  FastLinkList() noexcept = default;

  T* Head() const noexcept { return static_cast<T*>(head); }
  T* Last() const noexcept { return static_cast<T*>(last); }

  // Appends `node` at the tail.
  // Throws InvalidOperationException when the node is already in a list.
  void Add(T* node) { AddNode(node); }

  // Unlinks `node`; returns true.
  // Throws InvalidOperationException when this list does not hold it.
  bool Remove(T* node) {
    RemoveNode(node);
    return true;
  }

  // Writes the nodes from head to last into `array` from `arrayIndex` on.
  // Throws IndexOutOfRangeException, after writing the nodes that fit, when
  // the array is too short.
  void CopyTo(std::span<T*> array, int32_t arrayIndex) const {
    for (FastLinkNode* n = head; n != nullptr; n = n->Next()) {
      if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) >= array.size())
        throw IndexOutOfRangeException();
      array[static_cast<size_t>(arrayIndex++)] = static_cast<T*>(n);
    }
  }

  Enumerator GetEnumerator() const noexcept { return Enumerator(this); }
  Iterator begin() const noexcept { return Iterator(Head()); }
  Iterator end() const noexcept { return Iterator(); }

 private:
  static T* Step(T* node) noexcept { return static_cast<T*>(node->Next()); }
};

}  // namespace CommonLang
