#pragma once

// TextWriter: UTF-8 text output with a lock that writers sharing it hold
// around a line; StreamWriter writes to a Stream.

#include <mutex>
#include <string>
#include <string_view>

#include "base/io/stream.h"

namespace CommonLang {

class TextWriter : public Object {
 public:
  virtual void Write(std::string_view text) = 0;
  // Writes `text` and a line end ("\n").
  virtual void WriteLine(std::string_view text);
  virtual void Flush() {}
  // The writer's own lock, for callers that must keep a line and its flush
  // together.
  std::recursive_mutex& Lock() { return mLock; }

 private:
  std::recursive_mutex mLock;
};

class StreamWriter : public TextWriter {
 public:
  explicit StreamWriter(Ref<Stream> stream) : mStream(std::move(stream)) {}
  ~StreamWriter() override;

  void Write(std::string_view text) override;
  void Flush() override;
  // When set, every write is flushed to the stream at once.
  bool AutoFlush() const { return mAutoFlush; }
  void SetAutoFlush(bool on);
  const Ref<Stream>& BaseStream() const { return mStream; }

 private:
  Ref<Stream> mStream;
  std::string mPending;
  bool mAutoFlush = false;
};

}  // namespace CommonLang
