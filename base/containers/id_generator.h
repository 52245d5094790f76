#pragma once

// IDGenerator: hands out unsigned 32-bit ids. Registering an id read from
// stored data keeps later ids above it. After 4294967295 the counter wraps
// to 0.
//
// Threading: NextID and Regist may be called from any thread; each
// generator guards its counter with a lock of its own.

#include <cstdint>
#include <mutex>

namespace CommonLang {

class IDGenerator {
 public:
  IDGenerator() = default;
  IDGenerator(const IDGenerator&) = delete;
  IDGenerator& operator=(const IDGenerator&) = delete;

  // Advances the counter by one and returns the new value.
  uint32_t NextID();
  // Advances the counter by `count` and returns the first of the `count`
  // values passed over (the next NextID would have given it), so a caller
  // can hand them out itself. REQUIRES: count >= 1.
  uint32_t NextIDs(uint32_t count);
  // Raises the counter to `value` when it is lower; returns `value`.
  uint32_t Regist(uint32_t value);

 private:
  std::mutex mLock;
  uint32_t indexer = 0;  // the last id handed out or registered
};

}  // namespace CommonLang
