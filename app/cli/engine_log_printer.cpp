/*
 * Sorts engine log entries into error, warning and plain lines and, while an EngineLogPrinter is
 * subscribed, counts the errors and can print each line. The count and the printed word rest on
 * the same test, so they agree.
 */
#include "app/cli/engine_log_printer.h"

#include <cstdio>
#include <string_view>

#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"

namespace tolvane {

namespace {

namespace Engine = Platform::Engine;

// The client's levelled error lines: the part of their pattern before the
// text.
std::string_view EngineLogErrPrefix() {
  const std::string_view pattern = Fun::FORMAT_ERROR;
  return pattern.substr(0, pattern.find("{0}"));
}

// `text` without "<color=...>" and "</color>" tags.
std::string EngineLogPlain(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Skips a tag up to its '>', so "<color=red>hi</color>" gives "hi". A tag that is never closed
    // by '>' is kept as text.
    if (text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0) {
      const size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    out += text[i++];
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

}  // namespace

bool IsErrorLevelEntry(const Engine::LogEntry& entry) {
  switch (entry.type) {
    case Engine::LogType::Error:
    case Engine::LogType::Assert:
    case Engine::LogType::Exception:
      return true;
    case Engine::LogType::Log:
      return std::string_view(entry.text).starts_with(EngineLogErrPrefix());
    case Engine::LogType::Warning:
      return false;
  }
  return false;
}

std::string EngineLogLine(const Engine::LogEntry& entry) {
  const char* kind = IsErrorLevelEntry(entry)                   ? "error: "
                     : entry.type == Engine::LogType::Warning ? "warning: "
                                                              : "log: ";
  std::string text = EngineLogPlain(entry.text);
  // Checked only once the tags are gone, since a colour tag may stand before the "ERR: " mark.
  if (entry.type == Engine::LogType::Log && text.starts_with("ERR: ")) text.erase(0, 5);
  return kind + text;
}

EngineLogPrinter::EngineLogPrinter(bool print) {
  mToken = Engine::EngineLog::Subscribe([this, print](const Engine::LogEntry& entry) {
    if (IsErrorLevelEntry(entry)) ++mErrors;
    if (!print) return;
    const std::string line = EngineLogLine(entry) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  });
}

// The subscribed function holds `this`, so it must be taken off before the object goes.
EngineLogPrinter::~EngineLogPrinter() { Engine::EngineLog::Unsubscribe(mToken); }

}  // namespace tolvane
