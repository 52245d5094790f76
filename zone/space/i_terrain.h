#pragma once

// ITerrain<T>: the graph RTSAstar searches, owning its nodes of type T (a
// MapNode kind). ForEachNodes visits every node exactly once, in an order
// the graph fixes.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "zone/space/map_node.h"

namespace CommonAI::Zone::Helper {

template <class T>
class ITerrain {
  static_assert(std::is_base_of_v<MapNode, T>, "ITerrain nodes derive from MapNode");

 public:
  virtual ~ITerrain() = default;

  // Releases the graph and its nodes.
  virtual void Dispose() = 0;
  // Returns the number of nodes ForEachNodes visits.
  virtual int32_t TotalNodeCount() = 0;
  // Calls `action` once for every node.
  virtual void ForEachNodes(const std::function<void(T&)>& action) = 0;
};

}  // namespace CommonAI::Zone::Helper
