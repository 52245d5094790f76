/*
 * Post appends to one process-wide queue under its mutex; Dispatch empties that queue and runs the
 * matching delegates once the mutex is released. That split lets a delegate call Post, Queued or
 * ClearQueued without deadlocking.
 */
#include "net/engine_network.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct NetNoticeQueue {
  std::mutex lock;
  std::deque<Engine::Network::Notice> notices;
};

NetNoticeQueue& TheNetNoticeQueue() {
  static NetNoticeQueue queue;
  return queue;
}

}  // namespace

namespace Engine {

void Network::Post(Notice notice) {
  // A notice raised before any delegate is installed is discarded, so one installed later never
  // hears of it.
  if (!OnConnected && !OnDisconnected && !OnConnectFailed) return;
  NetNoticeQueue& queue = TheNetNoticeQueue();
  const std::lock_guard guard(queue.lock);
  // With 64 waiting, a 65th post drops the first and keeps 2 to 65.
  if (queue.notices.size() >= kMaxQueued) queue.notices.pop_front();
  queue.notices.push_back(notice);
}

void Network::Dispatch() {
  std::deque<Notice> due;
  {
    NetNoticeQueue& queue = TheNetNoticeQueue();
    const std::lock_guard guard(queue.lock);
    // Once swapped out, this batch is beyond the reach of ClearQueued.
    due = std::exchange(queue.notices, {});
  }
  // The slots copy the delegate out before calling it, so a delegate may
  // replace or clear any of them.
  for (const Notice notice : due) {
    switch (notice) {
      case Notice::Connected: OnConnected(); break;
      case Notice::Disconnected: OnDisconnected(); break;
      case Notice::ConnectFailed: OnConnectFailed(); break;
    }
  }
}

size_t Network::Queued() {
  NetNoticeQueue& queue = TheNetNoticeQueue();
  const std::lock_guard guard(queue.lock);
  return queue.notices.size();
}

void Network::ClearQueued() {
  NetNoticeQueue& queue = TheNetNoticeQueue();
  const std::lock_guard guard(queue.lock);
  queue.notices.clear();
}

}  // namespace Engine
