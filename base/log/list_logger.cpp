/*
 * Gathers logged texts in a list until a reader takes them.
 */
#include "base/log/list_logger.h"

#include "base/lang/console.h"

namespace CommonLang {

ListLogger::ListLogger(Str name) {
  SetName(std::move(name));
}

void ListLogger::Print(std::string_view text) {
  std::lock_guard<std::mutex> g(mOutputLock);
  output.Add(Str(text));
  // Still under the lock, so console lines keep the list's order.
  if (EnableConsole.load(std::memory_order_relaxed)) Console::WriteLine(NamedLine(text));
}

void ListLogger::PopLogs(List<Str>& input) {
  std::lock_guard<std::mutex> g(mOutputLock);
  input.AddRange(output);
  output.Clear();
}

}  // namespace CommonLang
