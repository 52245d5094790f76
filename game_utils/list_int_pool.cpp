#include "game_utils/list_int_pool.h"

ListIntPool& ListIntPool::Instance() {
  static ListIntPool* const instance =
      new ListIntPool();  // never freed: workers may use it during exit
  return *instance;
}
