#pragma once

// FileStreamLogger writes the bare text of each line (no name, no level) to
// a text writer, then flushes it. FileStreamLogFactory hands out loggers
// that share one writer over one stream; each logger holds the writer's
// lock across its write and flush, so lines from one factory never
// interleave.

#include "base/io/stream.h"
#include "base/io/text_writer.h"
#include "base/log/logger_factory.h"

namespace CommonLang {

class FileStreamLogger : public Logger {
 public:
  // Throws ArgumentNullException when `writer` is null.
  explicit FileStreamLogger(Ref<TextWriter> writer);

  using Logger::Print;
  void Print(std::string_view text) override;

 private:
  Ref<TextWriter> writer;
};

class FileStreamLogFactory : public LoggerFactory {
 public:
  // Wraps `output` in a UTF-8 writer. Throws ArgumentNullException when
  // `output` is null.
  explicit FileStreamLogFactory(Ref<Stream> output);

  // Returns a new FileStreamLogger on the shared writer; `name` is kept but
  // never printed.
  Ref<Logger> CreateLogger(const Str& name) override;

 private:
  Ref<StreamWriter> writer;
  Ref<Stream> output;
};

}  // namespace CommonLang
