/*
 * Lists and copies directory trees and creates the directories a copy needs. Both tree walks read
 * one directory completely through ListDirectory, handle its files, and then recurse into its
 * subdirectories. Copying relies on createFile to prepare the destination's parents. File-system
 * calls report through error codes, which Fail turns into exceptions carrying the path and the
 * system's message.
 */
#include "base/files/c_files.h"

#include <vector>

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
  throw IOException(what + " '" + path.string() + "': " + ec.message());
}

bool IsRealDirectory(const fs::directory_entry& e) {
  std::error_code ec;
  // is_directory follows links, so the link test is what keeps linked directories out of a walk.
  // ListDirectory then finds such a link to be no regular file either and leaves it out, while a
  // link to a regular file is listed as a file.
  return e.is_directory(ec) && !e.is_symlink(ec);
}

// The files and the subdirectories of `dir`, each in listing order.
void ListDirectory(const fs::path& dir, std::vector<fs::path>* files, std::vector<fs::path>* dirs) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) Fail("Cannot list directory", dir, ec);
  for (const fs::directory_entry& e : it) {
    std::error_code kind;
    if (IsRealDirectory(e)) {
      if (dirs != nullptr) dirs->push_back(e.path());
    } else if (e.is_regular_file(kind)) {
      if (files != nullptr) files->push_back(e.path());
    }
  }
}

}  // namespace

Ref<List<CFiles::Path>> CFiles::listAllFiles(const Path& dir) {
  auto list = New<List<Path>>();
  listAllFiles(*list, dir);
  return list;
}

void CFiles::listAllFiles(List<Path>& list, const Path& dir) {
  std::vector<Path> files, dirs;
  ListDirectory(dir, &files, &dirs);
  // The listing is finished and its iterator closed before the recursion, so deep trees do not
  // hold one open directory per level.
  for (auto& f : files) list.Add(std::move(f));
  for (const auto& d : dirs) listAllFiles(list, d);
}

void CFiles::createDir(const Path& dir) {
  std::vector<Path> missing;
  std::error_code ec;
  // Climbs from the innermost directory up to the first one that exists: for "a/b/c" with only "a"
  // present it collects "a/b/c", then "a/b", and the loop below creates them in reverse. A
  // relative path ends the climb when its parent becomes empty.
  for (Path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    // The parent of a root is the root itself, so without this stop a root that is reported
    // missing would loop forever.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    fs::create_directory(*it, ec);
    if (ec) Fail("Cannot create directory", *it, ec);
  }
  // Catches a path that exists but is not a directory, for which nothing was collected or created
  // above.
  if (!fs::is_directory(dir, ec))
    Fail("Cannot create directory", dir, std::make_error_code(std::errc::not_a_directory));
}

void CFiles::createFile(const Path& file) {
  const Path dir = file.parent_path();
  // A bare file name has an empty parent, which createDir would reject.
  if (!dir.empty()) createDir(dir);
}

bool CFiles::fileEquals(const Path& a, const Path& b) {
  std::error_code ec;
  // The comparison is purely textual: "x/../b.txt" equals "b.txt", but a link and its target
  // differ.
  const Path fullA = fs::absolute(a, ec).lexically_normal();
  const Path fullB = fs::absolute(b, ec).lexically_normal();
  return fullA.native() == fullB.native();
}

void CFiles::FileCopy(const Path& srcFile, const Path& dstFile, bool overwrite) {
  // Runs before the source is checked, so the created directories remain even when the source
  // turns out to be missing.
  createFile(dstFile);
  std::error_code ec;
  if (!fs::is_regular_file(srcFile, ec))
    Fail("Could not find file", srcFile,
         std::make_error_code(std::errc::no_such_file_or_directory));
  if (!overwrite && fs::exists(dstFile, ec))
    Fail("The file already exists", dstFile, std::make_error_code(std::errc::file_exists));
  const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  fs::copy_file(srcFile, dstFile, options, ec);
  if (ec) Fail("Cannot copy file to", dstFile, ec);
}

void CFiles::DirectoryCopy(const Path& sourceDirName, const Path& destDirName, bool copySubDirs,
                           const Filter& filter, AtomicInteger& progress) {
  std::error_code ec;
  if (!fs::is_directory(sourceDirName, ec))
    throw DirectoryNotFoundException("Source directory does not exist or could not be found: " +
                                     sourceDirName.string());
  std::vector<Path> files, dirs;
  // Listed before the destination is created, so copying "a" into a new "a/b" does not pick up
  // "a/b" as a source. Without copySubDirs no subdirectories are collected, and the last loop has
  // nothing to do.
  ListDirectory(sourceDirName, &files, copySubDirs ? &dirs : nullptr);
  createDir(destDirName);
  for (const Path& file : files) {
    bool ignore = false;
    if (filter) filter(file, ignore);
    if (!ignore) FileCopy(file, destDirName / file.filename(), false);
    // Counted after the copy, so a file whose copy throws is not included.
    progress.IncrementAndGet();
  }
  for (const Path& dir : dirs)
    DirectoryCopy(dir, destDirName / dir.filename(), true, filter, progress);
}

}  // namespace CommonLang
