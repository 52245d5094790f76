#pragma once

// DictionaryObjectPool<K, V>: the process-wide pool of scratch hash maps,
// one pool per key and value type. A returned map is emptied with its
// storage kept. Threading: as ObjectPool; a lent map belongs to its
// borrower alone.

#include "base/containers/hash_map.h"
#include "base/pools/object_pool.h"

namespace CommonLang {

template <class K, class V>
class DictionaryObjectPool {
 public:
  // A pooled map: every map operation, plus Dispose.
  class AutoReleaseDictionary : public HashMap<K, V> {
   public:
    // Hands the map back to the pool (fails if it is idle already).
    void Dispose() { DictionaryObjectPool::Release(*this); }
  };
  using Handle = AutoReleaseHandle<AutoReleaseDictionary>;

  DictionaryObjectPool() = delete;

  // Returns an empty map.
  static Handle AllocAutoRelease() { return s_dicList().AllocAutoRelease(); }

  // Returns `dictionary` to the pool. Throws InvalidOperationException when
  // it is already idle there.
  static void Release(AutoReleaseDictionary& dictionary) {
    s_dicList().Release(RefOf(&dictionary));
  }

  static const ObjectPool<AutoReleaseDictionary>& Pool() { return s_dicList(); }

 private:
  static ObjectPool<AutoReleaseDictionary>& s_dicList() {
    static auto* pool = new ObjectPool<AutoReleaseDictionary>(&s_dictionary_OnCreate, nullptr,
                                                              &s_dictionary_OnRelease);
    return *pool;
  }
  static Ref<AutoReleaseDictionary> s_dictionary_OnCreate() { return New<AutoReleaseDictionary>(); }
  static void s_dictionary_OnRelease(AutoReleaseDictionary& dictionary) { dictionary.Clear(); }
};

}  // namespace CommonLang
