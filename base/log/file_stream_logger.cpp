/*
 * Sends each log line to a text writer and flushes it at once, holding the writer's lock over both
 * steps.
 */
#include "base/log/file_stream_logger.h"

#include <mutex>

#include "base/lang/exceptions.h"

namespace CommonLang {

FileStreamLogger::FileStreamLogger(Ref<TextWriter> writer) : writer(std::move(writer)) {
  // The member is tested, since the parameter of the same name has already been moved from.
  if (!this->writer) throw ArgumentNullException("writer");
}

void FileStreamLogger::Print(std::string_view text) {
  std::lock_guard<std::recursive_mutex> g(writer->Lock());
  writer->WriteLine(text);
  writer->Flush();
}

namespace {
Ref<Stream> Checked(Ref<Stream> output) {
  if (!output) throw ArgumentNullException("output");
  return output;
}
}  // namespace

FileStreamLogFactory::FileStreamLogFactory(Ref<Stream> output)
    : output(Checked(std::move(output))) {
  // Built in the body because the header declares writer before output: an initialiser would run
  // before output was set.
  writer = New<StreamWriter>(this->output);
}

Ref<Logger> FileStreamLogFactory::CreateLogger(const Str& name) {
  auto logger = New<FileStreamLogger>(writer);
  logger->SetName(name);
  return logger;
}

}  // namespace CommonLang
