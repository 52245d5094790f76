#pragma once

// CommonComponent::PathTool: the application's persistent data folder,
// found once and kept for the process. The engine's folder comes first;
// where it is empty the external-storage form from the OS bridge stands
// in. This platform has no such bridge, so that form and the package name
// are empty texts.
//
// Thread-safe.

#include <string>

namespace CommonComponent {

class PathTool {
 public:
  // Returns the persistent data folder; logs "Application
  // PersistentDataPath is empty." when none is found.
  static std::string GetPersistentDataPath();
  // Returns the external-storage form of the folder, or the empty text.
  static std::string InternalGetPersistentDataPath();
  // Returns the application's package name, or the empty text.
  static std::string GetPackageName();

  // Test hook: forgets the folder found.
  static void TEST_Reset();
};

}  // namespace CommonComponent
