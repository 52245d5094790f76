/*
 * Each method updates the shared counter under one lock, so concurrent callers cannot draw the
 * same value before it wraps.
 */
#include "base/containers/id_generator.h"

#include <algorithm>

namespace CommonLang {

uint32_t IDGenerator::NextID() {
  std::lock_guard<std::mutex> lock(mLock);
  return ++indexer;  // unsigned: wraps to 0
}

uint32_t IDGenerator::NextIDs(uint32_t count) {
  std::lock_guard<std::mutex> lock(mLock);
  const uint32_t first = indexer + 1;  // unsigned: wraps to 0
  // From 5, a count of 3 returns 6 and leaves 8.
  indexer += count;
  return first;
}

uint32_t IDGenerator::Regist(uint32_t value) {
  std::lock_guard<std::mutex> lock(mLock);
  // Never lowers the counter, so registration order does not matter.
  indexer = std::max(indexer, value);
  return value;
}

}  // namespace CommonLang
