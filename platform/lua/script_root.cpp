#include "platform/lua/script_root.h"

#include "base/files/confined_folder.h"

namespace Platform::Lua {

void CheckScriptPath(std::string_view path) {
  CommonLang::CheckConfinedName(path, CommonLang::NameForm::Path, "script path", "the script folder");
}

std::optional<std::string> ScriptRoot::Read(std::string_view path) const {
  CheckScriptPath(path);
  return ReadChecked(std::string(path) + ".lua");
}

std::optional<std::string> FolderScriptRoot::ReadChecked(const std::string& fileName) const {
  const CommonLang::ConfinedFolder folder(mFolder, "the script folder", "script path");
  const auto bytes = folder.ReadFile(fileName);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> MemoryScriptRoot::ReadChecked(const std::string& fileName) const {
  const auto it = mFiles.find(fileName);
  if (it == mFiles.end()) return std::nullopt;
  return it->second;
}

}  // namespace Platform::Lua
