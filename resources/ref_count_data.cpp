/*
 * Stamps the clock as holders come and go, so idle time runs from the last stamp to now.
 */
#include "resources/ref_count_data.h"

#include "resources/resource_clock.h"

RefCountData::RefCountData() : RefCountData(0) {}

RefCountData::RefCountData(uint64_t id) : m_id(id), m_lastUsedTime(ResourceClock::Now()) {}

void RefCountData::AddRef() {
  ++m_refCount;
  m_lastUsedTime = ResourceClock::Now();
}

bool RefCountData::Release() {
  if (m_refCount > 0) {
    --m_refCount;
    m_lastUsedTime = ResourceClock::Now();
  }
  // A surplus call reports zero again: from 1, two calls both return true.
  return m_refCount == 0;
}

int64_t RefCountData::ElapsedMilliseconds() const {
  return ResourceClock::TicksToMilliseconds(m_lastUsedTime, ResourceClock::Now());
}
