#pragma once

// LogConsolePort: where Fun's lines meet the developer console. The console
// installs itself while it exists; with none installed Fun writes to the
// engine log only.
//
// Threading: Install and Current may be called from any thread; the
// console must accept AddMessage from any thread.

#include <memory>
#include <string_view>

namespace GameUtils {

class LogConsolePort {
 public:
  virtual ~LogConsolePort() = default;

  // Returns the console's log switch: whether plain "LOG:" lines are written.
  virtual bool LogOn() const = 0;
  // Files `text` under `tag`.
  virtual void AddMessage(std::string_view tag, std::string_view text) = 0;
  // Enables the console and sets its log switch iff `on`; otherwise
  // disables it and clears the switch.
  virtual void SwitchOn(bool on) = 0;

  // Makes `console` the current one; null removes it.
  static void Install(std::shared_ptr<LogConsolePort> console);
  // Returns the current console, or null when there is none.
  static std::shared_ptr<LogConsolePort> Current();
};

}  // namespace GameUtils
