#pragma once

// Where script files come from. A script is named by a resource path such
// as "Scene/9001"; the root adds ".lua". Paths are confined to the root:
// empty, absolute, drive-prefixed, backslashed, NUL-bearing paths and
// empty, "." or ".." segments are refused with PathRefusedException (an
// ArgumentException), whichever root is used, so a test root and a folder
// root accept the same names. A folder root also refuses a file whose real
// path, links resolved, leaves the folder.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Lua {

// Throws ArgumentException when `path` may leave the root.
void CheckScriptPath(std::string_view path);

class ScriptRoot {
 public:
  virtual ~ScriptRoot() = default;
  // The text of the script at `path`; none when there is no such file.
  // Throws ArgumentException for a path outside the root, IOException when
  // the file cannot be read.
  std::optional<std::string> Read(std::string_view path) const;

 protected:
  virtual std::optional<std::string> ReadChecked(const std::string& fileName) const = 0;
};

// Scripts in a folder: "Scene/9001" is <folder>/Scene/9001.lua.
class FolderScriptRoot final : public ScriptRoot {
 public:
  explicit FolderScriptRoot(std::filesystem::path folder) : mFolder(std::move(folder)) {}

 protected:
  std::optional<std::string> ReadChecked(const std::string& fileName) const override;

 private:
  std::filesystem::path mFolder;
};

// Scripts held in memory, keyed by file name ("Scene/9001.lua").
class MemoryScriptRoot final : public ScriptRoot {
 public:
  MemoryScriptRoot() = default;
  explicit MemoryScriptRoot(std::map<std::string, std::string> files) : mFiles(std::move(files)) {}
  void Add(std::string fileName, std::string text) {
    mFiles[std::move(fileName)] = std::move(text);
  }

 protected:
  std::optional<std::string> ReadChecked(const std::string& fileName) const override;

 private:
  std::map<std::string, std::string> mFiles;
};

// The scripts of another root, each asked for once and kept (the answer
// that there is no such file too): battles run one after another, or side
// by side on several threads, read each file once. It also keeps the
// compiled form of a file that a state hands it, so the states made over
// it compile each file once. Safe to share between threads.
class CachedScriptRoot final : public ScriptRoot {
 public:
  explicit CachedScriptRoot(std::shared_ptr<const ScriptRoot> source);

  // The compiled form kept for the file `path`'s text (as Read names it);
  // null when none was kept.
  std::shared_ptr<const std::string> Compiled(std::string_view path) const;
  // Keeps `compiled` for `path` unless one is kept; returns the kept one.
  std::shared_ptr<const std::string> KeepCompiled(std::string_view path, std::string compiled) const;

 protected:
  std::optional<std::string> ReadChecked(const std::string& fileName) const override;

 private:
  std::shared_ptr<const ScriptRoot> mSource;
  mutable std::mutex mLock;
  mutable std::map<std::string, std::optional<std::string>, std::less<>> mTexts;
  mutable std::map<std::string, std::shared_ptr<const std::string>, std::less<>> mCompiled;
};

}  // namespace Platform::Lua
