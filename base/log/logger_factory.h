#pragma once

// LoggerFactory: where classes get their named loggers. The process-wide
// current factory can be replaced; loggers handed out before keep their
// destination. The base factory makes a new ConsoleLogger per request.
//
// Threading: the current factory is read and replaced under a lock, so
// GetLogger and SetFactory may be called from any thread.

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"

namespace CommonLang {

class LoggerFactory : public Object {
 public:
  LoggerFactory() = default;
  ~LoggerFactory() override = default;

  // Returns a new logger named `name`; the base makes a ConsoleLogger.
  virtual Ref<Logger> CreateLogger(const Str& name);

  // Returns the factory in use (null after SetFactory(nullptr)).
  static Ref<LoggerFactory> CurrentFactory();
  // Replaces the factory in use. Null is accepted; GetLogger then falls
  // back to a base factory instead of failing.
  static void SetFactory(Ref<LoggerFactory> factory);
  // Returns a new logger from the current factory.
  static Ref<Logger> GetLogger(const Str& name);
  // Hands a ConsoleLogger (or subclass) back to ConsoleLogger's pool;
  // ignores null and every other kind.
  static void PutLogger(const Ref<Logger>& logger);
  // Returns a new logger that prints nothing.
  static Ref<Logger> Dummy();

 private:
  class DummyLogger;
};

}  // namespace CommonLang
