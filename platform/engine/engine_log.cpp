/*
 * Hands log entries to a process-wide list of subscribers under one lock. Write walks a copy of
 * the list, and a `removed` mark on the shared subscriptions tells a walk in progress to skip
 * those dropped since. LogCapture is one such subscriber, collecting entries in a store it shares
 * with its callback.
 */
#include "platform/engine/engine_log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "base/lang/exceptions.h"

namespace Platform::Engine {
namespace {

struct LogSubscription {
  int64_t token;
  EngineLog::Subscriber subscriber;
  bool removed = false;
};

struct LogHub {
  std::recursive_mutex lock;  // a subscriber may write or unsubscribe
  std::vector<std::shared_ptr<LogSubscription>> subscriptions;
  int64_t lastToken = 0;
};

LogHub& TheLogHub() {
  static LogHub* const hub = new LogHub();  // never freed: threads may log during exit
  return *hub;
}

}  // namespace

const char* LogTypeName(LogType type) noexcept {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Log";
}

void EngineLog::Write(LogType type, std::string_view text, std::string_view stackTrace) {
  LogHub& hub = TheLogHub();
  std::lock_guard<std::recursive_mutex> guard(hub.lock);
  if (hub.subscriptions.empty()) return;
  const LogEntry entry{type, std::string(text), std::string(stackTrace)};
  // Walk a copy: a subscriber may change the list; one removed meanwhile is skipped.
  const std::vector<std::shared_ptr<LogSubscription>> subscriptions = hub.subscriptions;
  // The copied shared_ptr keeps a subscriber's function alive while it runs, even if it
  // unsubscribes itself.
  for (const std::shared_ptr<LogSubscription>& s : subscriptions) {
    if (s->removed) continue;
    try {
      s->subscriber(entry);
    } catch (...) {
      // A log never fails its writer.
    }
  }
}

void EngineLog::CurrentException(std::string_view where) {
  try {
    // Rethrows the exception in flight to learn its type; with none in flight this ends the
    // process. CommonLang::Exception is tried first so that its kind name gets into the text.
    throw;
  } catch (const CommonLang::Exception& e) {
    Exception(std::string(e.KindName()) + ": " + e.Message(), where);
  } catch (const std::exception& e) {
    Exception(e.what(), where);
  } catch (...) {
    Exception("unknown exception", where);
  }
}

int64_t EngineLog::Subscribe(Subscriber subscriber) {
  LogHub& hub = TheLogHub();
  std::lock_guard<std::recursive_mutex> guard(hub.lock);
  // Incremented before use, so the first token is 1.
  const int64_t token = ++hub.lastToken;
  hub.subscriptions.push_back(
      std::make_shared<LogSubscription>(LogSubscription{token, std::move(subscriber)}));
  return token;
}

void EngineLog::Unsubscribe(int64_t token) {
  LogHub& hub = TheLogHub();
  std::lock_guard<std::recursive_mutex> guard(hub.lock);
  std::erase_if(hub.subscriptions, [token](const std::shared_ptr<LogSubscription>& s) {
    if (s->token != token) return false;
    // Erasing alone would not reach the copy that a Write further up this thread's stack may be
    // walking.
    s->removed = true;
    return true;
  });
}

// Has a lock of its own, so reading a capture does not wait for the log's lock.
struct LogCapture::Store {
  mutable std::mutex lock;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : mStore(std::make_shared<Store>()) {
  // The callback holds the store, not `this`, so it does not depend on the capture's address.
  mToken = EngineLog::Subscribe([store = mStore](const LogEntry& entry) {
    std::lock_guard<std::mutex> guard(store->lock);
    store->entries.push_back(entry);
  });
}

LogCapture::~LogCapture() {
  EngineLog::Unsubscribe(mToken);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard<std::mutex> guard(mStore->lock);
  return mStore->entries;
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  // Entries() returns a copy, so the store is not locked while the lines are built.
  for (const LogEntry& entry : Entries())
    lines.push_back(std::string(LogTypeName(entry.type)) + ": " + entry.text);
  return lines;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> guard(mStore->lock);
  mStore->entries.clear();
}

}  // namespace Platform::Engine
