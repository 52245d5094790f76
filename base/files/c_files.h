#pragma once

// CFiles: static file-system helpers: list a directory tree, make sure a
// directory chain exists, compare two file entries, copy a file or a whole
// tree with a filter and a shared progress counter.
//
// Failures of the file system reach the caller as IOException (a missing
// copy source as DirectoryNotFoundException); files copied before a
// failure stay. Links to directories are never followed into, so a link
// cycle cannot make a walk endless. The progress counter is atomic: a copy
// on one thread can be watched from another. Listing order is the order
// the file system gives.

#include <filesystem>
#include <functional>
#include <string>

#include "base/containers/atomic_cells.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"

namespace CommonLang {

CL_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException, "Could not find a part of the path.");

class CFiles {
 public:
  using Path = std::filesystem::path;
  // Sets `ignore` to true when `file` is not to be copied (it starts
  // false).
  using Filter = std::function<void(const Path& file, bool& ignore)>;

  // Returns every file in the tree under `dir`, depth first: a
  // directory's files, then each subdirectory's tree in turn.
  static Ref<List<Path>> listAllFiles(const Path& dir);
  // Appends them to `list`.
  static void listAllFiles(List<Path>& list, const Path& dir);

  // Creates `dir` and every missing parent, outermost first. An existing
  // directory does nothing.
  static void createDir(const Path& dir);
  // Makes sure the directory of `file` exists; the file is not created.
  static void createFile(const Path& file);
  // True iff the two entries' full paths are equal as texts (exact,
  // case-sensitive).
  static bool fileEquals(const Path& a, const Path& b);

  // Creates the destination's directory chain and copies the file. With
  // `overwrite` false an existing destination throws IOException.
  static void FileCopy(const Path& srcFile, const Path& dstFile, bool overwrite);

  // Copies the files of `sourceDirName` into `destDirName` (created when
  // missing), never overwriting, adding 1 to `progress` per file whether
  // copied or skipped by `filter` (null: copy all); with `copySubDirs` the
  // subdirectories follow, recursively.
  static void DirectoryCopy(const Path& sourceDirName, const Path& destDirName, bool copySubDirs,
                            const Filter& filter, AtomicInteger& progress);
};

}  // namespace CommonLang
