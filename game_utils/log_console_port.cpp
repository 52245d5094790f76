#include "game_utils/log_console_port.h"

#include <mutex>
#include <utility>

namespace GameUtils {
namespace {

struct ConsoleSlot {
  std::mutex lock;
  std::shared_ptr<LogConsolePort> console;
};

ConsoleSlot& TheConsoleSlot() {
  static ConsoleSlot* const slot = new ConsoleSlot();  // never freed: threads may log during exit
  return *slot;
}

}  // namespace

void LogConsolePort::Install(std::shared_ptr<LogConsolePort> console) {
  ConsoleSlot& slot = TheConsoleSlot();
  std::shared_ptr<LogConsolePort> old;
  {
    std::lock_guard<std::mutex> guard(slot.lock);
    old = std::exchange(slot.console, std::move(console));
  }
  // `old` is released outside the lock.
}

std::shared_ptr<LogConsolePort> LogConsolePort::Current() {
  ConsoleSlot& slot = TheConsoleSlot();
  std::lock_guard<std::mutex> guard(slot.lock);
  return slot.console;
}

}  // namespace GameUtils
