#pragma once

// FileStream: a stream over a file on disk.

#include <cstdio>
#include <string>

#include "base/io/stream.h"

namespace CommonLang {

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };

class FileStream : public Stream {
 public:
  // Opens `path`; throws IOException (with the path and the system's
  // reason) when it cannot.
  FileStream(const std::string& path, FileMode mode, FileAccess access = FileAccess::ReadWrite);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool CanRead() const override { return mFile != nullptr && mAccess != FileAccess::Write; }
  bool CanWrite() const override { return mFile != nullptr && mAccess != FileAccess::Read; }
  bool CanSeek() const override { return mFile != nullptr; }

  int64_t Length() const override;
  int64_t Position() const override;
  void SetPosition(int64_t position) override;
  void SetLength(int64_t length) override;

  int32_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<const uint8_t> buffer) override;
  void Flush() override;
  void Close() override;

  const std::string& Name() const { return mPath; }

 private:
  std::FILE* Handle() const;

  std::string mPath;
  FileAccess mAccess;
  std::FILE* mFile = nullptr;
  bool mLastWasWrite = false;  // stdio needs a seek between write and read
};

}  // namespace CommonLang
