#pragma once

// ConsoleLogger: writes each line as its name, " - " and the text to the
// console, and flushes. Loggers handed back with Put wait in a process-wide
// pool for Get; the pool is thread-safe and bounded, and a logger is never
// queued twice.

#include <cstdint>

#include "base/log/logger.h"

namespace CommonLang {

class ConsoleLogger : public Logger {
 public:
  // Most loggers the pool keeps; extra ones handed back are dropped, since
  // the base factory never draws from the pool.
  static constexpr int32_t kMaxPooled = 256;

  ConsoleLogger() = default;

  using Logger::Print;
  void Print(std::string_view text) override;

  // Returns a pooled logger (empty name) or, when the pool is empty, a new
  // one named "Log - ".
  static Ref<ConsoleLogger> Get();
  // Resets `logger` and queues it; ignores null and a logger already queued.
  static void Put(const Ref<ConsoleLogger>& logger);
  // Returns how many loggers wait in the pool.
  static int32_t PoolCount();

 private:
  bool mPooled = false;  // guarded by the pool's lock
};

}  // namespace CommonLang
