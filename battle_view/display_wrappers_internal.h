#pragma once

// The guard around every handler a display wrapper or a battle signal
// raises: a view-side fault is written to the engine's error log and never
// reaches the zone mirror's dispatch, so the zone step always completes.

#include <string_view>
#include <utility>

namespace BattleViewInternal {

// Writes the exception being handled as an engine error naming `owner`
// and `event`. REQUIRES: called inside a catch block.
void LogHandlerFault(std::string_view owner, std::string_view event);

// Calls `handler(args...)` when it is set; a throw is logged.
template <class F, class... A>
void RaiseGuarded(std::string_view owner, std::string_view event, const F& handler, A&&... args) {
  if (!handler) return;
  try {
    handler(std::forward<A>(args)...);
  } catch (...) {
    LogHandlerFault(owner, event);
  }
}

// Raises a multicast `list` (its subscribers in order); a throw ends that
// raise and is logged.
template <class L, class... A>
void InvokeGuarded(std::string_view owner, std::string_view event, const L& list, A&&... args) {
  try {
    list.Invoke(std::forward<A>(args)...);
  } catch (...) {
    LogHandlerFault(owner, event);
  }
}

}  // namespace BattleViewInternal
