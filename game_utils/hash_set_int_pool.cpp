#include "game_utils/hash_set_int_pool.h"

HashSetIntPool& HashSetIntPool::Instance() {
  static HashSetIntPool* const instance =
      new HashSetIntPool();  // never freed: workers may use it during exit
  return *instance;
}
