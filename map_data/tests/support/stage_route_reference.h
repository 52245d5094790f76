#pragma once

// A plain transcription of the stage searches for the tests to compare
// against: hash maps by cell and CommonLang::MinHeap of shared nodes
// (linear removal), with the edge check and the crossing pair taken
// around the cell a step leaves.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/containers/min_heap.h"
#include "map_data/map_basic_data.h"
#include "map_data/ports/i_stage_route_host.h"

namespace MapDataTestSupport {

struct StageReferenceNode {
  int32_t index = -1;
  int32_t G = 0;
  int32_t D = 0;
  std::shared_ptr<StageReferenceNode> father;
  int CompareTo(const StageReferenceNode& other) const { return (other.G < G) - (G < other.G); }
};

struct StageReferenceAnswer {
  bool found = false;
  std::vector<int32_t> route;
  int32_t expansions = 0;
};

// twelve: the twelve-neighbour rules; else six neighbours with
// IsValidMapPoint(n, ignoral).
inline StageReferenceAnswer StageReferenceSearch(const IStageRouteHost& host, int32_t start, int32_t final,
                                                 bool twelve, bool ignoral = true) {
  using Node = std::shared_ptr<StageReferenceNode>;
  const MapBasicData& basic = *host.BasicData();
  std::unordered_map<int32_t, Node> open, closed;
  CommonLang::MinHeap<Node> heap;
  const auto add = [&](int32_t index, int32_t g, int32_t d, Node father) {
    auto node = std::make_shared<StageReferenceNode>();
    node->index = index;
    node->G = g;
    node->D = d;
    node->father = std::move(father);
    open[index] = node;
    heap.Add(node);
  };
  add(start, 0, 0, nullptr);
  StageReferenceAnswer answer;
  for (;;) {
    if (open.count(final) != 0 && heap.Count() > 0) {
      for (Node n = open[final]; n != nullptr; n = n->father) answer.route.insert(answer.route.begin(), n->index);
      answer.found = true;
      return answer;
    }
    Node p = heap.Pop();
    if (p == nullptr) return answer;
    open.erase(p->index);
    closed[p->index] = p;
    ++answer.expansions;
    const int32_t col = basic.Col(p->index);
    const bool even = col % 2 == 0;
    const auto& table = even ? basic.OutsideGridIndex_12_Even : basic.OutsideGridIndex_12_Odd;
    const auto& cols = MapBasicData::OutsideGridCol_12(even);
    const auto step = [&](int32_t from, size_t i) {
      const int32_t n = from + table[i];
      return basic.IsInMap(n) && basic.Col(n) - basic.Col(from) == cols[i] ? n : -1;
    };
    for (size_t i = 0; i < (twelve ? 12u : 6u); ++i) {
      const int32_t n = step(p->index, i);
      if (n < 0) continue;
      if (n == final) {
        add(final, 0, 0, p);
        break;
      }
      int32_t g;
      if (twelve) {
        if (host.IsOccupied(n)) continue;
        if (i >= 6) {
          const Platform::Engine::Vector2Int pair = *basic.Outside12_CheckPoint.Find(static_cast<int32_t>(i));
          const auto side = [&](int32_t k) { return host.IsOccupied(step(p->index, static_cast<size_t>(k))); };
          if (side(pair.x) && side(pair.y)) continue;
        }
        if (closed.count(n) != 0) continue;
        g = p->G + (i < 6 ? 100 : 150);
      } else {
        if (closed.count(n) != 0 || !host.IsValidMapPoint(n, ignoral)) continue;
        g = p->G + (static_cast<int32_t>(i) == p->D ? 10 : 15);
      }
      if (const auto it = open.find(n); it != open.end()) {
        if (g < it->second->G) {
          it->second->father = p;
          it->second->G = g;
          heap.Remove(it->second);
          heap.Add(it->second);
        }
      } else {
        add(n, g, twelve ? 0 : static_cast<int32_t>(i), p);
      }
    }
  }
}

// A w x h grid of "." with about one cell in `blockedOneIn` occupied and
// one in `lockedOneIn` unexplored (a fixed linear congruential sequence),
// "S" top left and "F" bottom right.
inline std::vector<std::string> StageRandomRows(int32_t w, int32_t h, uint32_t seed, int32_t blockedOneIn,
                                                int32_t lockedOneIn) {
  std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
  uint32_t s = seed;
  for (auto& row : rows) {
    for (char& c : row) {
      s = s * 1664525u + 1013904223u;
      const uint32_t v = s >> 8;
      if (v % static_cast<uint32_t>(blockedOneIn) == 0) c = '#';
      else if (lockedOneIn > 0 && v % static_cast<uint32_t>(lockedOneIn) == 1) c = '?';
    }
  }
  rows[0][0] = 'S';
  rows[static_cast<size_t>(h - 1)][static_cast<size_t>(w - 1)] = 'F';
  return rows;
}

}  // namespace MapDataTestSupport
