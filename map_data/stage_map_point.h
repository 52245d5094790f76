#pragma once

// StageMapPoint and StageBigPoint: the search nodes of the stage route
// searches, one a cell, the other a search block. Nodes are ordered by
// their cost from the start alone; equal costs are left to the heap.
//
// A search keeps its nodes in storage of its own (reused by its next
// run), so a node never serves two searches; the static pools are for
// nodes made outside a search. Threading: the pools, any thread; a node,
// the search that made it.

#include <cstdint>
#include <memory>

template <class T>
class MapRoutePool;

class StageMapPoint {
 public:
  int32_t index = -1;
  int32_t G = 0;
  // Direction position (0 to 5) of the step that reached the node.
  int32_t D = 0;
  // The column of `index`, kept so that a step needs no division (it
  // fills what would be padding before `father`).
  int32_t col = -1;
  StageMapPoint* father = nullptr;

  int CompareTo(const StageMapPoint& other) const noexcept { return (other.G < G) - (G < other.G); }
  void Reset() noexcept {
    father = nullptr;
    index = -1;
    G = 0;
    D = 0;
    col = -1;
  }

  static MapRoutePool<StageMapPoint>& pool();
  static std::shared_ptr<StageMapPoint> Get();
  static void Put(std::shared_ptr<StageMapPoint> point);
};

class StageBigPoint {
 public:
  int32_t blockIndex = -1;
  int32_t G = 0;
  int32_t D = 0;
  StageBigPoint* father = nullptr;

  int CompareTo(const StageBigPoint& other) const noexcept { return (other.G < G) - (G < other.G); }
  void Reset() noexcept {
    father = nullptr;
    blockIndex = -1;
    G = 0;
    D = 0;
  }

  static MapRoutePool<StageBigPoint>& pool();
  static std::shared_ptr<StageBigPoint> Get();
  static void Put(std::shared_ptr<StageBigPoint> point);
};

// Orders node pointers by G, for the heaps.
template <class Node>
struct StageNodeOrder {
  int Compare(const Node* a, const Node* b) const noexcept { return a->CompareTo(*b); }
};
