/*
 * Writes named lines to the console and recycles loggers through one process-wide queue. Get takes
 * the oldest waiting logger and Put returns one; the queue and each logger's queued flag change
 * together under one lock.
 */
#include "base/log/console_logger.h"

#include <deque>
#include <mutex>

#include "base/lang/console.h"

namespace CommonLang {
namespace {

struct Pool {
  std::mutex lock;
  std::deque<Ref<ConsoleLogger>> pool;
};

Pool& ThePool() {
  static Pool p;
  return p;
}

}  // namespace

void ConsoleLogger::Print(std::string_view text) {
  Console::WriteLine(NamedLine(text));
  Console::Flush();
}

Ref<ConsoleLogger> ConsoleLogger::Get() {
  {
    Pool& p = ThePool();
    std::lock_guard<std::mutex> g(p.lock);
    if (!p.pool.empty()) {
      Ref<ConsoleLogger> logger = std::move(p.pool.front());
      p.pool.pop_front();
      logger->mPooled = false;
      return logger;
    }
  }
  // Reached with the lock already released, so allocation does not hold up other threads.
  return New<ConsoleLogger>();
}

void ConsoleLogger::Put(const Ref<ConsoleLogger>& logger) {
  if (!logger) return;
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  if (logger->mPooled) return;  // queued twice, it would serve two owners
  // Reset comes before the size test, so a logger turned away by a full pool is cleared as well.
  logger->Reset();
  if (p.pool.size() >= static_cast<size_t>(kMaxPooled)) return;
  logger->mPooled = true;
  p.pool.push_back(logger);
}

int32_t ConsoleLogger::PoolCount() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  return static_cast<int32_t>(p.pool.size());
}

}  // namespace CommonLang
