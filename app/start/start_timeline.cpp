/*
 * Collects stamped lines from two sources, direct calls to Add and the engine log it subscribes to
 * for as long as it lives. One mutex guards the lines, the error count and texts, and the frame
 * state, since log entries may come from any thread. Error entries are also counted, with the
 * first and the latest text kept.
 */
#include "app/start/start_timeline.h"

#include <string_view>
#include <utility>

#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The boot's load-time lines carry milliseconds that differ from run to
// run; the timeline keeps them as "(ms)", so two runs read the same.
std::string StartTimelineUntimed(const std::string& text) {
  // The search is case sensitive, hence both spellings. "load useMS = 35 done" becomes "load useMS
  // = (ms) done"; a mark with no digits after it is passed over and the next one tried.
  for (const std::string_view mark : {"useMS = ", "UseMS = "}) {
    const size_t at = text.find(mark);
    if (at == std::string::npos) continue;
    size_t from = at + mark.size();
    while (from < text.size() && text[from] == ' ') ++from;
    size_t to = from;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
    if (to == from) continue;
    return text.substr(0, from) + "(ms)" + text.substr(to);
  }
  return text;
}

}  // namespace

// The token is the last member declared, so the lock and the lines already exist if an entry
// arrives while the subscription is being made.
StartTimeline::StartTimeline()
    : mToken(Engine::EngineLog::Subscribe([this](const Engine::LogEntry& e) { Log(e); })) {}

StartTimeline::~StartTimeline() { Engine::EngineLog::Unsubscribe(mToken); }

void StartTimeline::SetRuntime(const Engine::Runtime* runtime) {
  const std::lock_guard<std::mutex> guard(mLock);
  // Reads the old runtime's frame count a last time before it is replaced, so that lines added
  // with a null runtime carry its final frame.
  Frame();
  mRuntime = runtime;
}

void StartTimeline::Add(std::string source, std::string text) {
  const std::lock_guard<std::mutex> guard(mLock);
  mLines.push_back(StartLine{Frame(), std::move(source), std::move(text)});
}

std::vector<StartLine> StartTimeline::Take() {
  const std::lock_guard<std::mutex> guard(mLock);
  return std::move(mLines);
}

int32_t StartTimeline::Errors() {
  const std::lock_guard<std::mutex> guard(mLock);
  return mErrors;
}

std::string StartTimeline::FirstError() {
  const std::lock_guard<std::mutex> guard(mLock);
  return mFirstError;
}

std::string StartTimeline::LastError() {
  const std::lock_guard<std::mutex> guard(mLock);
  return mLastError;
}

void StartTimeline::Log(const Engine::LogEntry& entry) {
  const std::lock_guard<std::mutex> guard(mLock);
  std::string text = std::string(Engine::LogTypeName(entry.type)) + ": " + StartTimelineUntimed(entry.text);
  if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Assert ||
      entry.type == Engine::LogType::Exception) {
    // The stack trace, when there is one, goes in front of the text here but in brackets at the
    // end of the timeline line. The error texts keep their original milliseconds.
    mLastError = entry.stackTrace.empty() ? entry.text : entry.stackTrace + ": " + entry.text;
    if (mErrors++ == 0) mFirstError = mLastError;
    if (!entry.stackTrace.empty()) text += " [" + entry.stackTrace + "]";
  }
  mLines.push_back(StartLine{Frame(), "log", std::move(text)});
}

// The caller must hold the lock, as this reads the runtime and writes the last frame. Off the main
// thread, or without a runtime, the remembered frame is returned unchanged.
int64_t StartTimeline::Frame() {
  if (mRuntime != nullptr && mRuntime->IsMainThread()) mLastFrame = mRuntime->FrameCount();
  return mLastFrame;
}

}  // namespace tolvane
