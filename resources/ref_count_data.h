#pragma once

// RefCountData: the counted record that bundle, asset, atlas and pool
// records extend: an id (the path hash of a resource record, 0 for a
// bundle), the number of holders, and the ResourceClock tick of its
// creation and of every AddRef and every Release that lowered the count.
//
// Threading: main thread only.

#include <cstdint>

class RefCountData {
 public:
  RefCountData();
  explicit RefCountData(uint64_t id);

  // Adds a holder and marks the record used now.
  void AddRef();
  // Takes a holder away (a count of 0 stays 0 and keeps its time); returns
  // true iff the count is 0 afterwards.
  bool Release();
  bool IsRefZero() const noexcept { return m_refCount == 0; }
  uint64_t Id() const noexcept { return m_id; }
  uint64_t RefCount() const noexcept { return m_refCount; }
  int64_t LastUsedTime() const noexcept { return m_lastUsedTime; }
  // Whole milliseconds since the last use.
  int64_t ElapsedMilliseconds() const;
  // Adds `data`'s count to this record's.
  void MergeRefCount(const RefCountData& data) noexcept { m_refCount += data.m_refCount; }

 protected:
  uint64_t m_id = 0;
  uint64_t m_refCount = 0;
  int64_t m_lastUsedTime = 0;
};
