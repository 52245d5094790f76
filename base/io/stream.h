#pragma once

// Stream: a sequence of bytes that can be read, written and, where it
// allows, sought. The binary record streams, the gzip helpers and the file
// loggers work on this seam; MemoryStream and FileStream implement it.

#include <cstdint>
#include <span>

#include "base/lang/object.h"

namespace CommonLang {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class Stream : public Object {
 public:
  virtual bool CanRead() const = 0;
  virtual bool CanWrite() const = 0;
  virtual bool CanSeek() const = 0;

  // Throw NotSupportedException where the stream cannot seek.
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin);
  virtual void SetLength(int64_t length) = 0;

  // Reads up to buffer.size() bytes; returns how many, 0 at the end.
  virtual int32_t Read(std::span<uint8_t> buffer) = 0;
  virtual void Write(std::span<const uint8_t> buffer) = 0;
  // Returns the next byte, or -1 at the end.
  virtual int32_t ReadByte();
  virtual void WriteByte(uint8_t value);

  virtual void Flush() {}
  // Releases what the stream holds; later reads and writes fail.
  virtual void Close() {}
};

}  // namespace CommonLang
