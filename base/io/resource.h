#pragma once

// Resource: the one access point through which every data file is read
// (editor data, templates, lists, settings, XML documents). Behind it sits
// a replaceable source, the IResourceLoader; it starts as a
// DefaultResourceLoader over the file system, and the game installs its
// own loader for packaged data at start-up.
//
// Paths are plain texts. The current loader may be replaced from any
// thread (the swap is locked); calls made meanwhile go to the old or the
// new loader.
//
// Data folders: a reader of a folder of data (the editor data loader)
// declares it once. A loader over the file system then opens a file that
// lies inside a declared folder only when the file's real path, links
// resolved, stays inside the folder's real path (base/files/
// confined_folder.h).

#include <filesystem>
#include <memory>
#include <string_view>

#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

// A source of data files. Implementations must be safe to call from any
// thread that loads data.
class IResourceLoader {
 public:
  virtual ~IResourceLoader() = default;
  // Returns true iff data exists at `path`.
  virtual bool ExistData(const Str& path) = 0;
  // Returns the whole data, or null when missing.
  virtual Ref<ByteArray> LoadData(const Str& path) = 0;
  // Returns a readable stream, or null when missing (Resource then falls
  // back to LoadData).
  virtual Ref<Stream> LoadDataAsStream(const Str& path) = 0;
};

class Resource {
 public:
  // Replaces the current loader for every later call. Null restores a new
  // default loader.
  static void SetLoader(std::shared_ptr<IResourceLoader> loader);
  static std::shared_ptr<IResourceLoader> CurrentLoader();

  static bool ExistData(const Str& path);
  static Ref<ByteArray> LoadData(const Str& path);
  // The loader's stream; when it has none, its bytes in a memory stream
  // positioned at 0; null when both are missing.
  static Ref<Stream> LoadDataAsStream(const Str& path);
  // The data decoded as UTF-8 (malformed bytes become U+FFFD; a leading
  // byte-order mark stays as U+FEFF); null when missing.
  static Str LoadAllText(const Str& path);
  // Returns `path` with every '\' replaced by '/'.
  static Str FormatPath(const Str& path);

  // Declares `folder` (made absolute from the working directory) a data
  // folder for the rest of the process. Null or empty does nothing.
  static void AddDataFolder(const Str& folder);
  // Returns the innermost declared data folder that holds `path` as text
  // (made absolute and normalised, links not resolved), or an empty path.
  static std::filesystem::path DataFolderOf(std::string_view path);
};

}  // namespace CommonLang
