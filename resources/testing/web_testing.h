#pragma once

// Helpers for tests of transfers against the loopback resource server: a
// scoped time-out scale, so a test reaches a time-out in a fraction of its
// real length, and bounded polling of a transfer (a WebRequest or a
// LegacyReader: anything with a Poll() that returns whether it is done).

#include <chrono>
#include <cstddef>
#include <thread>

#include "platform/web/web_request.h"
#include "resources/testing/loopback_resource_server.h"

namespace ResTesting {

// Sets the web request's process-wide time-out scale for one scope and
// puts the previous one back.
class ScopedTimeoutScale {
 public:
  explicit ScopedTimeoutScale(float scale) : mOld(Platform::Web::WebRequest::TimeoutScale()) {
    Platform::Web::WebRequest::SetTimeoutScale(scale);
  }
  ~ScopedTimeoutScale() { Platform::Web::WebRequest::SetTimeoutScale(mOld); }
  ScopedTimeoutScale(const ScopedTimeoutScale&) = delete;
  ScopedTimeoutScale& operator=(const ScopedTimeoutScale&) = delete;

 private:
  float mOld;
};

// Polls `transfer` every millisecond until it is done; false after
// LoopbackResourceServer::kWait.
template <class Transfer>
bool PollUntilDone(Transfer& transfer) {
  const auto end = std::chrono::steady_clock::now() + LoopbackResourceServer::kWait;
  while (!transfer.Poll()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Polls `transfer` until `server` has seen `count` requests (the transfer
// sends nothing unless polled); false after LoopbackResourceServer::kWait.
template <class Transfer>
bool PollUntilRequested(Transfer& transfer, const LoopbackResourceServer& server, size_t count = 1) {
  const auto end = std::chrono::steady_clock::now() + LoopbackResourceServer::kWait;
  while (server.RequestCount() < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    transfer.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace ResTesting
