/*
 * Wraps a C stdio file handle as a Stream. The constructor maps mode and access to an fopen mode
 * and leaves the handle open until Close, which the destructor also calls. The other operations
 * reach the file through Handle, which throws once it is closed, except Flush, which then does
 * nothing. A flag remembers whether the last transfer was a write, so that a change of direction
 * is preceded by a seek.
 */
#include "base/io/file_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// The message takes its reason from errno, so call this directly after the failing call, or set
// errno first as the constructor does.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw IOException(what + " '" + path + "': " + std::strerror(errno));
}

}  // namespace

FileStream::FileStream(const std::string& path, FileMode mode, FileAccess access)
    : mPath(path), mAccess(access) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (mode == FileMode::CreateNew && exists) {
    errno = EEXIST;
    Fail("Cannot create file", path);
  }
  if ((mode == FileMode::Open || mode == FileMode::Truncate) && !exists) {
    errno = ENOENT;
    Fail("Could not find file", path);
  }
  const bool truncate = mode == FileMode::Create || mode == FileMode::CreateNew || mode == FileMode::Truncate;
  const char* how = nullptr;
  if (access == FileAccess::Read) {
    how = "rb";
  } else if (truncate || !exists) {
    // A "w" mode creates the file or empties it, so it is used only when one of these is wanted.
    how = access == FileAccess::Write ? "wb" : "w+b";
  } else {
    // Keeps the existing content, even for write-only access, where "wb" would empty the file.
    // OpenOrCreate with Write thus uses "r+b" on an existing file and "wb" on a missing one.
    how = "r+b";
  }
  mFile = std::fopen(path.c_str(), how);
  if (mFile == nullptr) Fail("Cannot open file", path);
  // Append only sets the starting position; a later SetPosition can still move writes elsewhere.
  if (mode == FileMode::Append && std::fseek(mFile, 0, SEEK_END) != 0) Fail("Cannot seek in file", path);
}

FileStream::~FileStream() { Close(); }

std::FILE* FileStream::Handle() const {
  if (mFile == nullptr) throw InvalidOperationException("Cannot access a closed file.");
  return mFile;
}

int64_t FileStream::Length() const {
  std::FILE* f = Handle();
  // The size comes from the file system, which does not yet count bytes held in the stdio buffer.
  std::fflush(f);
  std::error_code ec;
  const auto n = std::filesystem::file_size(mPath, ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

int64_t FileStream::Position() const { return static_cast<int64_t>(std::ftell(Handle())); }

void FileStream::SetPosition(int64_t position) {
  if (position < 0) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
  if (std::fseek(Handle(), static_cast<long>(position), SEEK_SET) != 0) Fail("Cannot seek in file", mPath);
  // The seek above already permits either direction next.
  mLastWasWrite = false;
}

void FileStream::SetLength(int64_t length) {
  if (length < 0) throw ArgumentOutOfRangeException("value", "Non-negative number required.");
  std::FILE* f = Handle();
  // Pending bytes must reach the file before it is resized, or a later flush would write them past
  // the new end.
  std::fflush(f);
  if (ftruncate(fileno(f), static_cast<off_t>(length)) != 0) Fail("Cannot set the length of file", mPath);
}

int32_t FileStream::Read(std::span<uint8_t> buffer) {
  std::FILE* f = Handle();
  if (mLastWasWrite) {
    std::fseek(f, 0, SEEK_CUR);
    mLastWasWrite = false;
  }
  const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
  // Zero bytes without an error is the end of the file. A short read returns what arrived.
  if (n == 0 && std::ferror(f)) Fail("Cannot read file", mPath);
  return static_cast<int32_t>(n);
}

void FileStream::Write(std::span<const uint8_t> buffer) {
  if (!CanWrite()) throw NotSupportedException("Stream does not support writing.");
  std::FILE* f = Handle();
  if (!mLastWasWrite) {
    // A seek by 0 keeps the position but meets the stdio rule for switching from reading to
    // writing.
    std::fseek(f, 0, SEEK_CUR);
    mLastWasWrite = true;
  }
  if (std::fwrite(buffer.data(), 1, buffer.size(), f) != buffer.size()) Fail("Cannot write file", mPath);
}

void FileStream::Flush() {
  if (mFile != nullptr && std::fflush(mFile) != 0) Fail("Cannot flush file", mPath);
}

void FileStream::Close() {
  if (mFile == nullptr) return;
  std::fclose(mFile);
  mFile = nullptr;
}

}  // namespace CommonLang
