#pragma once

// TempMapNode: the per-node state of RTSAstar (costs, the node it was
// reached from, and its place in the open or closed list). One exists per
// graph node from RTSAstar::Init until its disposal and is reused by every
// search, so searches over one graph must not overlap.
//
// Links are plain pointers: the graph node owns its TempMapNode, and the
// lists and fathers only point at nodes of the same graph.

#include "base/lang/object.h"

namespace CommonAI::Zone::Helper {

class MapNode;
class TempMapNodeList;
template <class T>
class RTSAstar;

class TempMapNode : public CommonLang::Object {
 public:
  // Makes the state of `data` with no father, no list and zero costs.
  explicit TempMapNode(MapNode* data) : mData(data) {}
  TempMapNode(const TempMapNode&) = delete;
  TempMapNode& operator=(const TempMapNode&) = delete;

  MapNode* data() const { return mData; }
  void data(MapNode* value) { mData = value; }

  TempMapNode* Father() const { return s_father; }
  TempMapNodeList* CurList() const { return m_curList; }
  TempMapNode* Prev() const { return m_prev; }
  TempMapNode* Next() const { return m_next; }
  float G() const { return s_g; }
  float H() const { return s_h; }
  float F() const { return s_f; }

  // Makes `father` this node's father and scores the node: its G is the
  // father's plus GetG toward `target`'s node, its H is GetH from the
  // father's node, and F their sum.
  // REQUIRES: this node, `father` and `target` have their graph nodes.
  void setFather(TempMapNode& father, TempMapNode& target);

  // Clears the graph node, the father, the list and the list links; the
  // costs keep their values.
  void Dispose();

 private:
  friend class TempMapNodeList;
  template <class T>
  friend class RTSAstar;

  MapNode* mData;
  TempMapNode* s_father = nullptr;
  TempMapNodeList* m_curList = nullptr;
  TempMapNode* m_prev = nullptr;
  TempMapNode* m_next = nullptr;
  float s_g = 0;
  float s_h = 0;
  float s_f = 0;
};

}  // namespace CommonAI::Zone::Helper
