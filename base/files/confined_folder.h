#pragma once

// ConfinedFolder: files named by data, opened only inside their folder.
//
// A name from data ("units/knight.xml", "tiny.map") is first checked as
// text: it must be relative, use '/' between segments, and hold no NUL,
// backslash, drive or scheme prefix, empty, "." or ".." segment; a plain
// name holds no '/' either. Then the entry's real path, every link
// resolved, must lie inside the folder's real path: links that stay inside
// are followed, links that lead out are refused. An entry is first opened
// as a place only (nothing read) and checked where the system says that
// place lies; only a regular file inside is then opened for reading,
// through the same place, so a FIFO or device is never opened and a link
// swapped in meanwhile cannot lead out. Where the system cannot tell an
// open place's path, the path is resolved segment by segment, the file
// opened without following links and its real path checked again.
//
// The folder's own real path is resolved once, when the object is made
// (or at each use while it cannot be resolved, so a folder that appears
// later is found). Every entry is still resolved at each use and checked
// against that path: a root that is swapped for a link to elsewhere
// afterwards confines to the folder it was when made, and its entries
// are refused as outside; a root removed afterwards has no entries.
//
// A writer asks for the place to write an entry (WritablePath): the
// folders on its way that exist must resolve inside, so a file is never
// made or replaced through a link that leads out; folders still missing
// are the writer's to make, as plain folders inside. An open descriptor
// can be checked against the folder as well (CheckOpened), for a file a
// library opened itself.
//
// Refusals throw PathRefusedException naming the path and the cause; a
// file that exists but cannot be read throws IOException. A missing entry
// is no error: the lookups return nothing.
//
// Thread-safe: an object holds only its root, its real path and its texts,
// none changed after it is made.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonLang {

// A path from data that would leave its folder.
class PathRefusedException : public ArgumentException {
 public:
  explicit PathRefusedException(std::string message) : ArgumentException(std::move(message), "path") {}
  const char* KindName() const noexcept override { return "PathRefusedException"; }
};

enum class NameForm {
  Path,       // segments joined by '/'
  PlainName,  // one segment
};

// Throws PathRefusedException, with the message "<label> '<name>' <cause>",
// unless `name` may name an entry inside a folder. `folder` words the
// folder for the ".." cause ("leaves <folder>").
void CheckConfinedName(std::string_view name, NameForm form = NameForm::Path, std::string_view label = "path",
                       std::string_view folder = "its folder");

// True iff `path` made absolute from the working directory and normalised
// lies inside `root` made so (or is `root`). Links are not resolved.
bool LexicallyInside(const std::filesystem::path& root, const std::filesystem::path& path);

class ConfinedFolder {
 public:
  // The largest file ReadFile reads; a larger one throws IOException.
  static constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;

  // `folder` and `label` word the messages: ConfinedFolder(dir, "the map
  // folder", "map file name").
  explicit ConfinedFolder(std::filesystem::path root, std::string folder = "its folder",
                          std::string label = "path");

  const std::filesystem::path& Root() const noexcept { return mRoot; }

  // Throws PathRefusedException unless `name` may name an entry here.
  void CheckName(std::string_view name, NameForm form = NameForm::Path) const;

  // Returns the real path of `name` inside the folder, or nothing when no
  // entry is there (a dangling link included). Throws
  // PathRefusedException when the name is refused or its real path lies
  // outside the folder's real path.
  std::optional<std::filesystem::path> Resolve(std::string_view name, NameForm form = NameForm::Path) const;
  // The same for a path already joined to the root.
  // REQUIRES: LexicallyInside(Root(), path).
  std::optional<std::filesystem::path> ResolvePath(const std::filesystem::path& path) const;

  // Returns the bytes of the regular file `name`; nothing when no regular
  // file is there. Throws as Resolve does, and IOException when the file
  // cannot be read or is larger than `maxBytes`.
  std::optional<std::vector<uint8_t>> ReadFile(std::string_view name, NameForm form = NameForm::Path,
                                               uint64_t maxBytes = kMaxFileBytes) const;
  // The same for a path already joined to the root.
  // REQUIRES: LexicallyInside(Root(), path).
  std::optional<std::vector<uint8_t>> ReadPath(const std::filesystem::path& path,
                                               uint64_t maxBytes = kMaxFileBytes) const;

  // Returns where to write `name`: the real path of its deepest folder that
  // exists, joined with the segments below it (the entry's own real path
  // when it exists). Throws PathRefusedException when the name is refused,
  // when that folder or the entry resolves outside the folder's real path,
  // and when the entry is a link that leads nowhere (a writer would make
  // its target, wherever it points). A root that does not exist yet gives
  // the joined path: there is no link inside it to follow.
  std::filesystem::path WritablePath(std::string_view name, NameForm form = NameForm::Path) const;
  // The same for a path already joined to the root.
  // REQUIRES: LexicallyInside(Root(), path).
  std::filesystem::path WritablePathOf(const std::filesystem::path& path) const;

  // Copies the folder's tree into `target`, made as needed (files there
  // are replaced). A link that stays inside is copied as a link to the
  // same place in the copy; a link that leads out, or to nothing, throws
  // PathRefusedException naming it (what was copied before stays). FIFOs,
  // devices and sockets are no data and are left out. Throws IOException
  // when an entry cannot be read or written.
  void CopyTree(const std::filesystem::path& target) const;

  // Throws PathRefusedException, naming `shown`, unless the file open as
  // `fd` lies inside the folder's real path (where the system tells an
  // open file's path; elsewhere nothing is checked).
  void CheckOpened(int fd, std::string_view shown) const;

 private:
  std::optional<std::filesystem::path> ResolveNamed(const std::filesystem::path& path, std::string_view shown) const;
  std::optional<std::vector<uint8_t>> ReadNamed(const std::filesystem::path& path, std::string_view shown,
                                                uint64_t maxBytes) const;
  // ReadNamed where the system cannot tell an open place's real path:
  // the path resolved segment by segment, then opened without following
  // a link and checked again once open.
  std::optional<std::vector<uint8_t>> ReadResolved(const std::filesystem::path& path, std::string_view shown,
                                                   uint64_t maxBytes) const;
  // The bytes of the regular file open as `fd`, `size` long when opened.
  std::optional<std::vector<uint8_t>> ReadOpened(int fd, uint64_t size, std::string_view shown,
                                                 uint64_t maxBytes) const;
  // Throws PathRefusedException unless `real` lies inside `realRoot`.
  void CheckInside(const std::filesystem::path& realRoot, const std::filesystem::path& real,
                   std::string_view shown) const;
  std::filesystem::path WritableNamed(const std::filesystem::path& path, std::string_view shown) const;
  [[noreturn]] void Refuse(std::string_view shown, const std::string& cause) const;
  // The root's real path; `ec` tells why there is none.
  std::filesystem::path RealRoot(std::error_code& ec) const;

  std::filesystem::path mRoot;
  std::optional<std::filesystem::path> mRealRoot;  // resolved when made
  std::string mFolder;
  std::string mLabel;
};

}  // namespace CommonLang
