/*
 * Keeps one string for the process behind a mutex; GetText copies it while the lock is held, so
 * callers never hold a reference into it.
 */
#include "platform/engine/render/clipboard.h"

#include <mutex>
#include <utility>

namespace Platform::Engine {

namespace {

std::mutex gClipboardLock;
std::string gClipboardText;

}  // namespace

void Clipboard::SetText(std::string text) {
  const std::lock_guard<std::mutex> guard(gClipboardLock);
  gClipboardText = std::move(text);
}

std::string Clipboard::GetText() {
  const std::lock_guard<std::mutex> guard(gClipboardLock);
  return gClipboardText;
}

}  // namespace Platform::Engine
