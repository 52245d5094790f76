/*
 * Turns script paths into texts through one public entry, Read, which checks the path and adds
 * ".lua" before a root's ReadChecked sees it. The folder root reads through a ConfinedFolder and
 * the memory root searches a map. The cached root keeps its source's answers, and compiled forms
 * beside them.
 */
#include "platform/lua/script_root.h"

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"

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

CachedScriptRoot::CachedScriptRoot(std::shared_ptr<const ScriptRoot> source) : mSource(std::move(source)) {
  if (mSource == nullptr) throw CommonLang::ArgumentNullException("source");
}

std::optional<std::string> CachedScriptRoot::ReadChecked(const std::string& fileName) const {
  // A kept "no such file" counts as found: `kept` is then a valid pointer to an empty optional.
  if (const auto* kept = mTexts.Find(fileName)) return *kept;
  // Read outside the lock; a file read twice at once is kept once. A
  // failed read is not kept: it fails again the next time.
  constexpr std::string_view kSuffix = ".lua";
  // The source's Read adds the suffix itself, so it is cut here: "Scene/9001.lua", 14 characters,
  // is asked for as the first 10.
  std::optional<std::string> text =
      mSource->Read(std::string_view(fileName).substr(0, fileName.size() - kSuffix.size()));
  return *mTexts.Keep(fileName, std::move(text));
}

// Keyed by the path without ".lua", unlike mTexts.
const std::string* CachedScriptRoot::Compiled(std::string_view path) const {
  return mCompiled.Find(path);
}

const std::string* CachedScriptRoot::KeepCompiled(std::string_view path, std::string compiled) const {
  return mCompiled.Keep(path, std::move(compiled));
}

}  // namespace Platform::Lua
