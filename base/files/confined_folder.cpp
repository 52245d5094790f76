#include "base/files/confined_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

// The name as a message may show it: a NUL would end the text early.
std::string Shown(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

// True iff `path` starts with every element of `root`; both normalised.
bool Within(const fs::path& root, const fs::path& path) {
  auto it = path.begin();
  for (const fs::path& part : root) {
    if (part.empty()) continue;  // a trailing separator
    if (it == path.end() || *it != part) return false;
    ++it;
  }
  return true;
}

bool IsMissing(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

// Closes a descriptor when the scope ends.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

// The real path of an open file, where the system tells it.
std::optional<fs::path> OpenedPath(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char buffer[4096];
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return std::nullopt;
  return fs::path(std::string(buffer, static_cast<size_t>(n)));
}

std::string SystemError(int error) { return std::error_code(error, std::generic_category()).message(); }

// What the system says of an entry opened as a place only (O_PATH: no
// file is opened for reading, so no device or FIFO is touched).
enum class Probe {
  Found,    // open as `fd`, its real path in `real`
  Missing,  // no entry is there, a dangling link included
  Unknown,  // the system cannot tell; the caller resolves the path itself
};

// Opens `path` as a place, following every link, and reads its real path
// back from the open descriptor: one open and one readlink where the
// path's own resolution asks once per segment. On Found the caller owns
// `fd`.
Probe OpenPlace(const fs::path& path, int& fd, fs::path& real) {
  fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Probe::Missing : Probe::Unknown;
  std::optional<fs::path> opened = OpenedPath(fd);
  // A name the system marks as removed is no place to check against.
  constexpr std::string_view kRemoved = " (deleted)";
  if (!opened || !opened->is_absolute() || opened->native().ends_with(kRemoved)) {
    ::close(fd);
    fd = -1;
    return Probe::Unknown;
  }
  real = std::move(*opened);
  return Probe::Found;
}

// The real path of `path` as OpenPlace finds it, the place closed again.
Probe RealPathOf(const fs::path& path, fs::path& real) {
  int fd = -1;
  const Probe probe = OpenPlace(path, fd, real);
  if (probe == Probe::Found) ::close(fd);
  return probe;
}

}  // namespace

void CheckConfinedName(std::string_view name, NameForm form, std::string_view label, std::string_view folder) {
  const auto refuse = [&](std::string_view cause) {
    throw PathRefusedException(std::string(label) + " '" + Shown(name) + "' " + std::string(cause));
  };
  if (name.empty()) refuse("is empty");
  if (name.find('\0') != std::string_view::npos) refuse("contains NUL");
  if (name.find('\\') != std::string_view::npos) refuse("contains a backslash");
  if (name.front() == '/') refuse("is absolute");
  if (form == NameForm::PlainName && name.find('/') != std::string_view::npos) refuse("contains a separator");
  if (name.substr(0, name.find('/')).find(':') != std::string_view::npos) refuse("has a drive or scheme prefix");
  size_t begin = 0;
  while (begin <= name.size()) {
    const size_t end = std::min(name.find('/', begin), name.size());
    const std::string_view segment = name.substr(begin, end - begin);
    if (segment.empty()) refuse("has an empty segment");
    if (segment == ".") refuse("has a '.' segment");
    if (segment == "..") refuse("leaves " + std::string(folder));
    begin = end + 1;
  }
}

bool LexicallyInside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path fullRoot = fs::absolute(root, ec).lexically_normal();
  if (ec) return false;
  const fs::path full = fs::absolute(path, ec).lexically_normal();
  if (ec) return false;
  return Within(fullRoot, full);
}

ConfinedFolder::ConfinedFolder(fs::path root, std::string folder, std::string label)
    : mRoot(std::move(root)), mFolder(std::move(folder)), mLabel(std::move(label)) {
  fs::path real;
  switch (RealPathOf(mRoot, real)) {
    case Probe::Found:
      mRealRoot = std::move(real);
      return;
    case Probe::Missing:
      return;  // resolved at each use until it appears
    case Probe::Unknown:
      break;
  }
  std::error_code ec;
  real = fs::canonical(mRoot, ec);
  if (!ec) mRealRoot = std::move(real);
}

fs::path ConfinedFolder::RealRoot(std::error_code& ec) const {
  ec.clear();
  if (mRealRoot) return *mRealRoot;
  return fs::canonical(mRoot, ec);  // not resolved when made: it may appear later
}

void ConfinedFolder::CheckName(std::string_view name, NameForm form) const {
  CheckConfinedName(name, form, mLabel, mFolder);
}

void ConfinedFolder::Refuse(std::string_view shown, const std::string& cause) const {
  throw PathRefusedException(mLabel + " '" + Shown(shown) + "' " + cause);
}

std::optional<fs::path> ConfinedFolder::Resolve(std::string_view name, NameForm form) const {
  CheckName(name, form);
  return ResolveNamed(mRoot / fs::path(std::string(name)), name);
}

std::optional<fs::path> ConfinedFolder::ResolvePath(const fs::path& path) const {
  return ResolveNamed(path, path.string());
}

std::optional<fs::path> ConfinedFolder::ResolveNamed(const fs::path& path, std::string_view shown) const {
  std::error_code ec;
  const fs::path realRoot = RealRoot(ec);
  if (ec) {
    if (IsMissing(ec)) return std::nullopt;  // nothing lies inside a missing folder
    throw IOException("cannot resolve " + mFolder + " '" + mRoot.string() + "': " + ec.message());
  }
  fs::path real;
  const Probe probe = RealPathOf(path, real);
  if (probe == Probe::Missing) return std::nullopt;
  if (probe == Probe::Unknown) {
    real = fs::canonical(path, ec);
    if (ec) {
      if (IsMissing(ec)) return std::nullopt;
      throw IOException("cannot resolve " + mLabel + " '" + Shown(shown) + "': " + ec.message());
    }
  }
  CheckInside(realRoot, real, shown);
  return real;
}

void ConfinedFolder::CheckInside(const fs::path& realRoot, const fs::path& real, std::string_view shown) const {
  if (!Within(realRoot, real))
    Refuse(shown, "resolves to '" + real.string() + "' outside " + mFolder + " '" + realRoot.string() + "'");
}

std::optional<std::vector<uint8_t>> ConfinedFolder::ReadFile(std::string_view name, NameForm form,
                                                             uint64_t maxBytes) const {
  CheckName(name, form);
  return ReadNamed(mRoot / fs::path(std::string(name)), name, maxBytes);
}

std::optional<std::vector<uint8_t>> ConfinedFolder::ReadPath(const fs::path& path, uint64_t maxBytes) const {
  return ReadNamed(path, path.string(), maxBytes);
}

fs::path ConfinedFolder::WritablePath(std::string_view name, NameForm form) const {
  CheckName(name, form);
  return WritableNamed(mRoot / fs::path(std::string(name)), name);
}

fs::path ConfinedFolder::WritablePathOf(const fs::path& path) const { return WritableNamed(path, path.string()); }

fs::path ConfinedFolder::WritableNamed(const fs::path& path, std::string_view shown) const {
  std::error_code ec;
  const fs::path realRoot = RealRoot(ec);
  if (ec) {
    if (IsMissing(ec)) return path.lexically_normal();  // the writer makes the folder: nothing in it to follow
    throw IOException("cannot resolve " + mFolder + " '" + mRoot.string() + "': " + ec.message());
  }
  // The deepest part of the path that exists; what lies below it is made.
  fs::path existing = path.lexically_normal();
  if (!existing.has_filename() && existing.has_relative_path()) existing = existing.parent_path();  // "dir/"
  fs::path below;
  for (;;) {
    const fs::file_status status = fs::symlink_status(existing, ec);
    if (!ec && status.type() != fs::file_type::not_found) break;
    if (ec && !IsMissing(ec)) throw IOException("cannot resolve " + mLabel + " '" + Shown(shown) + "': " + ec.message());
    if (!existing.has_relative_path() || existing == existing.parent_path()) break;
    below = below.empty() ? existing.filename() : existing.filename() / below;
    existing = existing.parent_path();
  }
  fs::path real = fs::canonical(existing, ec);
  if (ec) {
    if (IsMissing(ec)) Refuse(shown, below.empty() ? "is a link to nothing" : "passes a link to nothing");
    throw IOException("cannot resolve " + mLabel + " '" + Shown(shown) + "': " + ec.message());
  }
  if (!Within(realRoot, real))
    Refuse(shown, "resolves to '" + real.string() + "' outside " + mFolder + " '" + realRoot.string() + "'");
  return below.empty() ? real : real / below;
}

void ConfinedFolder::CopyTree(const fs::path& target) const {
  std::error_code ec;
  const fs::path realRoot = RealRoot(ec);
  if (ec) throw IOException("cannot resolve " + mFolder + " '" + mRoot.string() + "': " + ec.message());
  const auto failed = [](const std::string& what, const fs::path& path, const std::error_code& error) {
    throw IOException("cannot " + what + " '" + path.string() + "': " + error.message());
  };
  fs::create_directories(target, ec);
  if (ec) failed("make", target, ec);
  // Links to folders are not entered: each is copied as a link.
  fs::recursive_directory_iterator it(mRoot, fs::directory_options::none, ec);
  if (ec) failed("read", mRoot, ec);
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& from = it->path();
    const fs::path to = target / from.lexically_relative(mRoot);
    const fs::file_status status = it->symlink_status(ec);
    if (ec) failed("read", from, ec);
    if (fs::is_symlink(status)) {
      const std::optional<fs::path> real = ResolvePath(from);  // refuses a link out
      if (!real) Refuse(from.string(), "is a link to nothing");
      const fs::path parent = fs::canonical(from.parent_path(), ec);
      if (ec) failed("resolve", from.parent_path(), ec);
      fs::remove(to, ec);
      fs::create_symlink(real->lexically_relative(parent), to, ec);
      if (ec) failed("copy the link", from, ec);
    } else if (fs::is_directory(status)) {
      fs::create_directories(to, ec);
      if (ec) failed("make", to, ec);
    } else if (fs::is_regular_file(status)) {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
      if (ec) failed("copy", from, ec);
    }
  }
  if (ec) failed("read", mRoot, ec);
}

void ConfinedFolder::CheckOpened(int fd, std::string_view shown) const {
  const auto opened = OpenedPath(fd);
  if (!opened) return;
  std::error_code ec;
  const fs::path realRoot = RealRoot(ec);
  if (ec || !Within(realRoot, *opened))
    Refuse(shown, "was opened as '" + opened->string() + "' outside " + mFolder);
}

std::optional<std::vector<uint8_t>> ConfinedFolder::ReadNamed(const fs::path& path, std::string_view shown,
                                                              uint64_t maxBytes) const {
  std::error_code ec;
  const fs::path realRoot = RealRoot(ec);
  if (ec) {
    if (IsMissing(ec)) return std::nullopt;  // nothing lies inside a missing folder
    throw IOException("cannot resolve " + mFolder + " '" + mRoot.string() + "': " + ec.message());
  }
  // The entry is opened as a place and checked where the system says it
  // lies; only a regular file inside is then opened for reading, through
  // that same descriptor, so no link swapped in meanwhile can lead out.
  int place = -1;
  fs::path real;
  switch (OpenPlace(path, place, real)) {
    case Probe::Missing:
      return std::nullopt;
    case Probe::Unknown:
      return ReadResolved(path, shown, maxBytes);
    case Probe::Found:
      break;
  }
  const Descriptor placeCloser{place};
  CheckInside(realRoot, real, shown);
  struct stat info {};
  if (::fstat(place, &info) != 0) return ReadResolved(path, shown, maxBytes);
  if (!S_ISREG(info.st_mode)) return std::nullopt;  // a folder, FIFO or device is no data file
  const std::string reopen = "/proc/self/fd/" + std::to_string(place);
  const int fd = ::open(reopen.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return ReadResolved(path, shown, maxBytes);
  const Descriptor closer{fd};
  return ReadOpened(fd, static_cast<uint64_t>(info.st_size), shown, maxBytes);
}

std::optional<std::vector<uint8_t>> ConfinedFolder::ReadResolved(const fs::path& path, std::string_view shown,
                                                                 uint64_t maxBytes) const {
  const auto real = ResolveNamed(path, shown);
  if (!real) return std::nullopt;
  // The real path has no link left; one that appears meanwhile is refused.
  const int fd = ::open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;  // gone meanwhile
    if (error == ELOOP) Refuse(shown, "became a link while it was opened");
    throw IOException("cannot open " + mLabel + " '" + Shown(shown) + "': " + SystemError(error));
  }
  const Descriptor closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    throw IOException("cannot read " + mLabel + " '" + Shown(shown) + "': " + SystemError(errno));
  if (!S_ISREG(info.st_mode)) return std::nullopt;  // a folder, FIFO or device is no data file
  CheckOpened(fd, shown);
  return ReadOpened(fd, static_cast<uint64_t>(info.st_size), shown, maxBytes);
}

std::optional<std::vector<uint8_t>> ConfinedFolder::ReadOpened(int fd, uint64_t size, std::string_view shown,
                                                               uint64_t maxBytes) const {
  const auto tooLarge = [&] {
    throw IOException(mLabel + " '" + Shown(shown) + "' is larger than the " + std::to_string(maxBytes) +
                      " bytes it may hold");
  };
  if (size > maxBytes) tooLarge();
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(size));
  uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IOException("cannot read " + mLabel + " '" + Shown(shown) + "': " + SystemError(errno));
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) tooLarge();  // grew while read
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace CommonLang
