#pragma once

// ForEachHashMap<K, V>: a keyed collection whose every operation throws
// NotImplementedException; only its constructor works. Kept so that code
// naming the type compiles; nothing creates one.

#include <cstdint>
#include <span>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/lang/object.h"

namespace CommonLang {

template <class K, class V>
class ForEachHashMap : public Object {
 public:
  ForEachHashMap() = default;

  [[noreturn]] V& At(const K&) { Fail(); }
  [[noreturn]] void Set(const K&, V) { Fail(); }
  [[noreturn]] int32_t Keys() const { Fail(); }
  [[noreturn]] int32_t Values() const { Fail(); }
  [[noreturn]] int32_t Count() const { Fail(); }
  [[noreturn]] bool IsReadOnly() const { Fail(); }
  [[noreturn]] void Add(const std::pair<K, V>&) { Fail(); }
  [[noreturn]] void Add(const K&, V) { Fail(); }
  [[noreturn]] void Clear() { Fail(); }
  [[noreturn]] bool Contains(const std::pair<K, V>&) const { Fail(); }
  [[noreturn]] bool ContainsKey(const K&) const { Fail(); }
  [[noreturn]] void CopyTo(std::span<std::pair<K, V>>, int32_t) const { Fail(); }
  [[noreturn]] int32_t GetEnumerator() const { Fail(); }
  [[noreturn]] bool Remove(const std::pair<K, V>&) { Fail(); }
  [[noreturn]] bool Remove(const K&) { Fail(); }
  [[noreturn]] bool TryGetValue(const K&, V&) const { Fail(); }

 private:
  [[noreturn]] static void Fail() { throw NotImplementedException(); }
};

}  // namespace CommonLang
