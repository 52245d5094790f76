#pragma once

// CommonComponent::GraphLinkList<TKey, TValue>: a map from each key to a
// chain of values, kept the way adjacency lists are kept in flat arrays:
// one head per key, one next link and one value per node. Nodes are
// numbered 0, 1, 2, ... in order of addition and never move, so a node
// number stays valid for the life of the store; a key's chain runs newest
// first. Nothing is ever removed.
//
// Walk a key's values:
//   for (int32_t id = list.GetFirstID(key); id != -1; id = list.GetNextID(id))
//     list.GetValueByID(id, value);
//
// Keys compare by CommonLang::EqualityComparer<TKey> (texts by content); a
// null key throws ArgumentNullException.
// Threading: one thread, or filled first and only read once shared.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/exceptions.h"

namespace CommonComponent {

template <class TKey, class TValue>
class GraphLinkList {
 public:
  GraphLinkList() : GraphLinkList(0, 0) {}
  // Room for `V` keys and `E` nodes without growth. Throws
  // ArgumentOutOfRangeException for a negative count.
  GraphLinkList(int32_t V, int32_t E) {
    if (V < 0) throw CommonLang::ArgumentOutOfRangeException("V", "Non-negative number required.");
    if (E < 0) throw CommonLang::ArgumentOutOfRangeException("E", "Non-negative number required.");
    m_head.assign(static_cast<size_t>(V), -1);
    m_nxt.reserve(static_cast<size_t>(E));
    m_value.reserve(static_cast<size_t>(E));
  }

  // Adds a node holding `value` at the head of `key`'s chain.
  void Add(const TKey& key, TValue value) {
    int32_t keyId;
    if (const int32_t* known = m_dict.Find(key)) {
      keyId = *known;
    } else {
      keyId = m_dict.Count();
      m_dict.Add(key, keyId);
    }
    // Key numbers come one at a time, so one more head always suffices.
    if (static_cast<size_t>(keyId) >= m_head.size()) m_head.push_back(-1);
    m_nxt.push_back(m_head[static_cast<size_t>(keyId)]);
    m_value.push_back(std::move(value));
    m_head[static_cast<size_t>(keyId)] = m_nodeCount;
    ++m_nodeCount;
  }

  // Returns the newest node of `key`; -1 for a key never added.
  int32_t GetFirstID(const TKey& key) const {
    const int32_t* keyId = m_dict.Find(key);
    return keyId == nullptr ? -1 : m_head[static_cast<size_t>(*keyId)];
  }

  // Returns the next older node of the same key; -1 at the end of the
  // chain and for an id outside 0 to node count - 1.
  int32_t GetNextID(int32_t id) const {
    if (!HasNode(id)) return -1;
    return m_nxt[static_cast<size_t>(id)];
  }

  // Sets `value` to node `id`'s value and returns true; for an id outside
  // 0 to node count - 1, sets TValue{} and returns false.
  bool GetValueByID(int32_t id, TValue& value) const {
    if (!HasNode(id)) {
      value = TValue{};
      return false;
    }
    value = m_value[static_cast<size_t>(id)];
    return true;
  }

  // Test hooks: `key`'s number (-1 when unknown) and the number of heads.
  int32_t TEST_KeyNumber(const TKey& key) const {
    const int32_t* keyId = m_dict.Find(key);
    return keyId == nullptr ? -1 : *keyId;
  }
  int32_t TEST_HeadCount() const { return static_cast<int32_t>(m_head.size()); }

 private:
  bool HasNode(int32_t id) const noexcept { return id >= 0 && id < m_nodeCount; }

  CommonLang::HashMap<TKey, int32_t> m_dict;
  std::vector<int32_t> m_head;  // by key number: newest node, or -1
  std::vector<int32_t> m_nxt;   // by node number: next older node, or -1
  std::vector<TValue> m_value;  // by node number
  int32_t m_nodeCount = 0;
};

}  // namespace CommonComponent
