/*
 * Finds the persistent data folder on the first request and then serves it from a static string,
 * with a mutex held around each access.
 */
#include "resources/path_tool.h"

#include <mutex>

#include "game_utils/fun.h"
#include "platform/engine/screen.h"

namespace CommonComponent {
namespace {

std::mutex& PathToolLock() {
  static std::mutex lock;
  return lock;
}

std::string& PathToolFolder() {
  static std::string s_persistentDataPath;
  return s_persistentDataPath;
}

}  // namespace

std::string PathTool::GetPersistentDataPath() {
  const std::lock_guard<std::mutex> guard(PathToolLock());
  std::string& folder = PathToolFolder();
  // The return value is copied while the lock is still held, so callers never share the cached
  // string.
  if (!folder.empty()) return folder;
  std::string found = Platform::Engine::Application::PersistentDataPath();
  if (found.empty()) found = InternalGetPersistentDataPath();
  if (found.empty()) Fun::LogErr(std::string("Application PersistentDataPath is empty."));
  // Storing an empty result leaves the cache empty, so the next call searches, and logs, again.
  folder = found;
  return found;
}

// Without an OS bridge there is no external-storage folder to ask for.
std::string PathTool::InternalGetPersistentDataPath() { return {}; }

std::string PathTool::GetPackageName() { return {}; }

void PathTool::TEST_Reset() {
  const std::lock_guard<std::mutex> guard(PathToolLock());
  PathToolFolder().clear();
}

}  // namespace CommonComponent
