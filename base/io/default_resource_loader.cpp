/*
 * Finds data files by path and reads them whole or as streams. Locate turns a path into a Found
 * record holding the file, whether it came from the shared root, and the folder that confines it.
 * Confine attaches that folder's kept confinement, and ReadFound reads through it. The loading
 * methods call Locate without the early check, because reading makes the same check as it opens
 * the file. The root and the list of kept folders are process-wide, each behind its own lock.
 */
#include "base/io/default_resource_loader.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "base/binding/text_internal.h"
#include "base/files/confined_folder.h"
#include "base/io/file_stream.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

struct RootSlot {
  std::mutex lock;
  Str root = ".";
};

// The slot is made on the first call, which the language runs once even when threads race, and it
// is never destroyed, so code running at process exit can still use it.
RootSlot& TheRoot() {
  static RootSlot* slot = new RootSlot();  // lives for the process
  return *slot;
}

bool HasParentStep(std::string_view path) {
  size_t start = 0;
  // The bound includes size() so that an empty last step is also looked at; start then becomes
  // size() + 1 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// With the error_code overload a missing or unreachable path is simply false instead of an
// exception. Links are followed, and a folder is not a file.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The confinement of a folder, made on its first lookup and kept, so that
// the folder's own real path is resolved once, not once per file (each is
// still checked against it at each lookup). Kept by the folder's absolute
// path: "." after a change of working folder is another folder. A few
// folders are kept at most; the oldest is dropped first.
std::shared_ptr<const ConfinedFolder> ConfinementOf(const fs::path& folder) {
  constexpr size_t kKept = 32;
  struct Kept {
    fs::path absolute;
    std::shared_ptr<const ConfinedFolder> folder;
  };
  static std::mutex lock;
  static std::vector<Kept>* kept = new std::vector<Kept>();  // lives for the process
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  // Without an absolute path there is no key to keep the folder under, so this confinement serves
  // the one caller and is not stored.
  if (ec) return std::make_shared<const ConfinedFolder>(folder, "the data folder", "data path");
  // The lock is held from the search to the insertion, so two threads asking for the same new
  // folder cannot both add it.
  std::lock_guard<std::mutex> g(lock);
  for (const Kept& k : *kept)
    if (k.absolute == absolute) return k.folder;
  // Makes room before adding, so the list never exceeds 32: the 33rd folder pushes out the first
  // one added. A hit does not renew an entry's age. Callers still holding a dropped confinement
  // keep it alive through their shared_ptr.
  if (kept->size() >= kKept) kept->erase(kept->begin());
  kept->push_back(Kept{std::move(absolute), std::make_shared<const ConfinedFolder>(folder, "the data folder", "data path")});
  return kept->back().folder;
}

// Reads until Read returns 0, not by a length asked beforehand. A file of 100000 bytes arrives as
// 65536, then 34464, then 0. An empty file gives an empty array, not null; a file that cannot be
// opened throws from FileStream.
Ref<ByteArray> ReadWholeFile(const std::string& file) {
  FileStream stream(file, FileMode::Open, FileAccess::Read);
  std::vector<uint8_t> bytes;
  uint8_t chunk[64 * 1024];
  for (;;) {
    const int32_t n = stream.Read(chunk);
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return New<ByteArray>(std::span<const uint8_t>(bytes));
}

}  // namespace

DefaultResourceLoader::DefaultResourceLoader()
    : log(LoggerFactory::GetLogger("DefaultResourceLoader")) {}

DefaultResourceLoader::DefaultResourceLoader(const Str& root) : DefaultResourceLoader() {
  SetRoot(root);
}

void DefaultResourceLoader::SetRoot(const Str& root) {
  RootSlot& s = TheRoot();
  std::lock_guard<std::mutex> g(s.lock);
  s.root = root;
}

Str DefaultResourceLoader::Root() {
  RootSlot& s = TheRoot();
  std::lock_guard<std::mutex> g(s.lock);
  // The returned value is made before the guard releases the lock, so a SetRoot on another thread
  // cannot interfere with the copy.
  return s.root;
}

std::optional<DefaultResourceLoader::Found> DefaultResourceLoader::Locate(const Str& path, bool checkNow) {
  if (path.IsNull()) throw ArgumentNullException("path");
  const std::string_view p = path.view();
  // C file functions end a name at the first NUL, so the name checked and the name opened could
  // differ. The exception is built only to be logged.
  if (p.find('\0') != std::string_view::npos) {
    const ArgumentException bad("Illegal characters in path.", "path");
    log->Error(bad.what(), bad);
    return std::nullopt;
  }
  // Data names files below a folder; a ".." step would leave it.
  if (HasParentStep(p)) {
    const ArgumentException bad("Path leaves its folder: " + path.str(), "path");
    log->Error(bad.what(), bad);
    return std::nullopt;
  }
  if (detail::StartsWith(p, PREFIX_RES)) return std::nullopt;
  if (!detail::StartsWith(p, PREFIX_FILE)) {
    // Without a prefix the root is never tried. An empty data folder in Found means that the file
    // is read without confinement.
    if (IsFile(path.str())) return Confine(Found{path.str(), false, Resource::DataFolderOf(p), nullptr}, checkNow);
    return std::nullopt;
  }
  const std::string rest(p.substr(PREFIX_FILE.size()));
  // This stands outside the try block, so a refusal by Confine reaches the caller; the root lookup
  // below logs it instead.
  if (IsFile(rest)) return Confine(Found{rest, false, Resource::DataFolderOf(rest), nullptr}, checkNow);
  try {
    // Textual join, as written: an absolute rest still lands under the root.
    const std::string root = Root().str();
    // Joining with the path operator would drop the root when rest is absolute. As text, root
    // "/data" and rest "/a.txt" give "/data//a.txt", normalised to "/data/a.txt".
    const std::string joined = root + "/" + rest;
    const std::string full = fs::absolute(fs::path(joined)).lexically_normal().string();
    if (IsFile(full)) return Confine(Found{full, true, fs::path(root), nullptr}, checkNow);
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
  }
  return std::nullopt;
}

// The confinement is attached even when the check is put off, because ReadFound dereferences it
// for any Found with a folder.
std::optional<DefaultResourceLoader::Found> DefaultResourceLoader::Confine(Found found, bool checkNow) const {
  if (found.folder.empty()) return found;
  found.confined = ConfinementOf(found.folder);
  if (!checkNow) return found;
  if (!found.confined->ResolvePath(found.file)) return std::nullopt;
  return found;
}

// Expects a Found that has passed through Confine. Null means that the confined read found no
// file; other failures leave as exceptions.
Ref<ByteArray> DefaultResourceLoader::ReadFound(const Found& found) const {
  if (found.folder.empty()) return ReadWholeFile(found.file);
  const auto bytes = found.confined->ReadPath(found.file);
  if (!bytes) return nullptr;
  return New<ByteArray>(std::span<const uint8_t>(*bytes));
}

bool DefaultResourceLoader::ExistData(const Str& path) {
  return Locate(path).has_value();
}

Ref<ByteArray> DefaultResourceLoader::LoadData(const Str& path) {
  const auto found = Locate(path, false);
  if (!found) return nullptr;
  if (!found->underRoot) return ReadFound(*found);
  try {
    return ReadFound(*found);
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    return nullptr;
  }
}

Ref<Stream> DefaultResourceLoader::LoadDataAsStream(const Str& path) {
  const auto found = Locate(path, false);
  if (!found) return nullptr;
  // A confined file is read whole once it is open inside its folder.
  const auto open = [&]() -> Ref<Stream> {
    // An unconfined file stays open and is read on demand, so read errors can still come after
    // this method has returned.
    if (found->folder.empty()) return New<FileStream>(found->file, FileMode::Open, FileAccess::Read);
    const Ref<ByteArray> bytes = ReadFound(*found);
    if (bytes == nullptr) return nullptr;
    return New<MemoryStream>(std::span<const uint8_t>(bytes->Span()));
  };
  if (!found->underRoot) return open();
  try {
    return open();
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    return nullptr;
  }
}

}  // namespace CommonLang
