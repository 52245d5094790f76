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
  {
    const std::lock_guard<std::mutex> lock(mLock);
    if (const auto it = mTexts.find(fileName); it != mTexts.end()) return it->second;
  }
  // Read outside the lock; a file read twice at once is kept once. A
  // failed read is not kept: it fails again the next time.
  constexpr std::string_view kSuffix = ".lua";
  std::optional<std::string> text =
      mSource->Read(std::string_view(fileName).substr(0, fileName.size() - kSuffix.size()));
  const std::lock_guard<std::mutex> lock(mLock);
  return mTexts.try_emplace(fileName, std::move(text)).first->second;
}

std::shared_ptr<const std::string> CachedScriptRoot::Compiled(std::string_view path) const {
  const std::lock_guard<std::mutex> lock(mLock);
  const auto it = mCompiled.find(path);
  return it != mCompiled.end() ? it->second : nullptr;
}

std::shared_ptr<const std::string> CachedScriptRoot::KeepCompiled(std::string_view path, std::string compiled) const {
  auto made = std::make_shared<const std::string>(std::move(compiled));
  const std::lock_guard<std::mutex> lock(mLock);
  return mCompiled.try_emplace(std::string(path), std::move(made)).first->second;
}

}  // namespace Platform::Lua
