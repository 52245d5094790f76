/*
 * Delivers joined log text to the engine log and the developer console. The header's templates
 * join the values and hand the text to the private writers here, while OutputLogToLua receives its
 * text ready and so tests the notice level itself. The console is optional and looked up at each
 * use, so its absence never stops an engine entry.
 */
#include "game_utils/fun.h"

#include <memory>

#include "game_utils/log_console_port.h"
#include "platform/engine/engine_log.h"

const Fun::Tag Fun::Tag::Server{"Server"};
const Fun::Tag Fun::Tag::GM{"GM"};
const Fun::Tag Fun::Tag::Map{"Map"};
const Fun::Tag Fun::Tag::Battle{"Battle"};
const Fun::Tag Fun::Tag::Under{"Under"};
const Fun::Tag Fun::Tag::Reserve{"待开发"};
const Fun::Tag Fun::Tag::Watch{"视野"};

namespace {

// `pattern` must contain "{0}". With FORMAT_WARING the marker is at 15, so the tail resumes at 18
// with "</color>". `text` is not scanned, so braces in it stay.
std::string FunFillPattern(std::string_view pattern, std::string_view text) {
  const size_t at = pattern.find("{0}");
  std::string line(pattern.substr(0, at));
  line += text;
  line += pattern.substr(at + 3);
  return line;
}

}  // namespace

void Fun::OutputLogToLua(int32_t level, std::string_view text) noexcept {
  if (level < NoticeLv.load(std::memory_order_relaxed)) return;
  try {
    WriteLevelled(level, std::string(text));
  } catch (...) {
    // A log line never fails its caller.
  }
}

void Fun::WriteLevelled(int32_t level, const std::string& text) {
  std::string line;
  switch (level) {
    case 0:
      line = text;
      break;
    case 1:
      line = FunFillPattern(FORMAT_WARING, text);
      break;
    case 2:
      line = FunFillPattern(FORMAT_ERROR, text);
      break;
    case 3:
      line = FunFillPattern(FORMAT_NOTICE, text);
      break;
    // Levels outside 0 to 3 land here. At the starting threshold of 4, level 4 passes and 3 does
    // not.
    default: {
      const std::shared_ptr<GameUtils::LogConsolePort> console =
          GameUtils::LogConsolePort::Current();
      if (console != nullptr && !console->LogOn()) return;
      line = FunFillPattern(FORMAT_NORMAL, text);
    }
  }
  Platform::Engine::EngineLog::Info(line);  // every level is an info entry, "ERR:" included
}

void Fun::WriteTagged(const Tag& tag, const std::string& text) {
  Platform::Engine::EngineLog::Info("[" + tag.name + "]" + text);
  FileInConsole(tag, text);
}

void Fun::WriteError(const std::string& text) {
  Platform::Engine::EngineLog::Error(text);
}

bool Fun::HasConsole() {
  return GameUtils::LogConsolePort::Current() != nullptr;
}

// Fetches the console again because it may have gone since HasConsole answered; the text is then
// dropped.
void Fun::FileInConsole(const Tag& tag, const std::string& text) {
  if (const std::shared_ptr<GameUtils::LogConsolePort> console =
          GameUtils::LogConsolePort::Current())
    console->AddMessage(tag.name, text);
}

void Fun::SetNoticeLv(int32_t level) {
  NoticeLv.store(level, std::memory_order_relaxed);
  if (const std::shared_ptr<GameUtils::LogConsolePort> console =
          GameUtils::LogConsolePort::Current())
    console->SwitchOn(level < 4);
}
