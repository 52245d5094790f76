#pragma once

// Clipboard: the system's copy buffer, one text for the whole process
// (empty at start). Meant for the main thread; it is locked, so another
// thread reading it is safe too.

#include <string>

namespace Platform::Engine {

class Clipboard {
 public:
  Clipboard() = delete;

  static void SetText(std::string text);
  static std::string GetText();
};

}  // namespace Platform::Engine
