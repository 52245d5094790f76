#include "game_utils/string_builder_pool.h"

StringBuilderPool& StringBuilderPool::Instance() {
  static StringBuilderPool* const instance =
      new StringBuilderPool();  // never freed: threads may log during exit
  return *instance;
}
