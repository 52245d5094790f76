/*
 * Joins name and text first, so a single WriteLine call carries the whole line.
 */
#include "base/log/text_writer_logger.h"

#include "base/lang/exceptions.h"

namespace CommonLang {

TextWriterLogger::TextWriterLogger(Ref<StreamWriter> output, Str name) : output(std::move(output)) {
  if (!this->output) throw ArgumentNullException("output");
  // This changes the caller's writer for its other users too.
  this->output->SetAutoFlush(true);
  SetName(std::move(name));
}

void TextWriterLogger::Print(std::string_view text) {
  output->WriteLine(NamedLine(text));
}

}  // namespace CommonLang
