#include "base/containers/id_generator.h"

#include <algorithm>

namespace CommonLang {

uint32_t IDGenerator::NextID() {
  std::lock_guard<std::mutex> lock(mLock);
  return ++indexer;  // unsigned: wraps to 0
}

uint32_t IDGenerator::Regist(uint32_t value) {
  std::lock_guard<std::mutex> lock(mLock);
  indexer = std::max(indexer, value);
  return value;
}

}  // namespace CommonLang
