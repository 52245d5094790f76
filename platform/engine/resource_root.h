#pragma once

// ResourceRoot: the client's resources (texts, object templates) read by
// path from one root, a folder on disk or a map in memory for tests.
//
// Paths are relative, with '/' between segments ("Templates/Demo.json").
// Both roots check a path the same way before reading: an empty, absolute,
// drive- or scheme-prefixed, backslashed or NUL-bearing path, or one with
// an empty, "." or ".." segment, throws CommonLang::PathRefusedException
// (an ArgumentException) with the message "resource path '<path>' <cause>".
// A folder root also refuses a file whose real path, links resolved, lies
// outside the folder's real path. A path with nothing there (or no regular
// file: a folder, a FIFO) reads as absent. What a root reads is capped at
// MaxBytes(); a larger file throws CommonLang::IOException, as does a file
// that cannot be read.
//
// Threading: a root is not changed after it is set up (MemoryResourceRoot::Add
// aside); reads may run on any thread.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/confined_folder.h"

namespace Platform::Engine {

class ResourceRoot {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{4} << 20;
  // The extensions LoadText tries, in this order.
  static constexpr std::string_view kTextExtensions[] = {".txt", ".json", ".lua", ".bytes"};

  explicit ResourceRoot(size_t maxBytes = kDefaultMaxBytes) : mMaxBytes(maxBytes) {}
  virtual ~ResourceRoot() = default;
  ResourceRoot(const ResourceRoot&) = delete;
  ResourceRoot& operator=(const ResourceRoot&) = delete;

  size_t MaxBytes() const noexcept { return mMaxBytes; }

  // Returns the text of the file `path` (extension included); none when
  // absent. Throws as the top comment says.
  std::optional<std::string> ReadText(std::string_view path) const;
  // Returns the text of the first of `path` + each of kTextExtensions that
  // is there ("Config/Lang" finds "Config/Lang.json"); none when none is.
  std::optional<std::string> LoadText(std::string_view path) const;
  // Returns true iff ReadText(path) would find a file.
  bool Exists(std::string_view path) const;

  // Throws PathRefusedException unless `path` may name a resource.
  static void CheckPath(std::string_view path);

 protected:
  // Reads the checked `path`; none when absent. Throws IOException for a
  // file larger than `maxBytes`.
  virtual std::optional<std::string> ReadChecked(const std::string& path, size_t maxBytes) const = 0;
  [[noreturn]] static void ThrowTooLarge(std::string_view path, size_t maxBytes);

 private:
  size_t mMaxBytes;
};

// Resources in a folder: "Templates/Demo.json" is <folder>/Templates/Demo.json.
// The folder's real path is fixed when the root is made (see
// CommonLang::ConfinedFolder).
class FolderResourceRoot final : public ResourceRoot {
 public:
  explicit FolderResourceRoot(std::filesystem::path folder, size_t maxBytes = kDefaultMaxBytes);
  const std::filesystem::path& Folder() const noexcept { return mFolder.Root(); }

 protected:
  std::optional<std::string> ReadChecked(const std::string& path, size_t maxBytes) const override;

 private:
  CommonLang::ConfinedFolder mFolder;
};

// Resources held in memory, keyed by path.
class MemoryResourceRoot final : public ResourceRoot {
 public:
  explicit MemoryResourceRoot(size_t maxBytes = kDefaultMaxBytes) : ResourceRoot(maxBytes) {}
  // Sets the text at `path`. Throws PathRefusedException for a path no
  // root would read. Not to be called while another thread reads.
  void Add(std::string_view path, std::string text);

 protected:
  std::optional<std::string> ReadChecked(const std::string& path, size_t maxBytes) const override;

 private:
  std::map<std::string, std::string, std::less<>> mFiles;
};

}  // namespace Platform::Engine
