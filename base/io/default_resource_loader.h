#pragma once

// DefaultResourceLoader: data files from the file system.
//
//   "file://p"  the file p relative to the working directory, else the file
//               root + "/" + p (normalised to an absolute path);
//   "res://p"   a packaged resource: never found here;
//   p           the file p relative to the working directory only.
//
// A path holding a NUL character or a ".." step is never found (and
// logged at ERROR). The root is one value shared by all default loaders
// ("." at start).
//
// Confinement: a file found under the root, or lying inside a declared
// data folder (Resource::AddDataFolder), is read only when its real path,
// links resolved, stays inside that folder; such a file is read whole and
// served as a memory stream. A file under the root that leads out is
// logged and missing; one in a data folder throws PathRefusedException
// naming the path and where it leads. Other absolute paths stay readable.
// A folder's own real path is taken on its first lookup and kept, so a
// folder swapped for a link afterwards confines to where it was then.
//
// Thread-safe: the root and the kept folders are locked; a kept folder
// changes nothing once made.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/io/resource.h"
#include "base/log/logger.h"

namespace CommonLang {

class ConfinedFolder;

class DefaultResourceLoader : public Object, public IResourceLoader {
 public:
  static constexpr std::string_view PREFIX_FILE = "file://";
  static constexpr std::string_view PREFIX_RES = "res://";

  DefaultResourceLoader();
  // Also sets the shared root, as SetRoot does.
  explicit DefaultResourceLoader(const Str& root);

  static void SetRoot(const Str& root);
  static Str Root();

  // Throw ArgumentNullException for a null path. A failure while opening
  // or reading a file found directly at the path (a refusal included)
  // reaches the caller; one found under the root is logged and reads as
  // missing.
  bool ExistData(const Str& path) override;
  Ref<ByteArray> LoadData(const Str& path) override;
  Ref<Stream> LoadDataAsStream(const Str& path) override;

 protected:
  const Ref<Logger> log;

 private:
  struct Found {
    std::string file;
    bool underRoot;              // failures on it are logged, not thrown
    std::filesystem::path folder;  // the folder that confines it, or empty
    // The folder's kept confinement, so that reading the file resolves
    // the folder no second time.
    std::shared_ptr<const ConfinedFolder> confined;
  };
  // Where the data of `path` lies, or nothing when it is missing. A
  // reader passes `checkNow` false: reading checks the file as it opens
  // it, with the same outcome, so it is not checked twice.
  std::optional<Found> Locate(const Str& path, bool checkNow = true);
  // `found` when its real path stays inside its folder; nothing when it
  // vanished. Throws PathRefusedException when it leads out. Without
  // `checkNow` only its folder's confinement is taken.
  std::optional<Found> Confine(Found found, bool checkNow) const;
  // The whole file, read inside its folder; null when missing.
  Ref<ByteArray> ReadFound(const Found& found) const;
};

}  // namespace CommonLang
