/*
 * Sends console lines to a shared sink, standard output at first. One mutex is held through each
 * sink call or swap, so a sink that calls back into Console would lock it twice. Scoped captures
 * restore the sink they displaced, so nested ones must end in reverse order.
 */
#include "base/lang/console.h"

#include <cstdio>
#include <utility>

namespace CommonLang {
namespace {

class StdoutSink : public ConsoleSink {
 public:
  void WriteLine(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  void Flush() override { std::fflush(stdout); }
};

std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<ConsoleSink>& CurrentSink() {
  static std::shared_ptr<ConsoleSink> sink = std::make_shared<StdoutSink>();
  return sink;
}

}  // namespace

void CaptureConsoleSink::WriteLine(std::string_view line) {
  // Direct calls such as TakeLines do not hold the console's lock, so the capture needs its own.
  std::lock_guard<std::mutex> g(mLock);
  mLines.emplace_back(line);
}

void CaptureConsoleSink::Flush() {
  std::lock_guard<std::mutex> g(mLock);
  ++mFlushes;
}

std::vector<std::string> CaptureConsoleSink::TakeLines() {
  std::lock_guard<std::mutex> g(mLock);
  return std::exchange(mLines, {});
}

int CaptureConsoleSink::FlushCount() const {
  std::lock_guard<std::mutex> g(mLock);
  return mFlushes;
}

void Console::WriteLine(std::string_view line) {
  std::lock_guard<std::mutex> g(SinkLock());
  CurrentSink()->WriteLine(line);
}

void Console::Flush() {
  std::lock_guard<std::mutex> g(SinkLock());
  CurrentSink()->Flush();
}

std::shared_ptr<ConsoleSink> Console::SetSink(std::shared_ptr<ConsoleSink> sink) {
  std::lock_guard<std::mutex> g(SinkLock());
  // Replaced before the exchange so the stored pointer is never null; writes and flushes
  // dereference it unchecked.
  if (!sink) sink = std::make_shared<StdoutSink>();
  return std::exchange(CurrentSink(), std::move(sink));
}

ScopedConsoleCapture::ScopedConsoleCapture()
    : mSink(std::make_shared<CaptureConsoleSink>()), mPrevious(Console::SetSink(mSink)) {}

ScopedConsoleCapture::~ScopedConsoleCapture() { Console::SetSink(mPrevious); }

}  // namespace CommonLang
