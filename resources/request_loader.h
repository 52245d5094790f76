#pragma once

// RequestLoader<T, U>: runs requests of type T (producing U) over frames.
// Each Update, from the resource updater's frame pass:
//  1. starts the oldest waiting request (one per frame);
//  2. unless the frame's loading budget is used up, moves the running
//     requests that are done to the finished list, in order, stopping
//     once the budget is used up;
//  3. unless the budget is used up, calls LoadDone of the finished ones in
//     order and drops those that return true, stopping once the budget is
//     used up.
// Requests run in the order pushed; their priority reaches only the
// engine's operation. An exception from a request (a handle's callback)
// leaves Update and stops this loader for the frame; the request stays
// where it was and goes on at the next frame.
//
// Threading: main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/engine_log.h"
#include "resources/resource_time_control.h"

template <class T, class U>
class RequestLoader {
 public:
  // Returns the request for `hash` that has not finished yet, or null.
  std::shared_ptr<T> TryGetRequest(uint64_t hash) const {
    const auto found = m_dict.find(hash);
    return found == m_dict.end() ? nullptr : found->second;
  }
  // Queues `request` and returns true when none exists for its id; else
  // queues nothing and returns false.
  bool PushRequst(std::shared_ptr<T> request) {
    if (request == nullptr) return false;
    const uint64_t id = request->Id();
    if (!m_dict.emplace(id, std::move(request)).second) return false;
    m_undload.push_back(id);
    return true;
  }
  // The per-frame step (see above).
  void Update() {
    _ProcessTryLoad();
    if (ResourceTimeControl::TimeOut()) return;
    _PorcessLoading();
    if (ResourceTimeControl::TimeOut()) return;
    _ProcessLoadDone();
  }

  // The requests not finished yet.
  size_t RequestCount() const noexcept { return m_dict.size(); }
  // Test views: ids waiting, running and finished-but-pending.
  const std::list<uint64_t>& TEST_Waiting() const noexcept { return m_undload; }
  const std::list<uint64_t>& TEST_Loading() const noexcept { return m_loading; }
  const std::list<uint64_t>& TEST_Loaded() const noexcept { return m_loaded; }

 private:
  void _ProcessTryLoad() {
    if (m_undload.empty()) return;
    const uint64_t id = m_undload.front();
    const std::shared_ptr<T> request = TryGetRequest(id);
    if (request == nullptr) {
      m_undload.pop_front();
      return;
    }
    // The id leaves the waiting list before TryLoad, so a throwing start
    // is not retried every frame; it then counts as a failed start.
    m_undload.pop_front();
    bool started = false;
    try {
      started = request->TryLoad();
    } catch (...) {
      m_loaded.push_back(id);
      throw;
    }
    if (started) {
      m_loading.push_back(id);
    } else {
      m_loaded.push_back(id);
      Platform::Engine::EngineLog::Error("[RequestLoader] TryLoad Failed pathHash=" + std::to_string(id) + ".");
    }
  }

  void _PorcessLoading() {
    for (auto it = m_loading.begin(); it != m_loading.end();) {
      const uint64_t id = *it;
      const std::shared_ptr<T> request = TryGetRequest(id);
      if (request == nullptr) {
        Platform::Engine::EngineLog::Warning("[RequestLoader] loading list container null request pathHash=" +
                                             std::to_string(id) + ".");
        it = m_loading.erase(it);
      } else if (request->IsDone()) {
        m_loaded.push_back(id);
        it = m_loading.erase(it);
      } else {
        ++it;
      }
      if (ResourceTimeControl::TimeOut()) return;
    }
  }

  void _ProcessLoadDone() {
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
      const uint64_t id = *it;
      const std::shared_ptr<T> request = TryGetRequest(id);
      if (request == nullptr) {
        Platform::Engine::EngineLog::Warning("[RequestLoader] load done list container null request pathHash=" +
                                             std::to_string(id) + ".");
        it = m_loaded.erase(it);
      } else if (request->LoadDone()) {
        m_dict.erase(id);
        it = m_loaded.erase(it);
      } else {
        ++it;
      }
      if (ResourceTimeControl::TimeOut()) return;
    }
  }

  std::list<uint64_t> m_loaded;
  std::list<uint64_t> m_loading;
  std::list<uint64_t> m_undload;
  std::unordered_map<uint64_t, std::shared_ptr<T>> m_dict;
};
