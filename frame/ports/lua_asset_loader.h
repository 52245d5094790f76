#pragma once

// Where the Lua environment reads its script texts: the resource layer's
// text assets, named by asset paths such as "LuaScripts/Main/Main". The
// resource layer sits above the frame, so the frame reads through this
// port; the composition root installs the real loader with
// SetLuaAssetLoaderFactory. With none installed a manager gets a folder
// loader over the working directory's "res" folder.
//
// Asset paths are confined to the loader's root: empty, absolute,
// drive-prefixed, backslashed paths and empty, "." or ".." segments are
// refused (CommonLang::PathRefusedException, an ArgumentException).
//
// Threading: a loader belongs to its manager; the factory may be set and
// read from any thread.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/confined_folder.h"

class ILuaAssetLoader {
 public:
  virtual ~ILuaAssetLoader() = default;
  // True when the resources hold a text asset at `path`; false for a
  // refused path.
  virtual bool IsExist(std::string_view path) = 0;
  // The bytes of the text asset at `path`, nothing when there is none.
  // The asset stays loaded (a second load hands out the same bytes) until
  // Destroy. Throws PathRefusedException for a refused path.
  virtual std::optional<std::string> LoadText(std::string_view path) = 0;
  // Releases every asset loaded through this loader; it stays usable.
  virtual void Destroy() = 0;
};

// Text assets in a folder: the asset "LuaScripts/Main/Main" is the file
// <folder>/LuaScripts/Main/Main.lua. Links that lead out of the folder are
// refused as well.
class FolderLuaAssetLoader final : public ILuaAssetLoader {
 public:
  explicit FolderLuaAssetLoader(std::filesystem::path folder);

  bool IsExist(std::string_view path) override;
  std::optional<std::string> LoadText(std::string_view path) override;
  void Destroy() override { mLoaded.clear(); }

  // How many assets are loaded now.
  size_t LoadedCount() const noexcept { return mLoaded.size(); }

 private:
  CommonLang::ConfinedFolder mFolder;
  std::map<std::string, std::string, std::less<>> mLoaded;
};

using LuaAssetLoaderFactory = std::function<std::unique_ptr<ILuaAssetLoader>()>;

// Installs the factory of the loaders that new managers use; null puts the
// default back.
void SetLuaAssetLoaderFactory(LuaAssetLoaderFactory factory);
// A new loader from the installed factory.
std::unique_ptr<ILuaAssetLoader> MakeLuaAssetLoader();
