#pragma once

// RequestBase<T>: one asynchronous request of a request loader, producing a
// record of type T (or nothing). One request per path hash and loader;
// everyone who waits for the hash joins it.
//
// The loader calls TryLoad once to start it, polls IsDone each frame, and
// calls LoadDone until it returns true; the base LoadDone records the
// time taken and runs the OnLoadDone callbacks with the request.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "resources/resource_clock.h"

template <class T>
class RequestBase {
 public:
  using LoadDoneCallback = std::function<void(RequestBase<T>& request)>;

  RequestBase(uint64_t id, int32_t priority) : m_id(id), m_priority(priority) {}
  virtual ~RequestBase() = default;
  RequestBase(const RequestBase&) = delete;
  RequestBase& operator=(const RequestBase&) = delete;

  // Starts the request; returns false when nothing could be started. The
  // base records the start tick and returns true.
  virtual bool TryLoad() {
    m_startTime = ResourceClock::Now();
    return true;
  }
  // Returns true iff the started work is over. The base: true.
  virtual bool IsDone() { return true; }
  // Hands out the result; returns true when the request is finished. The
  // base computes the time taken, runs OnLoadDone and returns true.
  virtual bool LoadDone() {
    m_costTime = ResourceClock::TicksToMilliseconds(m_startTime, ResourceClock::Now());
    for (size_t i = 0; i < OnLoadDone.size(); ++i) {
      const LoadDoneCallback callback = OnLoadDone[i];
      if (callback) callback(*this);
    }
    return true;
  }

  uint64_t Id() const noexcept { return m_id; }
  const std::shared_ptr<T>& asset() const noexcept { return m_data; }
  int64_t costTime() const noexcept { return m_costTime; }
  int32_t Priority() const noexcept { return m_priority; }

  // Run by LoadDone with the request, in subscription order.
  std::vector<LoadDoneCallback> OnLoadDone;

 protected:
  uint64_t m_id;
  int32_t m_priority;
  std::shared_ptr<T> m_data;
  int64_t m_costTime = 0;
  int64_t m_startTime = 0;
};
