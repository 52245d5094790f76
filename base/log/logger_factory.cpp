/*
 * Hands out loggers through a replaceable process-wide factory. GetLogger copies the current
 * reference under the lock and calls the factory after releasing it, so a replaced factory stays
 * alive until its running calls end.
 */
#include "base/log/logger_factory.h"

#include <mutex>
#include <utility>

#include "base/log/console_logger.h"

namespace CommonLang {

class LoggerFactory::DummyLogger : public Logger {
 public:
  using Logger::Print;
  // Drops only the finished line: the mask starts full, so messages are still converted and
  // formatted unless the level is changed.
  void Print(std::string_view /*text*/) override {}
};

namespace {

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

Ref<LoggerFactory>& CurrentSlot() {
  static Ref<LoggerFactory> current = New<LoggerFactory>();
  return current;
}

const Ref<LoggerFactory>& FallbackFactory() {
  static const Ref<LoggerFactory> fallback = New<LoggerFactory>();
  return fallback;
}

}  // namespace

Ref<Logger> LoggerFactory::CreateLogger(const Str& name) {
  auto logger = New<ConsoleLogger>();
  logger->SetName(name);
  return logger;
}

Ref<LoggerFactory> LoggerFactory::CurrentFactory() {
  std::lock_guard<std::mutex> g(FactoryLock());
  return CurrentSlot();
}

void LoggerFactory::SetFactory(Ref<LoggerFactory> factory) {
  // Declared ahead of the guard so that it outlives it; a factory destructor that logged under the
  // lock would deadlock.
  Ref<LoggerFactory> old;
  {
    std::lock_guard<std::mutex> g(FactoryLock());
    old = std::exchange(CurrentSlot(), std::move(factory));
  }
  // `old` may be the last holder; it goes away outside the lock.
}

Ref<Logger> LoggerFactory::GetLogger(const Str& name) {
  Ref<LoggerFactory> factory = CurrentFactory();
  if (!factory) factory = FallbackFactory();
  return factory->CreateLogger(name);
}

void LoggerFactory::PutLogger(const Ref<Logger>& logger) {
  if (auto console = std::dynamic_pointer_cast<ConsoleLogger>(logger)) ConsoleLogger::Put(console);
}

Ref<Logger> LoggerFactory::Dummy() {
  return New<DummyLogger>();
}

}  // namespace CommonLang
