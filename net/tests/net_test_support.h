#pragma once

// Shared by the network tests: log lines looked up by a part of their text.

#include <string>

#include "platform/engine/engine_log.h"

namespace NetTestSupport {

// A captured line contains `part`.
inline bool Logged(const Platform::Engine::LogCapture& logs, const std::string& part) {
  for (const std::string& line : logs.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace NetTestSupport
