/*
 * Reads script texts from a confined folder and keeps each one by asset path, and makes loaders
 * from a factory shared under a mutex.
 */
#include "frame/ports/lua_asset_loader.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& LuaAssetFactoryLock() {
  static std::mutex lock;
  return lock;
}

LuaAssetLoaderFactory& LuaAssetFactorySlot() {
  static LuaAssetLoaderFactory factory;
  return factory;
}

std::string LuaAssetFileName(std::string_view path) {
  return std::string(path) + ".lua";
}

}  // namespace

FolderLuaAssetLoader::FolderLuaAssetLoader(std::filesystem::path folder)
    : mFolder(std::move(folder), "the resource folder", "asset path") {}

bool FolderLuaAssetLoader::IsExist(std::string_view path) {
  if (mLoaded.find(path) != mLoaded.end()) return true;
  try {
    // Checked before ".lua" is added: a final ".." would become "...lua" and no longer be a
    // refused segment.
    mFolder.CheckName(path);
    return mFolder.Resolve(LuaAssetFileName(path)).has_value();
  } catch (const CommonLang::PathRefusedException&) {
    return false;
  }
}

std::optional<std::string> FolderLuaAssetLoader::LoadText(std::string_view path) {
  // Only names that passed CheckName are stored, so a hit skips the check and the disk.
  if (const auto it = mLoaded.find(path); it != mLoaded.end()) return it->second;
  mFolder.CheckName(path);  // the name as given, before the extension
  const auto bytes = mFolder.ReadFile(LuaAssetFileName(path));
  // A miss is not remembered, so a file added later is found.
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  mLoaded.emplace(std::string(path), text);
  return text;
}

void SetLuaAssetLoaderFactory(LuaAssetLoaderFactory factory) {
  const std::lock_guard<std::mutex> guard(LuaAssetFactoryLock());
  LuaAssetFactorySlot() = std::move(factory);
}

std::unique_ptr<ILuaAssetLoader> MakeLuaAssetLoader() {
  LuaAssetLoaderFactory factory;
  {
    const std::lock_guard<std::mutex> guard(LuaAssetFactoryLock());
    // Copied so that the factory runs unlocked and may itself call SetLuaAssetLoaderFactory.
    factory = LuaAssetFactorySlot();
  }
  if (factory) return factory();
  return std::make_unique<FolderLuaAssetLoader>("res");
}
