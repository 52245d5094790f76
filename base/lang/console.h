#pragma once

// Console: the process's console output as one replaceable line sink, so
// tests capture what loggers write without redirecting file descriptors.
// Writes are serialised: lines of different threads never interleave.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace CommonLang {

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  // Writes `line` followed by a line end.
  virtual void WriteLine(std::string_view line) = 0;
  virtual void Flush() {}
};

// Keeps every line written, for tests.
class CaptureConsoleSink : public ConsoleSink {
 public:
  void WriteLine(std::string_view line) override;
  void Flush() override;
  // Returns the lines written so far and forgets them.
  std::vector<std::string> TakeLines();
  int FlushCount() const;

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
  int mFlushes = 0;
};

class Console {
 public:
  static void WriteLine(std::string_view line);
  static void Flush();
  // Replaces the sink (null restores standard output); returns the old one.
  static std::shared_ptr<ConsoleSink> SetSink(std::shared_ptr<ConsoleSink> sink);
};

// Installs a capture sink for the lifetime of the object.
class ScopedConsoleCapture {
 public:
  ScopedConsoleCapture();
  ~ScopedConsoleCapture();
  ScopedConsoleCapture(const ScopedConsoleCapture&) = delete;
  ScopedConsoleCapture& operator=(const ScopedConsoleCapture&) = delete;
  CaptureConsoleSink& Sink() { return *mSink; }
  std::vector<std::string> TakeLines() { return mSink->TakeLines(); }

 private:
  std::shared_ptr<CaptureConsoleSink> mSink;
  std::shared_ptr<ConsoleSink> mPrevious;
};

}  // namespace CommonLang
