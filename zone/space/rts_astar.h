#pragma once

// RTSAstar<T>: best-first search over an ITerrain<T>, returning the path as
// a chain of way points that the derived finder makes (GenWayPoint).
//
// Order is fixed and decides the path a unit walks: the open list is
// scanned in insertion order for the smallest F (earliest wins a tie), the
// neighbours of a node are opened from the last of Nexts to the first, an
// opened node is never re-scored, a closed one never reopened, and the goal
// is recognised when it is taken from the open list.
//
// Every search starts from a zero cost, so equal searches give equal costs
// and paths whatever ran before. The search state lives in the nodes'
// TempMapNodes, shared by all searches of one instance: not re-entrant, one
// search at a time. No allocation during a search except the result.

#include <cstdint>
#include <type_traits>

#include "base/lang/exceptions.h"
#include "zone/instance/disposable.h"
#include "zone/space/i_terrain.h"
#include "zone/space/map_node.h"
#include "zone/space/temp_map_node.h"
#include "zone/space/temp_map_node_list.h"
#include "zone/space/way_point.h"

namespace CommonAI::Zone::Helper {

template <class T>
class RTSAstar : public Instance::Disposable {
  static_assert(std::is_base_of_v<MapNode, T>, "RTSAstar nodes derive from MapNode");

 public:
  using OpenList = TempMapNodeList::OpenList;
  using CloseList = TempMapNodeList::CloseList;

  // Keeps `map`, makes both lists and gives every node its own search node.
  void Init(CommonLang::Ref<ITerrain<T>> map) {
    terrain = std::move(map);
    src_open_list = CommonLang::New<OpenList>();
    src_close_list = CommonLang::New<CloseList>();
    terrain->ForEachNodes([](T& node) { node.tempNode = CommonLang::New<TempMapNode>(&node); });
  }

  const CommonLang::Ref<ITerrain<T>>& Terrain() const { return terrain; }
  // Returns the terrain's node count, 0 once disposed.
  int32_t TotalNodeCount() const { return terrain ? terrain->TotalNodeCount() : 0; }

  // Searches from `src` to `dst`. Throws ArgumentException when either has
  // no search node (not part of this graph, or the finder is disposed).
  CommonLang::Ref<WayPoint> findPath(MapNode& src, MapNode& dst) {
    if (!src.tempNode) throw CommonLang::ArgumentException("The node has no search node.", "src");
    if (!dst.tempNode) throw CommonLang::ArgumentException("The node has no search node.", "dst");
    return findPath(*src.tempNode, *dst.tempNode);
  }

  // Returns the first point of the path from `src` to `dst`, never none: a
  // single point means no path, or `src` is `dst`.
  CommonLang::Ref<WayPoint> findPath(TempMapNode& src, TempMapNode& dst) {
    if (src.mData == nullptr) throw CommonLang::ArgumentException("The search node is disposed.", "src");
    if (dst.mData == nullptr) throw CommonLang::ArgumentException("The search node is disposed.", "dst");
    MapNode& srcData = *src.mData;
    MapNode& dstData = *dst.mData;
    CommonLang::Ref<WayPoint> root = GenWayPoint(srcData);
    if (srcData.Equals(dstData)) return root;

    OpenList& open = *src_open_list;
    CloseList& close = *src_close_list;
    open.clear();
    close.clear();
    src.s_g = 0;  // no cost carried over from an earlier search
    src.setFather(src, dst);
    open.add(src);

    TempMapNode* node = nullptr;
    for (;;) {
      node = open.getMinF();
      if (node == nullptr) return root;  // only unscorable (NaN or huge) costs left
      open.remove(*node);
      close.add(*node);
      const std::span<MapNode* const> nexts = node->mData->Nexts();
      for (size_t i = nexts.size(); i-- > 0;) {
        MapNode* next = nexts[i];
        if (next == nullptr || !next->tempNode) continue;
        TempMapNode& n = *next->tempNode;
        if (next->TestCross(*node->mData) && !close.contains(n) && !open.contains(n)) {
          n.setFather(*node, dst);
          open.add(n);
        }
      }
      if (node->mData->Equals(dstData)) break;
      if (open.isEmpty()) return root;
    }

    CommonLang::Ref<WayPoint> tail;
    const int32_t limit = TotalNodeCount();
    for (int32_t i = 0; i < limit && node != nullptr; ++i) {
      if (node->mData->Equals(srcData) || node->s_father == node) {
        root->LinkNext(std::move(tail));
        return root;
      }
      CommonLang::Ref<WayPoint> p = GenWayPoint(*node->mData);
      p->LinkNext(std::move(tail));
      tail = std::move(p);
      node = node->s_father;
    }
    return root;  // the fathers did not lead back within the node count
  }

 protected:
  RTSAstar() = default;

  // Disposes every node's search node, then the terrain, and drops both
  // lists.
  void Disposing() override {
    if (src_open_list) src_open_list->clear();
    if (src_close_list) src_close_list->clear();
    if (terrain) {
      terrain->ForEachNodes([](T& node) {
        if (node.tempNode) node.tempNode->Dispose();
        node.tempNode = nullptr;
      });
      terrain->Dispose();
    }
    terrain = nullptr;
    src_open_list = nullptr;
    src_close_list = nullptr;
  }

  // Returns a new way point for `node` (the finder's own kind).
  virtual CommonLang::Ref<WayPoint> GenWayPoint(MapNode& node) = 0;

  CommonLang::Ref<ITerrain<T>> terrain;
  CommonLang::Ref<OpenList> src_open_list;
  CommonLang::Ref<CloseList> src_close_list;
};

}  // namespace CommonAI::Zone::Helper
