#pragma once

// TextWriterLogger writes each line as its name, " - " and the text to a
// stream writer, which it switches to flushing after every write. It takes
// no lock of its own; the writer serialises single writes.

#include "base/io/text_writer.h"
#include "base/log/logger.h"

namespace CommonLang {

class TextWriterLogger : public Logger {
 public:
  // Throws ArgumentNullException when `output` is null.
  TextWriterLogger(Ref<StreamWriter> output, Str name);

  using Logger::Print;
  void Print(std::string_view text) override;

 private:
  Ref<StreamWriter> output;
};

}  // namespace CommonLang
