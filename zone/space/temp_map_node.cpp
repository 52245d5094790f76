/*
 * Scores a search node from its father and later strips its pointers; the father's G is read here,
 * so it must be settled first.
 */
#include "zone/space/temp_map_node.h"

#include "zone/space/map_node.h"

namespace CommonAI::Zone::Helper {

void TempMapNode::setFather(TempMapNode& father, TempMapNode& target) {
  s_father = &father;
  s_g = father.s_g + mData->GetG(*target.mData);
  s_h = mData->GetH(*father.mData);
  s_f = s_g + s_h;
}

void TempMapNode::Dispose() {
  mData = nullptr;
  s_father = nullptr;
  m_curList = nullptr;
  m_prev = nullptr;
  m_next = nullptr;
}

}  // namespace CommonAI::Zone::Helper
