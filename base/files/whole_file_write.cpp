#include "base/files/whole_file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace CommonLang {
namespace {

std::string WholeFileErrno(int error) { return std::error_code(error, std::generic_category()).message(); }

// Writes all of `bytes` to `fd`; the error number, 0 on success.
int WholeFileWriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

std::string WriteFileWhole(const std::filesystem::path& target, std::string_view bytes, WholeFileWrite how) {
  static std::atomic<uint64_t> serial{0};
  if (target.empty()) return "no path";
  std::error_code ec;
  if (how.makeFolders && target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return ec.message();
  }
  // The temporary is always a new file: a link or file left under its name
  // is never written through (the link's target stays as it was).
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = target;
    temporary += how.uniqueTemporary ? "." + std::to_string(serial.fetch_add(1)) + ".tmp" : std::string(".tmp");
    if (!how.uniqueTemporary) ::unlink(temporary.c_str());  // a crashed write's leftover, or a link planted there
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno != EEXIST || !how.uniqueTemporary))
      return "cannot create " + temporary.string() + ": " + WholeFileErrno(errno);
  }
  if (fd < 0) return "cannot create " + temporary.string() + ": " + WholeFileErrno(EEXIST);
  const int written = WholeFileWriteAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (written != 0 || !closed) {
    std::filesystem::remove(temporary, ec);
    return "cannot write " + temporary.string() + (written != 0 ? ": " + WholeFileErrno(written) : std::string());
  }
  // A rename replaces a link at the target itself, never what it points at.
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    const std::string reason = "cannot replace " + target.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return reason;
  }
  return {};
}

}  // namespace CommonLang
