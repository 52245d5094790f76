#include "zone/space/temp_map_node_list.h"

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
    TempMapNode* next = n->m_next;
    n->m_curList = nullptr;
    n->m_next = nullptr;
    n->m_prev = nullptr;
    n = next;
  }
  mHead = nullptr;
  mLast = nullptr;
}

}  // namespace CommonAI::Zone::Helper
