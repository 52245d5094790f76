#pragma once

// StartTimeline: what happens while the client starts, one line per
// happening, each stamped with the engine frame it happened in. The boot
// and what watches the start add their own lines; every engine log line
// joins in.
// A log line from a worker thread takes the frame the main thread last saw.
//
// Threading: Add and the log lines from any thread; the rest on the thread
// that made it.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Engine {
class Runtime;
struct LogEntry;
}  // namespace Platform::Engine

namespace tolvane {

struct StartLine {
  int64_t frame = 0;
  std::string source;  // "boot", "gate", "ui", "net", ... or "log"
  std::string text;    // for a log line "<type>: <text>"
};

class StartTimeline {
 public:
  StartTimeline();
  ~StartTimeline();
  StartTimeline(const StartTimeline&) = delete;
  StartTimeline& operator=(const StartTimeline&) = delete;

  // The runtime whose frames stamp the lines (null: keep the last frame).
  void SetRuntime(const Platform::Engine::Runtime* runtime);
  void Add(std::string source, std::string text);

  // The lines so far, moved out.
  std::vector<StartLine> Take();
  int32_t Errors();
  std::string FirstError();
  // The error entry logged last, as FirstError gives it.
  std::string LastError();

 private:
  void Log(const Platform::Engine::LogEntry& entry);
  int64_t Frame();

  std::mutex mLock;
  const Platform::Engine::Runtime* mRuntime = nullptr;
  int64_t mLastFrame = 0;
  std::vector<StartLine> mLines;
  int32_t mErrors = 0;
  std::string mFirstError;
  std::string mLastError;
  int64_t mToken;
};

}  // namespace tolvane
